#pragma once
#include <string>

#include "api/SrvReqMsg.h"

// One page of the logged-in reader's own tips.
class SrvGetMyReportsListReqMsg : public SrvReqMsg {
 public:
  LANXI_MESSAGE_CLASS(SrvGetMyReportsListReqMsg)
  std::string m_cookie;  // the login cookie, sent as the "Cookie" header
  std::string m_uin;     // the plain account number
  std::string m_pageNo;
  std::string m_num;
};
