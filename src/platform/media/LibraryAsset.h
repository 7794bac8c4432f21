#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/media/AssetRepresentation.h"
#include "platform/media/AssetsFilter.h"

namespace media {

enum class AssetType { photo, video };

// The kind of a media file by its extension, whatever its case: .jpg,
// .jpeg and .png are photos, .mov and .mp4 videos; anything else is none.
std::optional<AssetType> assetTypeOfPath(const std::filesystem::path& path);
bool filterAdmits(AssetsFilter filter, AssetType type);

// One item of the photo library: a photo or video file of an album.
class LibraryAsset {
 public:
  LibraryAsset(std::string path, AssetType type) : path_(std::move(path)), type_(type) {}

  AssetType type() const { return type_; }
  const std::string& path() const { return path_; }
  // A "file://" URL of the item.
  std::string url() const;
  // The upright picture (a video's first frame), cropped to its centre
  // square, `side` pixels a side at scale 1, decoded with no more pixels
  // than that takes; no image when the file gives no picture. Any thread.
  graphics::Image thumbnail(int side) const;
  std::shared_ptr<AssetRepresentation> defaultRepresentation() const;

 private:
  std::string path_;
  AssetType type_;
};

}  // namespace media
