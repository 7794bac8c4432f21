#pragma once
#include "api/SrvRespMsg.h"

// One page of the reader's own tips (SrvDisCloseData) in m_data, in no
// particular order: the my-tips screen sorts them itself.
class SrvGetMyReportsListRespMsg : public SrvRespMsg {
 public:
  LANXI_RESPONSE_CLASS(SrvGetMyReportsListRespMsg)
  std::optional<foundation::Json> parseJsonWithJsonString(const std::string& text,
                                                          std::int32_t statusCode,
                                                          std::int32_t errorCode) override;
};
