#pragma once
#include <memory>
#include <string>
#include <vector>

#include "model/SrvData.h"
#include "model/SrvDiscloseFollowData.h"

// A reader's tip. m_id is the tip id; a read-mark entry carries its key there.
class SrvDisCloseData : public SrvData {
 public:
  std::string title;
  std::string content;
  std::string address;
  std::vector<std::string> imgsArr;
  std::vector<std::string> audioArr;
  std::vector<std::string> videoArr;
  std::string imgUrl;
  std::string disCloseType;
  std::string summary;
  std::string uid;
  std::string top_create_time;
  std::string time;
  std::string ip;
  std::string status;
  std::string vote;
  std::string comentCount;
  std::string informant_name;
  std::string informant_tel;
  std::string flag;
  std::string targetId;
  std::vector<foundation::Json> user;
  std::string username;
  std::string url;
  std::string create_time;
  std::string isFocus;
  std::vector<std::shared_ptr<SrvDiscloseFollowData>> followArr;

  // What the screens ask of a tip, decided here once.
  int commentCount() const;
  bool hasComments() const { return commentCount() > 0; }
  bool isSolved() const { return flag == "2"; }
  // A tip of pictures (its row shows three of them, its share the first).
  bool isPictureTip() const { return disCloseType == "2"; }

 protected:
  const Fields& ownFields() const override;
};
