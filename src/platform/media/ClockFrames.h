#pragma once
#include <cstdint>

#include "platform/foundation/RunLoop.h"

namespace media {

// Counts the frames of a stream that runs at the app's clock while it is
// running, so paused spans add nothing and a span of the clock always gives
// the same whole number of frames (5 s at 8000 Hz are 40,000).
class ClockFrames {
 public:
  explicit ClockFrames(int rate) : rate_(rate) {}
  void setRunning(bool running);
  bool running() const { return running_; }
  std::int64_t frames() const;

 private:
  int rate_;
  bool running_ = false;
  foundation::Duration before_{};
  foundation::TimePoint since_{};
};

}  // namespace media
