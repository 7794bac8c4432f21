#pragma once
#include "api/SrvRespMsg.h"

// The headline sections of the news side (SrvFeaturesData) in m_data.
class SrvGetFocusListRespMsg : public SrvRespMsg {
 public:
  LANXI_RESPONSE_CLASS(SrvGetFocusListRespMsg)
  std::optional<foundation::Json> parseJsonWithJsonString(const std::string& text,
                                                          std::int32_t statusCode,
                                                          std::int32_t errorCode) override;
};
