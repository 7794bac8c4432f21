#pragma once
#include "api/SrvReqMsg.h"

// The headline sections of the news side.
class SrvGetFocusListReqMsg : public SrvReqMsg {
 public:
  LANXI_MESSAGE_CLASS(SrvGetFocusListReqMsg)
};
