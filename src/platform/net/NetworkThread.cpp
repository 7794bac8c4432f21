#include "platform/net/NetworkThread.h"

#include <algorithm>

namespace net {

NetworkThread::NetworkThread(Ended ended, Observer observer)
    : ended_(std::move(ended)), observer_(std::move(observer)), multi_(curl_multi_init()) {
  thread_ = std::thread([this] { run(); });
}

NetworkThread::~NetworkThread() { stop(); }

// The multi handle is freed here, once the thread is joined, never by the
// thread itself: the thread may see the stop and end before this wake-up
// runs, and the wake-up would then reach a freed handle (and might write to
// a descriptor the process has since reused).
void NetworkThread::stop() {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    stopping_ = true;
  }
  wakeUp();
  thread_.join();
  observe(Moment::HandleFreed);
  curl_multi_cleanup(multi_);
}

// The wake-up is under the lock: once the lock is let go, a stop may set in
// and free the handle.
void NetworkThread::add(std::unique_ptr<CurlTransfer> transfer) {
  std::lock_guard lock(mutex_);
  if (stopping_) return;
  toAdd_.push_back(std::move(transfer));
  wakeUp();
}

void NetworkThread::cancel(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  if (stopping_) return;
  toCancel_.push_back(id);
  wakeUp();
}

void NetworkThread::run() {
  for (;;) {
    std::vector<std::unique_ptr<CurlTransfer>> adding;
    std::vector<std::uint64_t> cancelling;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
      adding.swap(toAdd_);
      cancelling.swap(toCancel_);
    }
    for (auto& transfer : adding) {
      transfer->begin();
      curl_multi_add_handle(multi_, transfer->easy());
      running_[transfer->id()] = std::move(transfer);
    }
    for (std::uint64_t id : cancelling) {
      if (auto it = running_.find(id); it != running_.end()) drop(it);
    }
    int active = 0;
    curl_multi_perform(multi_, &active);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      CurlTransfer* done = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &done);
      const CURLcode result = message->data.result;
      end(running_.find(done->id()), [result](CurlTransfer& t) { return t.outcome(result); });
    }
    const Clock::time_point now = Clock::now();
    for (auto it = running_.begin(); it != running_.end();) {
      auto next = std::next(it);
      if (it->second->deadline() <= now) end(it, [](CurlTransfer& t) { return t.timedOut(); });
      it = next;
    }
    curl_multi_poll(multi_, nullptr, 0, waitMs(now), nullptr);
  }
  while (!running_.empty()) drop(running_.begin());
  observe(Moment::ThreadEnd);
}

void NetworkThread::wakeUp() {
  observe(Moment::WakeUp);
  curl_multi_wakeup(multi_);
}

void NetworkThread::observe(Moment moment) const {
  if (observer_) observer_(moment);
}

template <class MakeOutcome>
void NetworkThread::end(Running::iterator it, MakeOutcome makeOutcome) {
  HttpRequest::Outcome outcome = makeOutcome(*it->second);
  const std::uint64_t id = it->first;
  drop(it);
  ended_(id, std::move(outcome));
}

void NetworkThread::drop(Running::iterator it) {
  curl_multi_remove_handle(multi_, it->second->easy());
  running_.erase(it);
}

// Until libcurl's next deadline or the nearest time-out, whichever is first.
int NetworkThread::waitMs(Clock::time_point now) {
  long curlMs = -1;
  curl_multi_timeout(multi_, &curlMs);
  long wait = curlMs < 0 ? 1000 : std::min(curlMs, 1000L);
  for (const auto& [id, transfer] : running_) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(transfer->deadline() - now).count();
    wait = std::min(wait, static_cast<long>(std::max<long long>(left + 1, 0)));
  }
  return static_cast<int>(wait);
}

}  // namespace net
