#pragma once
#include <string>

#include "api/SrvReqMsg.h"

// One page of the published tips with their headline tips.
class SrvGetDisclosesListReqMsg : public SrvReqMsg {
 public:
  LANXI_MESSAGE_CLASS(SrvGetDisclosesListReqMsg)
  std::string pageno;
  std::string num;
};
