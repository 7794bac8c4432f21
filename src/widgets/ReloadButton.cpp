/*
 * Builds the white, rounded, grey-bordered reload button centred across the screen; it has no
 * action attached.
 */
#include "widgets/ReloadButton.h"

#include "platform/ui/BarGeometry.h"
#include "widgets/ColorExtend.h"
#include "widgets/ScreenSize.h"

std::shared_ptr<ui::Button> makeReloadButton(double aboveMiddle) {
  // x = W/2 − 50 centres the 100-point width, and y is half of the height below the status bar,
  // less aboveMiddle.
  auto button = std::make_shared<ui::Button>(
      ui::ButtonType::Custom, graphics::Rect{screenWidth() / 2 - 50, (screenHeight() - ui::kStatusBarHeight) / 2 - aboveMiddle, 100, 30});
  button->setBackgroundColor(graphics::Color::white());
  button->layer().setCornerRadius(4);
  button->layer().setBorderWidth(1);
  button->layer().setBorderColor(getColor("aaaaaa"));
  button->setTitle("重新加载", ui::ControlState::Normal);
  button->setTitleColor(graphics::Color::black(), ui::ControlState::Normal);
  return button;
}
