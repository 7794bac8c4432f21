#pragma once
#include <string>

#include "api/SrvRespMsg.h"

// One special topic: its header texts, and its sections (SrvFeaturesData)
// in m_data.
class SrvGetFeaturesRespMsg : public SrvRespMsg {
 public:
  LANXI_RESPONSE_CLASS(SrvGetFeaturesRespMsg)
  std::optional<foundation::Json> parseJsonWithJsonString(const std::string& text,
                                                          std::int32_t statusCode,
                                                          std::int32_t errorCode) override;

  std::string title;
  std::string content;  // the topic's description
  std::string pubtime;
  std::string iphone_head_pic;
  std::string focus_pic;
};
