#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/Image.h"

class MediaFile;

// One photo of the tip being written, as the compose screen keeps it: only
// what it shows and what it sends, never the full-size picture. A worker
// makes it from the picture; until then the photo is pending, and the strip
// shows a placeholder for it.
class TipPhoto {
 public:
  // The quality of the JPEG a tip's photo is sent as.
  static constexpr double kUploadQuality = 0.7;
  // The quality a camera photo is reduced to as it is taken and stored.
  static constexpr double kCameraQuality = 0.3;

  // What the screen needs to draw a photo, in pixels; read on the main thread.
  struct Sizes {
    graphics::Size screen;  // the preview fits within it
    double tileSide = 0;    // the strip's tile, which the picture fills
  };
  // This screen's. Main thread.
  static Sizes shownSizes();

  // Any thread. From the picture the tip sends (scale 1): nothing when
  // there is none or it cannot be encoded.
  static std::optional<TipPhoto> fromPicture(const graphics::Image& picture, const Sizes& sizes);

  bool isPending() const { return jpeg_.empty(); }
  // The strip's tile: the picture scaled to cover a tile.
  const graphics::Image& thumbnail() const { return thumbnail_; }
  // Within the screen's size, never enlarged.
  const graphics::Image& preview() const { return preview_; }
  // The bytes that are uploaded.
  const std::string& jpeg() const { return jpeg_; }
  // The camera's photo as stored in the media cache, which goes with the
  // photo.
  void keepStoredFile(std::shared_ptr<MediaFile> file) { storedFile_ = std::move(file); }

 private:
  graphics::Image thumbnail_;
  graphics::Image preview_;
  std::string jpeg_;
  std::shared_ptr<MediaFile> storedFile_;
};
