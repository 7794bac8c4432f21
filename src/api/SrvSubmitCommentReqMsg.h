#pragma once
#include <optional>
#include <string>

#include "api/SrvReqMsg.h"

// Posting a comment. The facade builds the login part of the form from its
// own login state.
class SrvSubmitCommentReqMsg : public SrvReqMsg {
 public:
  LANXI_MESSAGE_CLASS(SrvSubmitCommentReqMsg)
  std::optional<std::string> targetId;  // unset: no "targetid" field is sent
  std::string commentContent;
};
