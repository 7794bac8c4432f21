/*
 * Reads a photo's EXIF orientation and aborts unless it lies in 1 to 8, whatever the bytes.
 */
#include <string_view>

#include "FuzzTargets.h"
#include "platform/media/ExifOrientation.h"

namespace fuzz {

int fuzzExif(const std::uint8_t* data, std::size_t size) {
  const int orientation = media::exifOrientation(std::string_view(reinterpret_cast<const char*>(data), size));
  if (orientation < 1 || orientation > 8) std::abort();
  return 0;
}

}  // namespace fuzz
