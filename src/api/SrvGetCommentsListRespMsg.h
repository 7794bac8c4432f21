#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "api/SrvRespMsg.h"
#include "model/SrvCommentData.h"

// One page of the comments (SrvCommentData) of a target in m_data.
class SrvGetCommentsListRespMsg : public SrvRespMsg {
 public:
  LANXI_RESPONSE_CLASS(SrvGetCommentsListRespMsg)
  std::optional<foundation::Json> parseJsonWithJsonString(const std::string& text,
                                                          std::int32_t statusCode,
                                                          std::int32_t errorCode) override;

  // The cursor of the next page; nothing sends the list back to its first page.
  std::optional<std::string> lastCommentId;
  std::int32_t commentCount = 0;

  // A comment entry of the comment service; shared with the comment texts.
  static std::shared_ptr<SrvCommentData> commentWithEntry(const foundation::Json& entry);
};
