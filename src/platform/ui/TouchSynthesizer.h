#pragma once
#include <memory>

#include "platform/graphics/Geometry.h"

namespace ui {

class View;

// Fingers for a program: taps, drags and pinches sent through the
// application as touches in screen points, with the run loop's clock moved
// on between the steps (a manual clock is advanced; with the real one the
// loop is pumped), so recognizers see began, changed and ended. Work made
// ready by each step runs before the next one.
class TouchSynthesizer {
 public:
  static constexpr double kStepSeconds = 1.0 / 60;
  static constexpr double kPressSeconds = 0.05;
  static constexpr double kDoubleTapGap = 0.1;

  // The centre of the view's bounds on the screen.
  static graphics::Point screenCenter(const View& view);
  // What a touch at that screen point lands on (null when nothing takes it).
  static std::shared_ptr<View> hitView(graphics::Point screenPoint);
  // Whether a tap on the view's centre reaches it or a view inside it, or
  // a view it lies in that takes touches for it (a button around a label).
  static bool reaches(const View& view);

  void tap(graphics::Point screenPoint, int taps = 1);
  void pan(graphics::Point from, graphics::Point to, int steps = 10);
  // Two fingers on a horizontal line through the centre, from one spread
  // apart to the other.
  void pinch(graphics::Point center, double fromDistance, double toDistance, int steps = 10);

  // Moves the clock on (manual) or pumps the loop that long (real), then
  // runs what is ready and lays the windows out.
  static void pass(double seconds);
};

}  // namespace ui
