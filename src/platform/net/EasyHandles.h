#pragma once
#include <curl/curl.h>

#include <mutex>
#include <vector>

namespace net {

// libcurl easy handles kept between transfers: a reset handle keeps its
// buffers, so a request skips the set-up of a new one. Taken on the main
// thread, given back on the network thread.
class EasyHandles {
 public:
  EasyHandles() = default;
  EasyHandles(const EasyHandles&) = delete;
  EasyHandles& operator=(const EasyHandles&) = delete;
  ~EasyHandles();

  // A handle with libcurl's defaults, or nothing when libcurl has no memory.
  CURL* take();
  // Reset and kept for the next transfer; beyond a few, cleaned up.
  void giveBack(CURL* easy);

  // More than the requests a screen has in flight at once.
  static constexpr std::size_t kKept = 8;

 private:
  std::mutex mutex_;
  std::vector<CURL*> idle_;
};

}  // namespace net
