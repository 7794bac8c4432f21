#pragma once
#include <any>
#include <memory>

#include "platform/net/HttpRequest.h"
#include "platform/net/RequestQueue.h"

// Base of the logic objects whose requests run on a screen's request queue.
class BaseLogic {
 public:
  virtual ~BaseLogic() = default;

  // A new logic of the given class, bound to the queue.
  template <class Logic>
  static std::shared_ptr<Logic> logicWithNetQueue(std::shared_ptr<net::RequestQueue> queue) {
    auto logic = std::make_shared<Logic>();
    logic->setNetQueue(std::move(queue));
    return logic;
  }

  // The queue; a new one (not started) when none was set.
  const std::shared_ptr<net::RequestQueue>& netQueue();
  void setNetQueue(std::shared_ptr<net::RequestQueue> queue) { netQueue_ = std::move(queue); }

  bool loading() const { return loading_; }
  void setLoading(bool loading) { loading_ = loading; }

  // A hook for subclasses; the base does nothing with a failed request.
  virtual void handleReuquestError(const std::shared_ptr<net::HttpRequest>& request,
                                   const net::HttpError& error, const std::any& extraData);

 private:
  bool loading_ = false;
  std::shared_ptr<net::RequestQueue> netQueue_;
};
