#include "publish/MediaFile.h"

#include <unistd.h>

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

}  // namespace

std::shared_ptr<MediaFile> MediaFile::create(const std::string& folderName, const std::string& extension) {
  const std::string finalPath = mediaCacheFolder(folderName) + "/" + Tools::getCurrentTimeString() + extension;
  auto temporary = foundation::createTemporaryFor(finalPath);
  if (!temporary) return nullptr;
  return std::shared_ptr<MediaFile>(new MediaFile(std::move(*temporary), finalPath));
}

std::shared_ptr<MediaFile> MediaFile::adopt(std::string path) {
  return std::shared_ptr<MediaFile>(new MediaFile(std::move(path), {}));
}

bool MediaFile::isInUse(const std::string& path) {
  std::lock_guard lock(registry().mutex);
  return registry().paths.contains(path);
}

MediaFile::MediaFile(std::string path, std::string finalPath) : path_(std::move(path)), finalPath_(std::move(finalPath)) {
  std::lock_guard lock(registry().mutex);
  registry().paths.insert(path_);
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
