/*
 * Turns a full picture into the tip's photo: the JPEG sent at upload quality, a preview fitted
 * within the screen's pixels and a thumbnail that covers a tile. shownSizes reads the screen on
 * the main thread so that fromPicture can run on any thread.
 */
#include "publish/TipPhoto.h"

#include <algorithm>
#include <cmath>

#include "platform/media/AssetRepresentation.h"
#include "platform/media/VideoFrameReader.h"
#include "platform/ui/Screen.h"
#include "publish/ImageLoadCollectionViewCell.h"

namespace {

// The pictures here are of scale 1, whose size in points is in pixels.
graphics::Image resampled(const graphics::Image& picture, graphics::Size pixels) {
  return pixels == picture.size() ? picture : picture.scaledTo(pixels);
}

}  // namespace

TipPhoto::Sizes TipPhoto::shownSizes() {
  return {media::AssetRepresentation::screenPixels(),
          ImageLoadCollectionViewCell::kTileSide * ui::Screen::main().scale()};
}

std::optional<TipPhoto> TipPhoto::fromPicture(const graphics::Image& picture, const Sizes& sizes) {
  if (!picture) return std::nullopt;
  TipPhoto photo;
  photo.jpeg_ = picture.jpegData(kUploadQuality);
  // A returned photo always has bytes, so it is never pending.
  if (photo.jpeg_.empty()) return std::nullopt;
  photo.preview_ = resampled(picture, media::fittedSize(picture.size(), sizes.screen));
  const graphics::Size size = picture.size();
  // The shorter side is scaled to the tile's side, never enlarged: 4000 by 3000 with a 120 tile
  // gives 0.04, so 160 by 120, while 100 by 80 stays as it is.
  const double cover = std::min(1.0, sizes.tileSide / std::min(size.width, size.height));
  photo.thumbnail_ = resampled(
      picture, {std::max(1.0, std::round(size.width * cover)), std::max(1.0, std::round(size.height * cover))});
  return photo;
}
