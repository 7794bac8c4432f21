#pragma once
#include <memory>

#include "api/SrvRespMsg.h"
#include "model/SrvNewsData.h"

// One article with its gallery pictures.
class SrvGetNewsDetailRespMsg : public SrvRespMsg {
 public:
  LANXI_RESPONSE_CLASS(SrvGetNewsDetailRespMsg)
  std::optional<foundation::Json> parseJsonWithJsonString(const std::string& text,
                                                          std::int32_t statusCode,
                                                          std::int32_t errorCode) override;

  std::shared_ptr<SrvNewsData> detailData;  // null when the answer held no article
};
