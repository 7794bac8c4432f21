#pragma once
#include "platform/graphics/Geometry.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"

namespace ui {

// The bars a screen's content lies between, at the heights the bars
// themselves have, so that no screen declares them again.
inline constexpr double kStatusBarHeight = Screen::kStatusBarHeight;
inline constexpr double kNavigationBarHeight = NavigationBar::kHeight;
inline constexpr double kTabBarHeight = TabBar::kHeight;
// The status bar and the navigation bar over a pushed screen.
inline constexpr double kTopBarsHeight = kStatusBarHeight + kNavigationBarHeight;

// The frame a screen's content fills from its view's origin: the main
// screen's width, and its height less the bars on top and, on a tab's first
// screen, the tab bar.
inline graphics::Rect contentFrame(bool aboveTabBar) {
  const Screen& screen = Screen::main();
  return {0, 0, screen.applicationFrame().width(),
          screen.bounds().height() - kTopBarsHeight - (aboveTabBar ? kTabBarHeight : 0)};
}

}  // namespace ui
