/*
 * Runs HTTP requests in arrival order with a cap on how many run at once, holding them in a
 * running vector and a waiting deque. addRequest points each request's end report back here, and
 * requestEnded drops the request, then either starts more waiting ones or, on a failure, cancels
 * everything held. Nothing starts before go().
 */
#include "platform/net/RequestQueue.h"

#include <algorithm>

namespace net {

RequestQueue::RequestQueue(std::size_t maxConcurrent) : maxConcurrent_(maxConcurrent) {}

std::shared_ptr<RequestQueue> RequestQueue::make(std::size_t maxConcurrent) {
  // The constructor is private so every queue lives in a shared_ptr, which weak_from_this and
  // shared_from_this need; a limit of 0 becomes 1, so requests can still start.
  return std::shared_ptr<RequestQueue>(new RequestQueue(std::max<std::size_t>(maxConcurrent, 1)));
}

RequestQueue::~RequestQueue() {
  // The requests' observers point here weakly and already see the queue gone.
  for (auto& request : running_) request->cancel();
  for (auto& request : waiting_) request->cancel();
}

void RequestQueue::addRequest(const std::shared_ptr<HttpRequest>& request) {
  // A null or already started request is not taken.
  if (!request || request->isStarted()) return;
  std::weak_ptr<RequestQueue> queue = weak_from_this();
  // The observer holds the queue weakly, so a request that outlives its queue reports to nothing.
  request->endObserver_ = [queue](const std::shared_ptr<HttpRequest>& ended,
                                  HttpRequest::Ending ending) {
    if (auto self = queue.lock()) self->requestEnded(ended, ending);
  };
  waiting_.push_back(request);
  startWaiting();
}

void RequestQueue::go() {
  going_ = true;
  startWaiting();
}

void RequestQueue::startWaiting() {
  // While cancelling, nothing starts, so the loop in cancelAllRequests drains the queue instead of
  // refilling running_.
  if (!going_ || cancelling_) return;
  while (running_.size() < maxConcurrent_ && !waiting_.empty()) {
    std::shared_ptr<HttpRequest> next = std::move(waiting_.front());
    waiting_.pop_front();
    running_.push_back(next);
    next->start();
  }
}

bool RequestQueue::forget(const std::shared_ptr<HttpRequest>& request) {
  if (auto it = std::find(running_.begin(), running_.end(), request); it != running_.end()) {
    running_.erase(it);
    return true;
  }
  if (auto it = std::find(waiting_.begin(), waiting_.end(), request); it != waiting_.end()) {
    waiting_.erase(it);
    return true;
  }
  return false;
}

void RequestQueue::requestEnded(const std::shared_ptr<HttpRequest>& request,
                                HttpRequest::Ending ending) {
  // forget fails for a request no longer held, such as one cancelAllRequests removed before
  // failing it, so that report is ignored and cancels nothing again.
  if (!forget(request)) return;
  if (ending == HttpRequest::Ending::failed) {
    cancelAllRequests();
  } else {
    startWaiting();
  }
}

void RequestQueue::cancelAllRequests() {
  // Reports of the cancelled requests may queue new ones or fail others; the
  // loop takes those too, so the cancel reaches whatever the queue holds.
  if (cancelling_) return;
  // A report may drop the queue's last outside owner; this keeps it alive until the loop ends.
  auto keepAlive = shared_from_this();
  cancelling_ = true;
  while (requestsCount() > 0) {
    std::shared_ptr<HttpRequest> next = running_.empty() ? waiting_.front() : running_.front();
    forget(next);
    next->failCancelled();
  }
  cancelling_ = false;
}

}  // namespace net
