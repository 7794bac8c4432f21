#pragma once
#include "platform/ui/View.h"

// The pull-to-refresh progress ring: an open arc that grows as the reader
// pulls. It redraws only when its owner asks (setNeedsDisplay).
class CircleView : public ui::View {
 public:
  explicit CircleView(const graphics::Rect& frame = {});

  float progress() const { return progress_; }
  void setProgress(float progress) { progress_ = progress; }

  void draw(graphics::Canvas& canvas, const graphics::Rect& rect) const override;

 private:
  float progress_ = 0;
};
