#pragma once
#include <optional>
#include <string>

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"

namespace ui {
class View;
}

class Tools {
 public:
  // Local wall-clock time as "yyyyMMddHHmmss"; names captured media files.
  static std::string getCurrentTimeString();
  // A one-point picture of the colour at the main screen's scale, for
  // button backgrounds.
  static graphics::Image createImageWithColor(graphics::Color color);
  // A spinner overlay over the view, fading in, with the message as its
  // line of text (none without one).
  static void showLoading(ui::View& view, std::optional<std::string> message);
  // Fades out the view's topmost overlay.
  static void hideLoading(ui::View& view);
  // A one-button alert "确定" without title; the button only closes it.
  static void showAlertWithMessage(std::optional<std::string> message);
};
