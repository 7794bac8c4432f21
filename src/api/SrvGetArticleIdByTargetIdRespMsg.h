#pragma once
#include <memory>

#include "api/SrvRespMsg.h"
#include "model/SrvCommentData.h"

// The article or tip behind a comment target.
class SrvGetArticleIdByTargetIdRespMsg : public SrvRespMsg {
 public:
  LANXI_RESPONSE_CLASS(SrvGetArticleIdByTargetIdRespMsg)
  std::optional<foundation::Json> parseJsonWithJsonString(const std::string& text,
                                                          std::int32_t statusCode,
                                                          std::int32_t errorCode) override;

  // m_id and targetId the target, with the article's id, title and URL;
  // null when the answer held none.
  std::shared_ptr<SrvCommentData> commentData;
};
