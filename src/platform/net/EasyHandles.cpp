/*
 * Pools reset libcurl easy handles under a mutex: take reuses the last idle handle or makes a new
 * one, and giveBack keeps at most kKept.
 */
#include "platform/net/EasyHandles.h"

namespace net {

EasyHandles::~EasyHandles() {
  for (CURL* easy : idle_) curl_easy_cleanup(easy);
}

CURL* EasyHandles::take() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      CURL* easy = idle_.back();
      idle_.pop_back();
      return easy;
    }
  }
  return curl_easy_init();
}

void EasyHandles::giveBack(CURL* easy) {
  if (!easy) return;
  // Reset outside the lock, so the lock only guards the vector.
  curl_easy_reset(easy);
  {
    std::lock_guard lock(mutex_);
    if (idle_.size() < kKept) {
      idle_.push_back(easy);
      return;
    }
  }
  curl_easy_cleanup(easy);
}

}  // namespace net
