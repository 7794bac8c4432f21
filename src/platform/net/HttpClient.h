#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>

#include "platform/net/EasyHandles.h"
#include "platform/net/HttpRequest.h"

namespace net {

class NetworkThread;

// Runs every request on one network thread (libcurl's multi interface) and
// hands each outcome to the main run loop. Requests are started and
// cancelled on the main thread.
class HttpClient {
 public:
  // Makes the shared client on a worker where the HTTP library's set-up may
  // run beside other threads (its own set-up, its TLS library's reading of
  // the system's configuration, the network thread), so that the first
  // request finds it made.
  static void prepare();
  static HttpClient& shared();

  void start(const std::shared_ptr<HttpRequest>& request);
  // Requests started and not yet ended: on their way, or their outcome
  // waiting on the main loop to be delivered.
  std::size_t requestsInFlight() const { return inFlight_.size(); }
  // Cancels each of them as its own cancel would: none delivers anything,
  // and a queue that holds one lets it go.
  void cancelAll();

  // For requests that set no time-out of their own; 10 s unless changed.
  void setDefaultTimeout(std::chrono::milliseconds timeout) { defaultTimeout_ = timeout; }
  std::chrono::milliseconds defaultTimeout() const { return defaultTimeout_; }

 private:
  friend class HttpRequest;
  HttpClient();
  void cancel(std::uint64_t transfer);
  void deliver(std::uint64_t transfer, HttpRequest::Outcome outcome);

  EasyHandles easyHandles_;
  std::unique_ptr<NetworkThread> network_;
  // Requests on their way, kept alive until their outcome is delivered.
  std::map<std::uint64_t, std::shared_ptr<HttpRequest>> inFlight_;
  std::uint64_t nextTransfer_ = 1;
  std::chrono::milliseconds defaultTimeout_{10000};
};

}  // namespace net
