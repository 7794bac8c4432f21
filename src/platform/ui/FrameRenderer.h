#pragma once
#include <cstddef>
#include <cstdint>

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
  // Whether the screen would show otherwise than the last frame
  // renderScreen drew: none drawn yet, a view changed, a window came or
  // went, or something in a window moves with the clock. What a display
  // asks before it draws the next frame.
  bool screenChanged() const;

 private:
  graphics::Image frame_;
  KeptScrollPixels kept_;
  bool screenDrawn_ = false;
  std::uint64_t drawnGeneration_ = 0;
  std::size_t drawnWindows_ = 0;
};

}  // namespace ui
