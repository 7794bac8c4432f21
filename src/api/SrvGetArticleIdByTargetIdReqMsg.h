#pragma once
#include <string>

#include "api/SrvReqMsg.h"

// The article or tip behind a comment target, from the comment service.
class SrvGetArticleIdByTargetIdReqMsg : public SrvReqMsg {
 public:
  LANXI_MESSAGE_CLASS(SrvGetArticleIdByTargetIdReqMsg)
  std::string targetId;
};
