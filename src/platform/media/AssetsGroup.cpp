/*
 * Lists an album folder's regular files as library items, sorted by file name, keeping those whose
 * type the filter admits. Each public call rescans the folder.
 */
#include "platform/media/AssetsGroup.h"

#include <algorithm>
#include <filesystem>

namespace media {

std::vector<std::shared_ptr<LibraryAsset>> AssetsGroup::assets() const {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // The error_code form never throws. A missing or unreadable folder ends the scan and leaves an
  // empty or partial list.
  for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec)) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end(),
            [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });
  std::vector<std::shared_ptr<LibraryAsset>> found;
  for (const auto& file : files) {
    const auto type = assetTypeOfPath(file);
    if (type && filterAdmits(filter_, *type)) found.push_back(std::make_shared<LibraryAsset>(file.string(), *type));
  }
  return found;
}

std::shared_ptr<LibraryAsset> AssetsGroup::posterAsset() const {
  const auto items = assets();
  // The last item, by file name, of the filtered list.
  return items.empty() ? nullptr : items.back();
}

void AssetsGroup::enumerateAssets(const AssetBlock& block) const {
  const auto items = assets();
  for (std::size_t i = 0; i < items.size(); ++i) block(items[i], i);
  // The closing null call has the item count as its index, and it comes even for an empty album.
  block(nullptr, items.size());
}

}  // namespace media
