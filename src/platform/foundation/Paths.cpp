#include "platform/foundation/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>

#include "platform/foundation/Settings.h"

namespace foundation {
namespace {

std::string userHome() {
  if (std::string home = setting("HOME", ""); !home.empty()) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/tmp";
}

bool isFile(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// What the program ships lies in share/lanxi/ beside its bin/ folder: in
// the build folder (the build links it there) as in an install. Found from
// the program's own file, never from the current folder.
const std::filesystem::path& resourceFolder() {
  static const std::filesystem::path folder = [] {
    std::error_code ec;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : program.parent_path().parent_path() / "share/lanxi/resources";
  }();
  return folder;
}

// Whether this process has made the folder private before; from now on it
// has.
bool madePrivateBefore(const std::string& path) {
  static std::mutex mutex;
  static std::set<std::string> made;
  std::lock_guard lock(mutex);
  return !made.insert(path).second;
}

}  // namespace

std::string createdPrivateFolder(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Asked for at every store operation and cached-picture read: a folder
  // this process has made private is walked again only when it has gone.
  if (madePrivateBefore(path) && fs::is_directory(path, ec)) return path;
  const fs::path root = fs::path(homeDirectory()).lexically_normal();
  // A data root the reader chose (their home, say) keeps its rights; one
  // made here is ours.
  const bool rootIsOurs = !fs::exists(root, ec);
  fs::create_directories(path, ec);
  // Every folder from path up to the data root: an older run may have made
  // them readable by all.
  fs::path folder = fs::path(path).lexically_normal();
  const fs::path below = folder.lexically_relative(root);
  const bool underRoot = !below.empty() && *below.begin() != "..";
  for (; !folder.empty(); folder = folder.parent_path()) {
    if (folder == root && !rootIsOurs) break;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    if (!underRoot || folder == root || folder == folder.parent_path()) break;
  }
  return path;
}

std::string homeDirectory() {
  if (std::string home = setting("LANXI_HOME", ""); !home.empty()) return home;
  return userHome() + "/.local/share/lanxi";
}

void makeHomeDirectoryAbsolute() {
  const std::string home = setting("LANXI_HOME", "");
  if (home.empty()) return;
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(home, ec).lexically_normal();
  if (ec) return;
  // "work/x/" names the folder "work/x".
  if (!absolute.has_filename() && absolute.has_relative_path()) absolute = absolute.parent_path();
  changeSetting("LANXI_HOME", absolute.string());
}

std::string documentsDirectory() { return createdPrivateFolder(homeDirectory() + "/Documents"); }

std::string cachesDirectory() { return createdPrivateFolder(homeDirectory() + "/Library/Caches"); }

std::string preferencesFile() { return homeDirectory() + "/Library/Preferences/defaults.json"; }

std::string resourcePath(const std::string& relative) {
  namespace fs = std::filesystem;
  if (relative.empty()) return {};
  if (const std::string dir = setting("LANXI_RESOURCES", ""); !dir.empty()) {
    const fs::path path = fs::path(dir) / relative;
    if (isFile(path)) return path.string();
  }
  if (resourceFolder().empty()) return {};
  const fs::path path = resourceFolder() / relative;
  return isFile(path) ? path.string() : std::string();
}

}  // namespace foundation
