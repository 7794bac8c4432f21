#pragma once
#include <string>

#include "platform/graphics/Image.h"

namespace media {

enum class AssetType;

// The pictures of a library item. A video's pictures are its first frame.
// Every call reads the file afresh: an item's file may change or go.
class AssetRepresentation {
 public:
  AssetRepresentation(std::string path, AssetType type) : path_(std::move(path)), type_(type) {}

  // Upright (orientation applied) and fitted within the main screen's size
  // in pixels, never enlarged; scale 1.
  graphics::Image fullScreenImage() const;
  // The same within a size in pixels the caller names, decoded with no more
  // pixels than that takes (a camera photo for the screen costs a screen's
  // work); unlike the others it may run on any thread, so a worker can
  // decode a large photo.
  graphics::Image imageFittedWithin(graphics::Size maxPixels) const;
  // Upright, with no more pixels than covering a box of the size in pixels
  // needs (a photo decoded at a fraction of its size, so a camera photo for
  // a thumbnail costs a thumbnail's work), yet the size in points of the
  // whole upright picture. Any thread.
  graphics::Image imageCovering(graphics::Size pixels) const;
  // The main screen's size in pixels. Main thread.
  static graphics::Size screenPixels();
  // The pixels as stored, before any turn; scale 1.
  graphics::Image fullResolutionImage() const;
  // The EXIF orientation (1 to 8) that turns fullResolutionImage upright;
  // for a video, its track's rotation said the same way (90° is 6).
  int orientation() const;

 private:
  graphics::Image stillFrame(bool upright, graphics::Size maxPixels) const;
  std::string path_;
  AssetType type_;
};

}  // namespace media
