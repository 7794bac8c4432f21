#pragma once
#include <memory>
#include <string>

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/media/Asset.h"

namespace media {

// Still frames of a movie: the picture shown at a time, fitted within a
// maximum size in pixels (zero sides free, never enlarged).
class ImageGenerator {
 public:
  explicit ImageGenerator(std::shared_ptr<const Asset> asset) : asset_(std::move(asset)) {}
  bool appliesPreferredTrackTransform = false;
  graphics::Size maximumSize;

  // The picture on screen at the time: the last frame that starts at or
  // before it, so a movie shorter than the time gives its last frame. No
  // image, with the reason in error, when the asset has no picture to give.
  graphics::Image copyImageAtTime(double seconds, std::string* error = nullptr) const;

 private:
  std::shared_ptr<const Asset> asset_;
};

}  // namespace media
