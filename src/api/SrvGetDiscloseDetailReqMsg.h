#pragma once
#include <string>

#include "api/SrvReqMsg.h"

// One tip in full; the flags choose the portal path.
class SrvGetDiscloseDetailReqMsg : public SrvReqMsg {
 public:
  LANXI_MESSAGE_CLASS(SrvGetDiscloseDetailReqMsg)
  std::string reportId;
  bool isMyDisclose = false;
  bool isSearchDisclose = false;
};
