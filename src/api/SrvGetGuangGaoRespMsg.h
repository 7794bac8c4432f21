#pragma once
#include <vector>

#include "api/SrvRespMsg.h"

// The splash-advertisement feed.
class SrvGetGuangGaoRespMsg : public SrvRespMsg {
 public:
  LANXI_RESPONSE_CLASS(SrvGetGuangGaoRespMsg)
  std::optional<foundation::Json> parseJsonWithJsonString(const std::string& text,
                                                          std::int32_t statusCode,
                                                          std::int32_t errorCode) override;

  // The feed's entries unchanged ("height", "picScr", "link", "delay"); they
  // are dictionaries, not records, so they live here rather than in m_data.
  std::vector<foundation::Json> entries;
};
