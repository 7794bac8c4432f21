#include <cstdlib>
#include <string>

#include "FuzzTargets.h"
#include "platform/foundation/FileUrl.h"
#include "platform/foundation/Paths.h"
#include "platform/media/Asset.h"
#include "platform/media/ImageGenerator.h"

namespace fuzz {

namespace {

// The strip's tile and the album's full-screen picture.
constexpr graphics::Size kLimits[] = {{375, 640}, {750, 1334}};

// A movie of the photo library is a file of its folder.
std::string moviePath() { return foundation::cachesDirectory() + "/fuzz-stills/movie.mov"; }

}  // namespace

int fuzzStills(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string path = moviePath();
  writeStoredFile(path, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  media::ImageGenerator generator(media::Asset::withUrl(foundation::fileUrlWithPath(path)));
  generator.appliesPreferredTrackTransform = (data[0] & 1) != 0;
  const graphics::Size limits = kLimits[(data[0] >> 1) & 1];
  generator.maximumSize = limits;
  const graphics::Image still = generator.copyImageAtTime((data[0] & 4) != 0 ? 1 : 0);
  if (still && (still.pixelWidth() > limits.width || still.pixelHeight() > limits.height)) std::abort();
  return 0;
}

}  // namespace fuzz
