#pragma once
#include <string>

#include "api/SrvReqMsg.h"

// The profile write: name, phone and address, each enciphered.
class SrvGetModifyInformationReqMsg : public SrvReqMsg {
 public:
  LANXI_MESSAGE_CLASS(SrvGetModifyInformationReqMsg)
  std::string name;
  std::string phone;
  std::string address;
};
