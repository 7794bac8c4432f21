#pragma once
#include <memory>

class SrvReqMsg;
class SrvRespMsg;

// The interface of every requester: answers arrive here on the main thread.
// A requester that sends several kinds of request tells the answers apart by
// the class of the response message (dynamic_cast).
class SrvResponseDelegate {
 public:
  virtual ~SrvResponseDelegate() = default;
  virtual void callUIDataCallBackWithReqMsg(const std::shared_ptr<SrvReqMsg>& req,
                                            const std::shared_ptr<SrvRespMsg>& resp) = 0;
};
