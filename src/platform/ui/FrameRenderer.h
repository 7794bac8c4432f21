#pragma once
#include "platform/graphics/Image.h"

namespace ui {

class View;

// Draws frame after frame into the same pixels, as a display does, instead
// of making a new surface for each: the last frame's pixels are drawn over
// when nothing else still holds them.
class FrameRenderer {
 public:
  // A view's bounds after a layout pass, or the whole screen (see
  // renderScreen), at the scale (0: the main screen's).
  const graphics::Image& render(View& view, double scale = 0);
  const graphics::Image& renderScreen(double scale = 0);
  const graphics::Image& lastFrame() const { return frame_; }

 private:
  graphics::Image frame_;
};

}  // namespace ui
