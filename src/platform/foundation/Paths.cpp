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

}  // namespace foundation
