#pragma once
#include "api/SrvReqMsg.h"

// The logged-in reader's profile (the answer is enciphered).
class SrvGetUserInformationReqMsg : public SrvReqMsg {
 public:
  LANXI_MESSAGE_CLASS(SrvGetUserInformationReqMsg)
};
