/*
 * Locates, sizes and sweeps the media folders. forEachFile walks the three folders without
 * creating them, skipping anything that is not a plain file. mediaCacheSize sums the sizes of
 * those files, and removeUnusedMedia deletes each one that MediaFile::isInUse does not claim.
 */
#include "publish/MediaCache.h"

#include <array>
#include <filesystem>
#include <functional>

#include "platform/foundation/Paths.h"
#include "publish/MediaFile.h"

namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 3> kFolders = {"audio_cache", "video_cache", "image_cache"};

std::string folderPath(const std::string& name) {
  return foundation::documentsDirectory() + "/quillon_cache_data/" + name;
}

// Each file of the folders that are there, none made.
void forEachFile(const std::function<void(const fs::directory_entry&)>& visit) {
  for (const char* name : kFolders) {
    std::error_code ec;
    // A missing folder or a failed step ends that folder's walk quietly, and the next folder is
    // tried.
    for (fs::directory_iterator it(folderPath(name), ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code fileError;
      // is_regular_file follows links, so is_symlink is checked too: a link to a file is never
      // sized or removed.
      if (it->is_regular_file(fileError) && !it->is_symlink(fileError)) visit(*it);
    }
  }
}

}  // namespace

std::string mediaCacheFolder(const std::string& name) { return foundation::createdPrivateFolder(folderPath(name)); }

std::uintmax_t mediaCacheSize() {
  std::uintmax_t bytes = 0;
  forEachFile([&bytes](const fs::directory_entry& file) {
    std::error_code ec;
    const std::uintmax_t size = file.file_size(ec);
    if (!ec) bytes += size;
  });
  return bytes;
}

bool removeUnusedMedia() {
  bool allGone = true;
  forEachFile([&allGone](const fs::directory_entry& file) {
    if (MediaFile::isInUse(file.path().string())) return;
    std::error_code ec;
    fs::remove(file.path(), ec);
    // One failed removal makes the result false, while the remaining files are still tried.
    allGone = allGone && !ec;
  });
  return allGone;
}
