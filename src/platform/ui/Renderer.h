#pragma once
#include <cstdint>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Image.h"

namespace ui {

// The most frames a capture drawn whole draws: two seconds of a display's.
inline constexpr int kMostFramesToWhole = 120;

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
// How many frames (renderView, renderScreen) have begun: a view that
// spreads its drawing over frames holds each frame to its budget.
std::uint64_t framesBegun();

// A picture of the view's bounds at the scale (0: the main screen's), after
// a layout pass. One image; nothing of it is kept, unless kept pixels are
// given: the scroll views are then drawn from their pixels of the last
// picture taken with them, moved and drawn again where they changed, as
// frames are, so a picture of the same screen taken again and again draws
// only what changed in its lists.
graphics::Image capture(View& view, double scale = 0, KeptScrollPixels* kept = nullptr);
// The whole screen: every shown window by level over black.
graphics::Image captureScreen(double scale = 0);
// The same once every view in it has drawn all it shows (see
// View::drawsInPart), frame after frame as a display shows them, or after
// kMostFramesToWhole: what a reader sees once the frames have come.
graphics::Image captureWhole(View& view, double scale = 0);
graphics::Image captureScreenWhole(double scale = 0);
// The screen drawn whole (captureScreenWhole).
bool writeScreenshot(const std::string& path, double scale = 0);

}  // namespace ui
