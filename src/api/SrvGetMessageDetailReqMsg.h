#pragma once
#include <string>

#include "api/SrvReqMsg.h"

// The texts of given comments; both fields are comma-joined id lists.
class SrvGetMessageDetailReqMsg : public SrvReqMsg {
 public:
  LANXI_MESSAGE_CLASS(SrvGetMessageDetailReqMsg)
  std::string targetId;
  std::string commentId;
};
