/*
 * Sorts media files into photos and videos by extension, checks them against an album filter, and
 * gives a library item its file URL, a new representation and a square thumbnail. The thumbnail
 * asks the representation for a picture covering the square and draws it aspect-filled into a
 * canvas of exactly that size.
 */
#include "platform/media/LibraryAsset.h"

#include <algorithm>
#include <cctype>

#include "platform/foundation/FileUrl.h"
#include "platform/graphics/Canvas.h"

namespace media {

std::optional<AssetType> assetTypeOfPath(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // The lowered copy is compared, so "IMG.JPG" is a photo and "clip.MoV" a video.
  if (extension == ".jpg" || extension == ".jpeg" || extension == ".png") return AssetType::photo;
  if (extension == ".mov" || extension == ".mp4") return AssetType::video;
  return std::nullopt;
}

bool filterAdmits(AssetsFilter filter, AssetType type) {
  switch (filter) {
    case AssetsFilter::allPhotos: return type == AssetType::photo;
    case AssetsFilter::allVideos: return type == AssetType::video;
    case AssetsFilter::allAssets: return true;
  }
  // Reached only by a value outside the listed cases, which is then admitted.
  return true;
}

std::string LibraryAsset::url() const { return foundation::fileUrlWithPath(path_); }

graphics::Image LibraryAsset::thumbnail(int side) const {
  // A side of zero or less answers no image before any file is read.
  if (side <= 0) return {};
  const graphics::Size square{static_cast<double>(side), static_cast<double>(side)};
  graphics::Image picture = defaultRepresentation()->imageCovering(square);
  if (!picture) return {};
  graphics::Canvas canvas(square);
  canvas.drawImage(picture, {{0, 0}, square}, graphics::ContentMode::ScaleAspectFill, true);
  return canvas.takeImage();
}

std::shared_ptr<AssetRepresentation> LibraryAsset::defaultRepresentation() const {
  return std::make_shared<AssetRepresentation>(path_, type_);
}

}  // namespace media
