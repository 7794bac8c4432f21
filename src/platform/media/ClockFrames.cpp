/*
 * Adds each running span to before_ across pauses and converts the total to frames on every call.
 */
#include "platform/media/ClockFrames.h"

namespace media {

void ClockFrames::setRunning(bool running) {
  if (running == running_) return;
  const auto now = foundation::now();
  if (running) {
    since_ = now;
  } else {
    before_ += now - since_;
  }
  running_ = running;
}

std::int64_t ClockFrames::frames() const {
  auto total = before_;
  if (running_) total += foundation::now() - since_;
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(total).count();
  // 0.25 s at 44100 Hz gives 250000 × 44100 / 1000000 = 11025.
  return nanos / 1000 * rate_ / 1000000;
}

}  // namespace media
