#include "widgets/Tools.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/foundation/Files.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Screen.h"

namespace {

// Claims the first free name by creating it, so two savers never pick the
// same one; nothing when a name cannot be created for another reason.
std::optional<std::string> reserveFreeName(const std::string& path) {
  for (int n = 0; n <= foundation::kMaxNumberSuffix; ++n) {
    std::string candidate = n == 0 ? path : foundation::withNumberSuffix(path, n);
    int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      return candidate;
    }
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::string Tools::getCurrentTimeString() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::size_t n = std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
  return std::string(text, n);
}

bool Tools::createDirectoryWithPath(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return false;
  return std::filesystem::create_directories(path, ec);
}

std::optional<std::string> Tools::saveFileWithFileData(std::string_view data,
                                                       const std::string& folderPath,
                                                       const std::string& fileName) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folderPath, ec)) createDirectoryWithPath(folderPath);
  auto path = reserveFreeName(folderPath + fileName);
  if (!path) return std::nullopt;
  if (foundation::writeFileAtomically(*path, data, 0600)) return path;
  ::unlink(path->c_str());
  return std::nullopt;
}

graphics::Image Tools::createImageWithColor(graphics::Color color) {
  return graphics::Image::filled(color, {1, 1}, ui::Screen::main().scale());
}

void Tools::showLoading(ui::View& view, std::optional<std::string> message) {
  auto overlay = ui::ProgressOverlay::showOn(view, true);
  if (message) overlay->setLabelText(std::move(*message));
}

void Tools::hideLoading(ui::View& view) { ui::ProgressOverlay::hideFrom(view, true); }

void Tools::showAlertWithMessage(std::optional<std::string> message) {
  auto alert = std::make_shared<ui::AlertView>("", message.value_or(""), std::weak_ptr<ui::AlertViewDelegate>{}, "确定");
  alert->show();
}
