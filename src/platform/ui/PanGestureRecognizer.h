#pragma once
#include "platform/ui/GestureRecognizer.h"

namespace ui {

// A drag: begins once the fingers have moved kHysteresis points, then
// changes with every move and ends when they lift.
class PanGestureRecognizer : public GestureRecognizer {
 public:
  static constexpr double kHysteresis = 10;

  std::size_t minimumNumberOfTouches() const { return minimumTouches_; }
  void setMinimumNumberOfTouches(std::size_t n) { minimumTouches_ = n > 0 ? n : 1; }
  std::size_t maximumNumberOfTouches() const { return maximumTouches_; }
  void setMaximumNumberOfTouches(std::size_t n) { maximumTouches_ = n > 0 ? n : 1; }

  // How far the fingers have moved since touch-down (or the last
  // setTranslation), in the view's coordinates.
  graphics::Point translationInView(const View* view) const;
  void setTranslation(graphics::Point translation, const View* view);
  // Points per second of the clock, from the last two moves.
  graphics::Point velocityInView(const View* view) const;

 protected:
  void touchesBegan(const TouchSet& touches, const Event& event) override;
  void touchesMoved(const TouchSet& touches, const Event& event) override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;
  void touchesCancelled(const TouchSet& touches, const Event& event) override;
  void reset() override;

 private:
  // Keeps the translation steady when fingers join or leave.
  void recentre(const TouchSet& touches);

  std::size_t minimumTouches_ = 1;
  std::size_t maximumTouches_ = std::size_t(-1);
  graphics::Point start_;
  graphics::Point current_;
  graphics::Point velocity_;
  double lastTime_ = 0;
};

}  // namespace ui
