#include "platform/net/HttpClient.h"

#include "platform/crypto/OpenSsl.h"
#include "platform/foundation/ProcessEnd.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/CurlTransfer.h"
#include "platform/net/NetworkThread.h"

namespace net {

HttpClient::HttpClient() {
  crypto::useOpenSsl();
  curl_global_init(CURL_GLOBAL_DEFAULT);
  network_ = std::make_unique<NetworkThread>([this](std::uint64_t id, HttpRequest::Outcome outcome) {
    foundation::dispatchMain([this, id, outcome = std::move(outcome)]() mutable { deliver(id, std::move(outcome)); });
  });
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
