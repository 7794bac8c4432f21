/*
 * Static helpers for timestamps, a one-point colour image, a loading overlay on a view and a
 * one-button alert.
 */
#include "widgets/Tools.h"

#include <ctime>

#include "platform/ui/AlertView.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Screen.h"

std::string Tools::getCurrentTimeString() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r writes into local rather than shared static storage.
  localtime_r(&now, &local);
  char text[32];
  // The 14 digits plus the terminator fit in 32 bytes; n is the count written, which is 0 if the
  // output did not fit.
  std::size_t n = std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
  return std::string(text, n);
}

graphics::Image Tools::createImageWithColor(graphics::Color color) {
  // A 1×1-point image filled with the colour, at the main screen's pixel scale.
  return graphics::Image::filled(color, {1, 1}, ui::Screen::main().scale());
}

void Tools::showLoading(ui::View& view, std::optional<std::string> message) {
  auto overlay = ui::ProgressOverlay::showOn(view, true);
  if (message) overlay->setLabelText(std::move(*message));
}

void Tools::hideLoading(ui::View& view) { ui::ProgressOverlay::hideFrom(view, true); }

void Tools::showAlertWithMessage(std::optional<std::string> message) {
  // An absent message shows as an empty one; with no delegate, "确定" only closes the alert.
  auto alert = std::make_shared<ui::AlertView>("", message.value_or(""), std::weak_ptr<ui::AlertViewDelegate>{}, "确定");
  alert->show();
}
