#pragma once
#include <string>

#include "api/SrvRespMsg.h"

// The comment service's verdict on a posted comment. Only an answer that
// names the code 0 is a success.
class SrvSubmitCommentRespMsg : public SrvRespMsg {
 public:
  LANXI_RESPONSE_CLASS(SrvSubmitCommentRespMsg)
  std::optional<foundation::Json> parseJsonWithJsonString(const std::string& text,
                                                          std::int32_t statusCode,
                                                          std::int32_t errorCode) override;

  std::string errorString;  // the service's message of a refused post
  std::string errorCode;    // its code as decimal text: "8" login refused, "14" repeated
};
