#include "platform/media/AssetRepresentation.h"

#include <cmath>

#include "platform/foundation/FileUrl.h"
#include "platform/foundation/Files.h"
#include "platform/media/ExifOrientation.h"
#include "platform/media/ImageGenerator.h"
#include "platform/media/LibraryAsset.h"
#include "platform/media/MediaInput.h"
#include "platform/media/VideoFrameReader.h"
#include "platform/ui/Screen.h"

namespace media {

namespace {

constexpr double kFrameSlack = 4;

// A movie's turn, said as the EXIF orientation that makes the same turn.
int orientationOfRotation(int degrees) {
  switch (degrees) {
    case 90: return 6;
    case 180: return 3;
    case 270: return 8;
    default: return 1;
  }
}

// The photo upright, decoded with no more pixels than a box of the size in
// pixels needs, to cover it or to fit within it, yet the size in points of
// the whole upright picture.
graphics::Image uprightPhoto(const std::string& bytes, graphics::Size pixels, bool cover) {
  const int orientation = exifOrientation(bytes);
  // The box as the stored pixels lie, before their turn: 5 to 8 swap the sides.
  const bool swaps = orientation >= 5 && orientation <= 8;
  const graphics::DrawnSize drawn{static_cast<int>(std::ceil(swaps ? pixels.height : pixels.width)),
                                  static_cast<int>(std::ceil(swaps ? pixels.width : pixels.height)), cover};
  return graphics::Image::decode(bytes, 1, drawn).oriented(orientation);
}

}  // namespace

graphics::Size AssetRepresentation::screenPixels() {
  const auto& screen = ui::Screen::main();
  const graphics::Size points = screen.bounds().size;
  return {points.width * screen.scale(), points.height * screen.scale()};
}

graphics::Image AssetRepresentation::stillFrame(bool upright, graphics::Size maxPixels) const {
  ImageGenerator generator(Asset::withUrl(foundation::fileUrlWithPath(path_)));
  generator.appliesPreferredTrackTransform = upright;
  generator.maximumSize = maxPixels;
  return generator.copyImageAtTime(0);
}

graphics::Image AssetRepresentation::fullScreenImage() const { return imageFittedWithin(screenPixels()); }

graphics::Image AssetRepresentation::imageFittedWithin(graphics::Size maxPixels) const {
  if (type_ == AssetType::video) return stillFrame(true, maxPixels);
  const auto bytes = foundation::readWholeFile(path_);
  if (!bytes) return {};
  const graphics::Image upright = uprightPhoto(*bytes, maxPixels, false);
  if (!upright) return {};
  const graphics::Size fitted = fittedSize(upright.size(), maxPixels);
  // At scale 1 its size in points is the size in pixels it was decoded at.
  const graphics::Image decoded = upright.withScale(1);
  return fitted == decoded.size() ? decoded : decoded.scaledTo(fitted);
}

graphics::Image AssetRepresentation::imageCovering(graphics::Size pixels) const {
  if (type_ == AssetType::video) {
    // A frame fitted within four times the box still covers it, unless it
    // is more than four times as wide as high or the other way.
    return stillFrame(true, {pixels.width * kFrameSlack, pixels.height * kFrameSlack});
  }
  const auto bytes = foundation::readWholeFile(path_);
  return bytes ? uprightPhoto(*bytes, pixels, true) : graphics::Image{};
}

graphics::Image AssetRepresentation::fullResolutionImage() const {
  if (type_ == AssetType::video) return stillFrame(false, {});
  return graphics::Image::fromFile(path_, 1);
}

int AssetRepresentation::orientation() const {
  if (type_ == AssetType::photo) {
    const auto bytes = foundation::readWholeFile(path_);
    return bytes ? exifOrientation(*bytes) : 1;
  }
  auto input = MediaInput::openFile(path_);
  const AVStream* stream = input ? input->bestStream(AVMEDIA_TYPE_VIDEO) : nullptr;
  return stream ? orientationOfRotation(displayRotation(*stream)) : 1;
}

}  // namespace media
