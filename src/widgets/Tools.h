#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"

namespace ui {
class View;
}

class Tools {
 public:
  // Local wall-clock time as "yyyyMMddHHmmss"; names captured media files.
  static std::string getCurrentTimeString();
  // Creates the folder with its missing parents. False when a folder was
  // already there or creation failed.
  static bool createDirectoryWithPath(const std::string& path);
  // Writes data to folderPath + fileName, joined as they are (callers pass a
  // name starting with "/"), creating the folder first. An existing file is
  // never replaced: the next free name "<stem>-1<ext>", "<stem>-2<ext>", ...
  // is used instead, since names made from the time string repeat within a
  // second. Returns the path written, or nothing on failure.
  static std::optional<std::string> saveFileWithFileData(std::string_view data,
                                                         const std::string& folderPath,
                                                         const std::string& fileName);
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
