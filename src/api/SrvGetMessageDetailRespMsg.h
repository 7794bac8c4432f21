/*
 * Declares the response message for the texts of given comments. It adds no fields of its own, and
 * its parser fills the inherited m_data.
 */
#pragma once
#include "api/SrvRespMsg.h"

// The texts of given comments (SrvCommentData) in m_data.
class SrvGetMessageDetailRespMsg : public SrvRespMsg {
 public:
  LANXI_RESPONSE_CLASS(SrvGetMessageDetailRespMsg)
  std::optional<foundation::Json> parseJsonWithJsonString(const std::string& text,
                                                          std::int32_t statusCode,
                                                          std::int32_t errorCode) override;
};
