/*
 * Request message for the splash-advertisement feed; it carries no fields.
 */
#pragma once
#include "api/SrvReqMsg.h"

// The splash-advertisement feed.
class SrvGetGuangGaoReqMsg : public SrvReqMsg {
 public:
  LANXI_MESSAGE_CLASS(SrvGetGuangGaoReqMsg)
};
