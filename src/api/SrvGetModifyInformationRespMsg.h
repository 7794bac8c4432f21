#pragma once
#include <string>

#include "api/SrvRespMsg.h"

// The verdict on a profile write: "state" 1 is success.
class SrvGetModifyInformationRespMsg : public SrvRespMsg {
 public:
  LANXI_RESPONSE_CLASS(SrvGetModifyInformationRespMsg)
  std::optional<foundation::Json> parseJsonWithJsonString(const std::string& text,
                                                          std::int32_t statusCode,
                                                          std::int32_t errorCode) override;

  std::string errorMSg;  // the server's message for the reader on failure
};
