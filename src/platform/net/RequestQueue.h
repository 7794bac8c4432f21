#pragma once
#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

#include "platform/net/HttpRequest.h"

namespace net {

// Runs its requests at most four at a time, once told to go; requests added
// while it runs start at once when a place is free. When one request fails,
// after that request has reported, every other request it holds (and any
// that those reports queue) is cancelled and reports its own failure, kind
// cancelled, once.
// The queue keeps running for requests added later. A queue that goes away
// cancels what it still holds without a report. Main thread only.
class RequestQueue : public std::enable_shared_from_this<RequestQueue> {
 public:
  static std::shared_ptr<RequestQueue> make(std::size_t maxConcurrent = 4);
  ~RequestQueue();
  RequestQueue(const RequestQueue&) = delete;
  RequestQueue& operator=(const RequestQueue&) = delete;

  void addRequest(const std::shared_ptr<HttpRequest>& request);
  void go();
  bool isGoing() const { return going_; }

  // Running and waiting requests.
  std::size_t requestsCount() const { return running_.size() + waiting_.size(); }
  std::size_t runningCount() const { return running_.size(); }

  // Cancels every request held, each reporting its failure.
  void cancelAllRequests();

 private:
  explicit RequestQueue(std::size_t maxConcurrent);
  void requestEnded(const std::shared_ptr<HttpRequest>& request, HttpRequest::Ending ending);
  void startWaiting();
  bool forget(const std::shared_ptr<HttpRequest>& request);

  std::size_t maxConcurrent_;
  bool going_ = false;
  bool cancelling_ = false;
  std::vector<std::shared_ptr<HttpRequest>> running_;
  std::deque<std::shared_ptr<HttpRequest>> waiting_;
};

}  // namespace net
