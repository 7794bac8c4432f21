#pragma once
#include <string>

#include "api/SrvReqMsg.h"

// One article, by news id or, when that is empty, by the comment service's
// article id.
class SrvGetNewsDetailReqMsg : public SrvReqMsg {
 public:
  LANXI_MESSAGE_CLASS(SrvGetNewsDetailReqMsg)
  std::string nnewid;
  std::string articleId;
};
