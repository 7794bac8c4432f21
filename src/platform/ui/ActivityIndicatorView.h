#pragma once
#include "platform/foundation/RunLoop.h"
#include "platform/ui/View.h"

namespace ui {

enum class ActivityIndicatorStyle { WhiteLarge, White, Gray };

// The spinner: twelve spokes whose bright one goes round once a second of
// the run loop's clock while it animates. Hidden while stopped, by default.
class ActivityIndicatorView : public View {
 public:
  explicit ActivityIndicatorView(ActivityIndicatorStyle style = ActivityIndicatorStyle::White);

  ActivityIndicatorStyle style() const { return style_; }
  graphics::Color color() const { return color_; }
  void setColor(graphics::Color color);
  bool hidesWhenStopped() const { return hidesWhenStopped_; }
  void setHidesWhenStopped(bool hides);
  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return animating_; }
  // While it spins.
  bool drawsOverTime() const override { return animating_; }
  // The spoke that shines now (0…11, clockwise from the top).
  int leadingSpoke() const;

  graphics::Size sizeThatFits(graphics::Size size) const override;
  void draw(graphics::Canvas& canvas, const graphics::Rect& rect) const override;

 private:
  ActivityIndicatorStyle style_;
  graphics::Color color_;
  bool hidesWhenStopped_ = true;
  bool animating_ = false;
  foundation::TimePoint started_{};
};

}  // namespace ui
