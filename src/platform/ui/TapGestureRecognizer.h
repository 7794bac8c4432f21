#pragma once
#include "platform/foundation/RunLoop.h"
#include "platform/ui/GestureRecognizer.h"

namespace ui {

// A number of quick taps with a number of fingers. It fails when a finger
// slides, a tap lands far from the first, or the next tap is late.
class TapGestureRecognizer : public GestureRecognizer {
 public:
  static constexpr double kMaximumTapGap = 0.35;     // seconds from a lift to the next touch
  static constexpr double kAllowableMovement = 10;   // points a finger may slide
  static constexpr double kMaximumTapDistance = 44;  // points between the taps

  ~TapGestureRecognizer() override;

  int numberOfTapsRequired() const { return tapsRequired_; }
  void setNumberOfTapsRequired(int taps) { tapsRequired_ = taps > 0 ? taps : 1; }
  int numberOfTouchesRequired() const { return touchesRequired_; }
  void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches > 0 ? touches : 1; }

 protected:
  void touchesBegan(const TouchSet& touches, const Event& event) override;
  void touchesMoved(const TouchSet& touches, const Event& event) override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;
  void touchesCancelled(const TouchSet& touches, const Event& event) override;
  void reset() override;
  bool isAwaitingTouches() const override { return awaiting_; }

 private:
  void cancelGapTimer();

  int tapsRequired_ = 1;
  int touchesRequired_ = 1;
  int taps_ = 0;
  std::size_t mostTouches_ = 0;
  bool awaiting_ = false;
  foundation::TimerId gapTimer_ = 0;
  graphics::Point firstTap_;
  std::vector<std::pair<const Touch*, graphics::Point>> starts_;
};

}  // namespace ui
