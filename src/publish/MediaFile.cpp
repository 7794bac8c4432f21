#include "publish/MediaFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <set>

#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "publish/MediaCache.h"
#include "widgets/Tools.h"

namespace {

// The paths of the files that live, and the lock that guards them and each
// file's path. Never destroyed: a file may go as the process ends.
struct Registry {
  std::mutex mutex;
  std::multiset<std::string> paths;
};
Registry& registry() {
  static auto* shared = new Registry;
  return *shared;
}

// Names that another file has already: the random part makes a clash rare.
constexpr int kAttempts = 100;

}  // namespace

std::shared_ptr<MediaFile> MediaFile::create(const std::string& folderName, const std::string& extension) {
  const std::string finalPath = mediaCacheFolder(folderName) + "/" + Tools::getCurrentTimeString() + extension;
  auto& shared = registry();
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::string temporary = foundation::temporaryNameFor(finalPath);
    {
      std::lock_guard lock(shared.mutex);
      if (shared.paths.contains(temporary)) continue;
      shared.paths.insert(temporary);
    }
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      return std::shared_ptr<MediaFile>(new MediaFile(temporary, finalPath));
    }
    const int error = errno;
    {
      std::lock_guard lock(shared.mutex);
      shared.paths.erase(shared.paths.find(temporary));
    }
    if (error != EEXIST) break;
  }
  return nullptr;
}

bool MediaFile::isInUse(const std::string& path) {
  std::lock_guard lock(registry().mutex);
  return registry().paths.contains(path);
}

MediaFile::~MediaFile() {
  {
    std::lock_guard lock(registry().mutex);
    registry().paths.erase(registry().paths.find(path_));
  }
  // A movie's copy may be gigabytes, whose removal the file system may
  // take its time over: never on the main loop.
  foundation::dispatchGlobal([path = path_] { ::unlink(path.c_str()); });
}

std::string MediaFile::path() const {
  std::lock_guard lock(registry().mutex);
  return path_;
}

std::string MediaFile::ownPath() const {
  std::lock_guard lock(registry().mutex);
  return finalPath_.empty() ? path_ : finalPath_;
}

bool MediaFile::giveOwnName() {
  std::lock_guard lock(registry().mutex);
  if (finalPath_.empty()) return true;
  const auto named = foundation::renameToFreeName(path_, finalPath_);
  if (!named) return false;
  registry().paths.erase(registry().paths.find(path_));
  registry().paths.insert(*named);
  path_ = *named;
  finalPath_.clear();
  return true;
}
