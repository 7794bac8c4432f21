#include "platform/foundation/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>
#include <vector>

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

// The folders named resources in the program's folder and each one above
// it, nearest first; looked for once, as a picture is named again and again.
const std::vector<std::filesystem::path>& resourceFolders() {
  static const std::vector<std::filesystem::path> folders = [] {
    namespace fs = std::filesystem;
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path(); !ec && !dir.empty();
         dir = dir.parent_path()) {
      std::error_code missing;
      if (fs::is_directory(dir / "resources", missing)) found.push_back(dir / "resources");
      if (dir == dir.root_path()) break;
    }
    return found;
  }();
  return folders;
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
  if (const char* home = std::getenv("LANXI_HOME"); home && *home) return home;
  return userHome() + "/.local/share/lanxi";
}

std::string documentsDirectory() { return createdPrivateFolder(homeDirectory() + "/Documents"); }

std::string cachesDirectory() { return createdPrivateFolder(homeDirectory() + "/Library/Caches"); }

std::string preferencesFile() { return homeDirectory() + "/Library/Preferences/defaults.json"; }

std::string resourcePath(const std::string& relative) {
  namespace fs = std::filesystem;
  if (relative.empty()) return {};
  if (const char* dir = std::getenv("LANXI_RESOURCES"); dir && *dir) {
    const fs::path path = fs::path(dir) / relative;
    if (isFile(path)) return path.string();
  }
  for (const fs::path& folder : resourceFolders()) {
    const fs::path path = folder / relative;
    if (isFile(path)) return path.string();
  }
  const fs::path besideSource = fs::path(__FILE__).parent_path() / "../../../resources" / relative;
  if (isFile(besideSource)) return besideSource.lexically_normal().string();
  return {};
}

}  // namespace foundation
