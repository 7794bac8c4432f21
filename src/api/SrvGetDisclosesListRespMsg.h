#pragma once
#include <memory>
#include <vector>

#include "api/SrvRespMsg.h"
#include "model/SrvDisCloseData.h"

// One page of published tips: list tips in m_data, headline tips apart.
class SrvGetDisclosesListRespMsg : public SrvRespMsg {
 public:
  LANXI_RESPONSE_CLASS(SrvGetDisclosesListRespMsg)
  std::optional<foundation::Json> parseJsonWithJsonString(const std::string& text,
                                                          std::int32_t statusCode,
                                                          std::int32_t errorCode) override;

  std::vector<std::shared_ptr<SrvDisCloseData>> focusArr;
};
