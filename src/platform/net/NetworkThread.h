#pragma once
#include <curl/curl.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/net/CurlTransfer.h"
#include "platform/net/HttpRequest.h"

namespace net {

// The network thread: owns libcurl's multi handle and every running
// transfer. Transfers are added and cancelled from other threads; each one
// that ends is handed, with its outcome, to `ended` on the network thread.
class NetworkThread {
 public:
  using Ended = std::function<void(std::uint64_t transfer, HttpRequest::Outcome outcome)>;
  // The moments that order the multi handle's life, told to an observer
  // (tests only) on the thread where each happens: just before each
  // wake-up of the thread, the thread's last step, and just before the
  // handle is freed.
  enum class Moment { WakeUp, ThreadEnd, HandleFreed };
  using Observer = std::function<void(Moment)>;

  explicit NetworkThread(Ended ended, Observer observer = {});
  // Stops it.
  ~NetworkThread();
  NetworkThread(const NetworkThread&) = delete;
  NetworkThread& operator=(const NetworkThread&) = delete;

  // Both do nothing once the thread has stopped (a screen let go at the
  // process's end may still cancel its request).
  void add(std::unique_ptr<CurlTransfer> transfer);
  void cancel(std::uint64_t id);

  // Ends the thread, drops what is still running (nothing more ends) and
  // frees the multi handle.
  void stop();

 private:
  using Clock = CurlTransfer::Clock;
  using Running = std::map<std::uint64_t, std::unique_ptr<CurlTransfer>>;

  void run();
  void wakeUp();
  void observe(Moment moment) const;
  template <class MakeOutcome>
  void end(Running::iterator it, MakeOutcome makeOutcome);
  void drop(Running::iterator it);
  int waitMs(Clock::time_point now);

  Ended ended_;
  Observer observer_;
  CURLM* multi_;
  std::mutex mutex_;
  bool stopping_ = false;
  std::vector<std::unique_ptr<CurlTransfer>> toAdd_;
  std::vector<std::uint64_t> toCancel_;
  Running running_;  // network thread only
  std::thread thread_;
};

}  // namespace net
