#pragma once
#include <string>

#include "platform/graphics/Geometry.h"

namespace ui {

// The phone's screen: its size in points, pixels per point and the system
// version, all settable so the app can be run as each phone it meets.
class Screen {
 public:
  static constexpr double kStatusBarHeight = 20;

  static Screen& main();

  graphics::Rect bounds() const { return {0, 0, size_.width, size_.height}; }
  // The bounds less the status bar at the top.
  graphics::Rect applicationFrame() const;
  void setSize(graphics::Size size);
  double scale() const { return scale_; }
  void setScale(double scale);
  // Size and the scale of the phone of that size: 414×736 is @3x, the
  // smaller ones @2x.
  void configure(double width, double height);
  const std::string& systemVersion() const { return systemVersion_; }
  void setSystemVersion(std::string version) { systemVersion_ = std::move(version); }
  // 375×667 @2x, system "10.3".
  void reset();

 private:
  Screen();
  graphics::Size size_;
  double scale_ = 2;
  std::string systemVersion_;
};

}  // namespace ui
