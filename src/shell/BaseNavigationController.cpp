#include "shell/BaseNavigationController.h"

#include <cstdlib>

#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextAttributes.h"

namespace {

constexpr float kTallBarSystem = 7;

}  // namespace

void BaseNavigationController::viewDidLoad() {
  ui::NavigationController::viewDidLoad();
  // From system 7 on the bar reaches under the status bar, so it takes the
  // taller picture.
  const float system = std::strtof(ui::Screen::main().systemVersion().c_str(), nullptr);
  navigationBar()->setBarBackgroundImage(
      graphics::Image::named(system >= kTallBarSystem ? "navBar_height_back" : "navBar_ short _back"));
  ui::NavigationBar::appearance().titleTextAttributes =
      ui::TextAttributes{graphics::Font::systemFont(18), graphics::Color::white()};
}
