#pragma once
#include "platform/graphics/Image.h"
#include "platform/ui/KeptScrollPixels.h"

namespace ui {

class View;

// Draws frame after frame into the same pixels, as a display does, instead
// of making a new surface for each: the last frame's pixels are drawn over
// when nothing else still holds them, and only where a view in the tree
// came, went or changed. Scroll views keep their pixels too, so a scroll
// reuses them and draws only what came into view or changed.
class FrameRenderer {
 public:
  // A view's bounds after a layout pass, or the whole screen (see
  // renderScreen), at the scale (0: the main screen's).
  const graphics::Image& render(View& view, double scale = 0);
  const graphics::Image& renderScreen(double scale = 0);
  const graphics::Image& lastFrame() const { return frame_; }

 private:
  graphics::Image frame_;
  KeptScrollPixels kept_;
};

}  // namespace ui
