#pragma once
#include <string>

#include "api/SrvRespMsg.h"

// One page of the ids of the reader's own comments (SrvMessageData) in m_data.
class SrvGetMessageRespMsg : public SrvRespMsg {
 public:
  LANXI_RESPONSE_CLASS(SrvGetMessageRespMsg)
  std::optional<foundation::Json> parseJsonWithJsonString(const std::string& text,
                                                          std::int32_t statusCode,
                                                          std::int32_t errorCode) override;

  std::string lastId;  // the cursor of the next page
};
