#pragma once
#include <algorithm>

namespace benchsupport {

// A list scrolled a fixed step a frame, down to its end and back up, for as
// many frames as a benchmark runs.
class ScrollBounce {
 public:
  explicit ScrollBounce(double step) : step_(step) {}
  // The next frame's offset in a list whose offset ends at `end`.
  double next(double end) {
    y_ += direction_ * step_;
    if (y_ > end || y_ < 0) {
      direction_ = -direction_;
      y_ = std::clamp(y_, 0.0, end);
    }
    return y_;
  }

 private:
  double step_;
  double y_ = 0, direction_ = 1;
};

}  // namespace benchsupport
