#pragma once
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Image.h"

namespace ui {

class KeptScrollPixels;
class View;

// Draws a view and its tree with the canvas in the view's bounds space:
// backgrounds, the views' own drawing, subviews, borders, corner radii,
// clipping, transforms and alpha, each as it shows at `now` (running
// animations interpolated). Subtrees outside the visible area are skipped,
// and a view gets the part of its bounds that shows as the rect to draw.
// On a recycled canvas, what the tree does not paint opaquely is cleared.
// Scroll views show their content on whole pixels of the main screen (see
// ScrollView::shownOffset) when drawn at its scale. With kept pixels, only
// what changed since the last frame is drawn over it, and scroll views that
// allow it are drawn from theirs (see KeptScrollPixels); the picture is the
// same.
void renderView(const View& view, graphics::Canvas& canvas, foundation::TimePoint now,
                KeptScrollPixels* kept = nullptr);
// The whole screen: every shown window by level over black.
void renderScreen(graphics::Canvas& canvas, foundation::TimePoint now, KeptScrollPixels* kept = nullptr);
// The pixels per point to draw at: the scale, or the main screen's for 0.
double renderScale(double scale);

// A picture of the view's bounds at the scale (0: the main screen's), after
// a layout pass. One image; nothing of it is kept.
graphics::Image capture(View& view, double scale = 0);
// The whole screen: every shown window by level over black.
graphics::Image captureScreen(double scale = 0);
bool writeScreenshot(const std::string& path, double scale = 0);

}  // namespace ui
