#pragma once
#include <string>

#include "api/SrvReqMsg.h"
#include "model/TipSource.h"

// One tip in full; where it was opened from chooses the portal path.
class SrvGetDiscloseDetailReqMsg : public SrvReqMsg {
 public:
  LANXI_MESSAGE_CLASS(SrvGetDiscloseDetailReqMsg)
  std::string reportId;
  TipSource source = TipSource::TipsList;
};
