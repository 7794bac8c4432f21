#pragma once
#include <optional>
#include <string>

#include "api/SrvReqMsg.h"

// One page of the comments of a comment target.
class SrvGetCommentsListReqMsg : public SrvReqMsg {
 public:
  LANXI_MESSAGE_CLASS(SrvGetCommentsListReqMsg)
  std::string target_id;
  std::string pageNum;  // page size, sent as "reqnum"
  // The previous page's cursor; unset asks for the first page. A cursor that
  // is set but empty is still sent.
  std::optional<std::string> commentId;
};
