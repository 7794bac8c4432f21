#include "platform/net/HttpClient.h"

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/crypto/OpenSsl.h"
#include "platform/foundation/ProcessEnd.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/CurlTransfer.h"

namespace net {

// The network thread: owns the multi handle and every running transfer.
class HttpClient::Network {
 public:
  explicit Network(HttpClient& client) : client_(client), multi_(curl_multi_init()) {
    thread_ = std::thread([this] { run(); });
  }

  // Ends the thread and drops what is still running; nothing more is delivered.
  void stop() {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      stopping_ = true;
    }
    curl_multi_wakeup(multi_);
    thread_.join();
  }

  // Both do nothing once the thread has stopped (a screen let go at the
  // process's end may still cancel its request); the wake-up is under the
  // lock, as the thread cleans the handle up once it sees the stop.
  void add(std::unique_ptr<CurlTransfer> transfer) {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    toAdd_.push_back(std::move(transfer));
    curl_multi_wakeup(multi_);
  }

  void cancel(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    toCancel_.push_back(id);
    curl_multi_wakeup(multi_);
  }

 private:
  using Clock = CurlTransfer::Clock;

  void run() {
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
    curl_multi_cleanup(multi_);
  }

  using Running = std::map<std::uint64_t, std::unique_ptr<CurlTransfer>>;

  template <class MakeOutcome>
  void end(Running::iterator it, MakeOutcome makeOutcome) {
    HttpRequest::Outcome outcome = makeOutcome(*it->second);
    const std::uint64_t id = it->first;
    drop(it);
    HttpClient* client = &client_;
    foundation::dispatchMain([client, id, outcome = std::move(outcome)]() mutable {
      client->deliver(id, std::move(outcome));
    });
  }

  void drop(Running::iterator it) {
    curl_multi_remove_handle(multi_, it->second->easy());
    running_.erase(it);
  }

  // Until libcurl's next deadline or the nearest time-out, whichever is first.
  int waitMs(Clock::time_point now) {
    long curlMs = -1;
    curl_multi_timeout(multi_, &curlMs);
    long wait = curlMs < 0 ? 1000 : std::min(curlMs, 1000L);
    for (const auto& [id, transfer] : running_) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(transfer->deadline() - now).count();
      wait = std::min(wait, static_cast<long>(std::max<long long>(left + 1, 0)));
    }
    return static_cast<int>(wait);
  }

  HttpClient& client_;
  CURLM* multi_;
  std::thread thread_;
  std::mutex mutex_;
  bool stopping_ = false;
  std::vector<std::unique_ptr<CurlTransfer>> toAdd_;
  std::vector<std::uint64_t> toCancel_;
  Running running_;  // network thread only
};

HttpClient::HttpClient() {
  crypto::useOpenSsl();
  curl_global_init(CURL_GLOBAL_DEFAULT);
  network_ = std::make_unique<Network>(*this);
}

void HttpClient::prepare() {
  // The library's set-up may run beside other threads from 7.84 on, where
  // it is built for threads, as it is on the systems this app runs on. Its
  // features say so, but asking them is itself most of a millisecond of
  // making its version texts, so the release it was built against answers
  // (a program runs with that release or a later one).
#if LIBCURL_VERSION_NUM >= 0x075400
  foundation::dispatchGlobal([] { shared(); });
#endif
}

HttpClient& HttpClient::shared() {
  // The client itself is never destroyed: outcomes already posted to the main
  // loop point at it. Its network thread is stopped at the process's end,
  // before the TLS library's own clean-up runs.
  static HttpClient* client = [] {
    auto* made = new HttpClient();
    foundation::atProcessEnd([made] { made->network_->stop(); });
    return made;
  }();
  return *client;
}

void HttpClient::start(const std::shared_ptr<HttpRequest>& request) {
  if (request->isStarted()) return;
  const std::uint64_t id = nextTransfer_++;
  request->markStarted(id);
  inFlight_[id] = request;
  const auto timeout = request->timeout().count() > 0 ? request->timeout() : defaultTimeout_;
  HttpError refusal;
  if (auto transfer = CurlTransfer::make(id, *request, timeout, easyHandles_, refusal)) {
    network_->add(std::move(transfer));
    return;
  }
  // Refused before sending: the failure still arrives later, like any other.
  HttpRequest::Outcome outcome;
  outcome.error = std::move(refusal);
  foundation::dispatchMain(
      [this, id, outcome = std::move(outcome)]() mutable { deliver(id, std::move(outcome)); });
}

void HttpClient::cancel(std::uint64_t transfer) {
  if (inFlight_.erase(transfer) > 0) network_->cancel(transfer);
}

void HttpClient::cancelAll() {
  // A queue starts its next request when one of its own ends.
  while (!inFlight_.empty()) {
    const auto first = inFlight_.begin();
    const std::shared_ptr<HttpRequest> request = first->second;
    cancel(first->first);
    request->cancel();
  }
}

void HttpClient::deliver(std::uint64_t transfer, HttpRequest::Outcome outcome) {
  auto it = inFlight_.find(transfer);
  if (it == inFlight_.end()) return;  // cancelled meanwhile
  std::shared_ptr<HttpRequest> request = std::move(it->second);
  inFlight_.erase(it);
  request->deliver(std::move(outcome));
}

}  // namespace net
