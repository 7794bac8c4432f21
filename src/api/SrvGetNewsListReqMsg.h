#pragma once
#include <string>

#include "api/SrvReqMsg.h"

// One page of the news list with its headline items.
class SrvGetNewsListReqMsg : public SrvReqMsg {
 public:
  LANXI_MESSAGE_CLASS(SrvGetNewsListReqMsg)
  std::string pageno;  // 1-based page number
  std::string num;     // page size
};
