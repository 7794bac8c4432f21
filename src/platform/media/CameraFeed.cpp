/*
 * Offers queued paths first, in queue order, then the feed folder's regular files sorted by file
 * name. taken_ remembers the folder files already used, while queued paths leave the queue when
 * taken.
 */
#include "platform/media/CameraFeed.h"

#include <algorithm>
#include <filesystem>

#include "platform/foundation/Settings.h"

namespace media {

namespace {

std::filesystem::path feedFolder() { return foundation::setting("LANXI_CAMERA_FEED", ""); }

std::vector<std::filesystem::path> folderFiles() {
  std::vector<std::filesystem::path> files;
  const auto folder = feedFolder();
  if (folder.empty()) return files;
  std::error_code ec;
  // A directory error stops the listing and keeps the files found so far.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec)) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end(),
            [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });
  return files;
}

}  // namespace

CameraFeed& CameraFeed::shared() {
  static CameraFeed feed;
  return feed;
}

bool CameraFeed::queue(const std::string& path) {
  if (!assetTypeOfPath(path)) return false;
  queued_.push_back(path);
  return true;
}

bool CameraFeed::isAvailable() const {
  std::error_code ec;
  const auto folder = feedFolder();
  // An existing but empty folder still counts as available.
  return !queued_.empty() || (!folder.empty() && std::filesystem::is_directory(folder, ec));
}

std::optional<CameraItem> CameraFeed::peek(const std::vector<AssetType>& kinds) const {
  auto wanted = [&](const std::string& path) -> std::optional<CameraItem> {
    const auto type = assetTypeOfPath(path);
    // An item of an unwanted kind is skipped, not removed, and stays for a later peek.
    if (!type || std::find(kinds.begin(), kinds.end(), *type) == kinds.end()) return std::nullopt;
    return CameraItem{path, *type};
  };
  for (const auto& path : queued_) {
    if (auto item = wanted(path)) return item;
  }
  for (const auto& file : folderFiles()) {
    if (taken_.contains(file.string())) continue;
    if (auto item = wanted(file.string())) return item;
  }
  return std::nullopt;
}

void CameraFeed::take(const std::string& path) {
  if (auto queued = std::find(queued_.begin(), queued_.end(), path); queued != queued_.end()) {
    // A path both queued and in the folder leaves only the queue; its folder file stays on offer.
    queued_.erase(queued);
  } else {
    taken_.insert(path);
  }
}

void CameraFeed::reset() {
  queued_.clear();
  taken_.clear();
}

}  // namespace media
