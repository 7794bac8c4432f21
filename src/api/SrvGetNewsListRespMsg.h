#pragma once
#include <memory>
#include <vector>

#include "api/SrvRespMsg.h"
#include "model/SrvNewsData.h"

// One page of the news list: list items in m_data, headline items apart.
class SrvGetNewsListRespMsg : public SrvRespMsg {
 public:
  LANXI_RESPONSE_CLASS(SrvGetNewsListRespMsg)
  std::optional<foundation::Json> parseJsonWithJsonString(const std::string& text,
                                                          std::int32_t statusCode,
                                                          std::int32_t errorCode) override;

  std::vector<std::shared_ptr<SrvNewsData>> focusArr;
};
