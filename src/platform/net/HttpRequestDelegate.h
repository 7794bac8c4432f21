#pragma once
#include <memory>

namespace net {

class HttpRequest;

// Told on the main thread how a request ended; exactly one of the two, once.
class HttpRequestDelegate {
 public:
  virtual ~HttpRequestDelegate() = default;
  virtual void requestFinished(const std::shared_ptr<HttpRequest>& request) = 0;
  virtual void requestFailed(const std::shared_ptr<HttpRequest>& request) = 0;
};

}  // namespace net
