#pragma once
#include <cstdint>
#include <string>

#include "api/SrvReqMsg.h"

// One page of the ids of the reader's own comments.
class SrvGetMessageReqMsg : public SrvReqMsg {
 public:
  LANXI_MESSAGE_CLASS(SrvGetMessageReqMsg)
  // 0 for the first page; the facade turns any later page into 2.
  std::int32_t pageNumber = 0;
  std::string lastId;  // cursor: "0" for the first page
};
