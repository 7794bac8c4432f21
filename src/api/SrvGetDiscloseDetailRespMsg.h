#pragma once
#include <memory>

#include "api/SrvRespMsg.h"
#include "model/SrvDisCloseData.h"

// One tip in full, with the newsroom's follow-ups.
class SrvGetDiscloseDetailRespMsg : public SrvRespMsg {
 public:
  LANXI_RESPONSE_CLASS(SrvGetDiscloseDetailRespMsg)
  std::optional<foundation::Json> parseJsonWithJsonString(const std::string& text,
                                                          std::int32_t statusCode,
                                                          std::int32_t errorCode) override;

  std::shared_ptr<SrvDisCloseData> detailData;  // null when the answer held no tip
};
