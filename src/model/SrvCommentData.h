#pragma once
#include <memory>
#include <string>
#include <vector>

#include "model/SrvAddressData.h"
#include "model/SrvData.h"
#include "model/SrvUserInformationData.h"

// A comment (m_id the comment id), or an article reference found by a
// comment target (m_id the target id).
class SrvCommentData : public SrvData {
 public:
  std::string commentContent;
  std::string commentTime;
  std::string userAddress;
  std::shared_ptr<SrvAddressData> addressData;
  std::shared_ptr<SrvUserInformationData> userInformation;
  std::string articleId;
  std::string articleTitle;
  std::string targetId;
  std::string articleUrl;

 protected:
  const Fields& ownFields() const override;
};
