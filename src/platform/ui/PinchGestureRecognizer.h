#pragma once
#include "platform/ui/GestureRecognizer.h"

namespace ui {

// Two fingers moving apart or together: begins once their distance has
// changed by kHysteresis points; the scale is the distance over the
// starting one (and goes on from whatever the owner sets it to).
class PinchGestureRecognizer : public GestureRecognizer {
 public:
  static constexpr double kHysteresis = 8;

  double scale() const { return scale_; }
  void setScale(double scale) { scale_ = scale; }
  // Scale per second of the clock.
  double velocity() const { return velocity_; }

 protected:
  void touchesBegan(const TouchSet& touches, const Event& event) override;
  void touchesMoved(const TouchSet& touches, const Event& event) override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;
  void touchesCancelled(const TouchSet& touches, const Event& event) override;
  void reset() override;

 private:
  double spread() const;

  double scale_ = 1;
  double velocity_ = 0;
  double startDistance_ = 0;
  double lastDistance_ = 0;
  double lastTime_ = 0;
};

}  // namespace ui
