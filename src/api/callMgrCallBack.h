#pragma once
#include <memory>

namespace net {
class HttpRequest;
}

// What a request service tells its manager: the exchange of that HTTP
// request is over, and the manager may let the service go.
class callMgrCallBack {
 public:
  virtual ~callMgrCallBack() = default;
  virtual void requestOverWithService(const std::shared_ptr<net::HttpRequest>& request) = 0;
};
