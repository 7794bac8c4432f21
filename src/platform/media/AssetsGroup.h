#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/AssetsFilter.h"
#include "platform/media/LibraryAsset.h"

namespace media {

// Kinds of album, as bits that enumeration takes together: 16 is the
// camera roll, 47 every other kind.
using AssetsGroupType = std::uint32_t;
inline constexpr AssetsGroupType kAssetsGroupLibrary = 1;
inline constexpr AssetsGroupType kAssetsGroupAlbum = 2;
inline constexpr AssetsGroupType kAssetsGroupEvent = 4;
inline constexpr AssetsGroupType kAssetsGroupFaces = 8;
inline constexpr AssetsGroupType kAssetsGroupSavedPhotos = 16;
inline constexpr AssetsGroupType kAssetsGroupPhotoStream = 32;
inline constexpr AssetsGroupType kAssetsGroupAll = 0xFFFFFFFF;

// One album of the photo library: a folder whose photo and video files are
// its items, in file-name order. The folder is read at every call, so the
// album follows files added or removed meanwhile. Main thread only.
class AssetsGroup {
 public:
  // Called with each item in order and its index, then once with null.
  using AssetBlock = std::function<void(std::shared_ptr<LibraryAsset> asset, std::size_t index)>;

  AssetsGroup(std::string folder, std::string name, AssetsGroupType type)
      : folder_(std::move(folder)), name_(std::move(name)), type_(type) {}

  const std::string& name() const { return name_; }
  AssetsGroupType type() const { return type_; }
  // All items until set.
  void setAssetsFilter(AssetsFilter filter) { filter_ = filter; }
  AssetsFilter assetsFilter() const { return filter_; }

  // Under the filter.
  std::size_t numberOfAssets() const { return assets().size(); }
  // The album's last item under the filter, whose thumbnail is the album's
  // poster; none for an album without one.
  std::shared_ptr<LibraryAsset> posterAsset() const;
  void enumerateAssets(const AssetBlock& block) const;

 private:
  std::vector<std::shared_ptr<LibraryAsset>> assets() const;
  std::string folder_;
  std::string name_;
  AssetsGroupType type_;
  AssetsFilter filter_ = AssetsFilter::allAssets;
};

}  // namespace media
