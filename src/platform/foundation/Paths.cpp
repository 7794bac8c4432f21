#include "platform/foundation/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace foundation {
namespace {

std::string userHome() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/tmp";
}

bool isFile(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

std::string created(std::string path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return path;
}

}  // namespace

std::string homeDirectory() {
  if (const char* home = std::getenv("LANXI_HOME"); home && *home) return home;
  return userHome() + "/.local/share/lanxi";
}

std::string documentsDirectory() { return created(homeDirectory() + "/Documents"); }

std::string cachesDirectory() { return created(homeDirectory() + "/Library/Caches"); }

std::string preferencesFile() { return homeDirectory() + "/Library/Preferences/defaults.json"; }

std::string resourcePath(const std::string& relative) {
  namespace fs = std::filesystem;
  if (relative.empty()) return {};
  if (const char* dir = std::getenv("LANXI_RESOURCES"); dir && *dir) {
    const fs::path path = fs::path(dir) / relative;
    if (isFile(path)) return path.string();
  }
  std::error_code ec;
  for (fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path(); !ec && !dir.empty();
       dir = dir.parent_path()) {
    const fs::path path = dir / "resources" / relative;
    if (isFile(path)) return path.string();
    if (dir == dir.root_path()) break;
  }
  const fs::path besideSource = fs::path(__FILE__).parent_path() / "../../../resources" / relative;
  if (isFile(besideSource)) return besideSource.lexically_normal().string();
  return {};
}

}  // namespace foundation
