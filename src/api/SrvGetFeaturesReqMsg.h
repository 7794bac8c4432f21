/*
 * Request message naming one special topic by its featuresId.
 */
#pragma once
#include <string>

#include "api/SrvReqMsg.h"

// One special topic.
class SrvGetFeaturesReqMsg : public SrvReqMsg {
 public:
  LANXI_MESSAGE_CLASS(SrvGetFeaturesReqMsg)
  std::string featuresId;
};
