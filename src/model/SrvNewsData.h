#pragma once
#include <memory>
#include <string>
#include <vector>

#include "model/SrvData.h"
#include "model/SrvMediaData.h"

// A news item: list entry, headline entry, article, special-topic or focus
// entry. m_id is the news id.
class SrvNewsData : public SrvData {
 public:
  std::string featureId;
  std::string url;
  std::string title;
  std::string content;
  std::string summary;
  std::string create_time;
  std::string source;
  std::string author;
  std::string status;
  std::string commentNum;
  std::string picturesCount;
  std::string isFocus;
  std::string imgUrl;
  std::string type;
  std::vector<std::string> imgs;
  std::string style;
  std::string targetId;
  std::vector<std::shared_ptr<SrvMediaData>> mediaArr;
  std::string html;

  int commentCount() const;
  bool hasComments() const { return commentCount() > 0; }

 protected:
  const Fields& ownFields() const override;
};
