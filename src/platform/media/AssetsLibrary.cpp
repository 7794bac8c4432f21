/*
 * Enumerates the photo library's albums as AssetsGroup objects on the main loop. groupsUnder scans
 * the root's subfolders and puts the camera-roll folder first when that kind is asked and the
 * folder exists. The other folders follow, sorted by name, when albums are asked. enumerateGroups
 * checks the permission setting before any scan.
 */
#include "platform/media/AssetsLibrary.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"

namespace media {

namespace {

std::vector<std::shared_ptr<AssetsGroup>> groupsUnder(const std::filesystem::path& root, AssetsGroupType types) {
  std::vector<std::string> albums;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The camera roll is left out here so it is listed at most once, and only through the check
    // below.
    if (it->is_directory(ec) && name != AssetsLibrary::kCameraRollName) albums.push_back(name);
  }
  std::sort(albums.begin(), albums.end());
  std::vector<std::shared_ptr<AssetsGroup>> groups;
  const auto cameraRoll = root / AssetsLibrary::kCameraRollName;
  // Only the saved-photos and album bits matter. For example, types 2 yields named albums only,
  // while kAssetsGroupAll yields the camera roll and then the albums.
  if ((types & kAssetsGroupSavedPhotos) && std::filesystem::is_directory(cameraRoll, ec)) {
    groups.push_back(
        std::make_shared<AssetsGroup>(cameraRoll.string(), AssetsLibrary::kCameraRollName, kAssetsGroupSavedPhotos));
  }
  if (types & kAssetsGroupAlbum) {
    for (const auto& name : albums) {
      groups.push_back(std::make_shared<AssetsGroup>((root / name).string(), name, kAssetsGroupAlbum));
    }
  }
  return groups;
}

}  // namespace

std::string AssetsLibrary::rootDirectory() {
  return (std::filesystem::path(foundation::homeDirectory()) / "PhotoLibrary").string();
}

void AssetsLibrary::enumerateGroups(AssetsGroupType types, GroupBlock block, FailureBlock failure) const {
  // The work is dispatched so the answer arrives after enumerateGroups has returned.
  foundation::dispatchMain([types, block = std::move(block), failure = std::move(failure)] {
    if (foundation::setting("LANXI_PHOTOS_PERMISSION", "") == "denied") {
      if (failure) failure("the reader has refused access to the photo library");
      return;
    }
    // Without a block nothing is scanned, and no closing null call is made.
    if (!block) return;
    for (const auto& group : groupsUnder(rootDirectory(), types)) block(group);
    // The null call marks the end, also when the library folder is missing and no group was found.
    block(nullptr);
  });
}

}  // namespace media
