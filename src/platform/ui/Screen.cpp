/*
 * A single shared screen that starts as a 375×667-point @2x phone and can be reconfigured.
 */
#include "platform/ui/Screen.h"

#include <cmath>

namespace ui {

Screen& Screen::main() {
  static Screen screen;
  return screen;
}

Screen::Screen() { reset(); }

graphics::Rect Screen::applicationFrame() const {
  return {0, kStatusBarHeight, size_.width, size_.height - kStatusBarHeight};
}

void Screen::setSize(graphics::Size size) {
  // Sizes with a zero, negative or NaN side are ignored.
  if (size.width > 0 && size.height > 0) size_ = size;
}

void Screen::setScale(double scale) {
  if (scale > 0 && std::isfinite(scale)) scale_ = scale;
}

void Screen::configure(double width, double height) {
  setSize({width, height});
  // Width decides the scale: 414 or wider is @3x.
  setScale(width >= 414 ? 3 : 2);
}

void Screen::reset() {
  configure(375, 667);
  systemVersion_ = "10.3";
}

}  // namespace ui
