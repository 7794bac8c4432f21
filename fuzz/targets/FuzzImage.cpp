#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "FuzzTargets.h"
#include "platform/graphics/Image.h"

namespace fuzz {

namespace {
// Pictures larger than this are only decoded; writing them again would
// spend the run's time on a few inputs.
constexpr long kRoundTripPixels = 1 << 20;
}  // namespace

int fuzzImage(const std::uint8_t* data, std::size_t size) {
  const graphics::Image image = graphics::Image::decode(std::string_view(reinterpret_cast<const char*>(data), size));
  if (image.isNull()) return 0;
  if (image.pixelWidth() <= 0 || image.pixelHeight() <= 0) std::abort();
  if (long(image.pixelWidth()) * image.pixelHeight() > kRoundTripPixels) return 0;
  // What was read is written again as a picture of the same size.
  const graphics::Image again = graphics::Image::decode(image.pngData());
  if (again.pixelWidth() != image.pixelWidth() || again.pixelHeight() != image.pixelHeight()) std::abort();
  if (image.isOpaque() && !again.isOpaque()) std::abort();
  // Decoded for a thumbnail, as the lists decode: enough pixels for the
  // box and no more than half again what it needs; every frame of an
  // animation no larger than the whole.
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const graphics::DrawnSize box{40, 30, size % 2 == 0};
  const graphics::Image small = graphics::Image::decode(bytes, 1, box);
  if (small) {
    const double across = 40.0 / image.pixelWidth(), down = 30.0 / image.pixelHeight();
    const double factor = std::min(1.0, box.cover ? std::max(across, down) : std::min(across, down));
    const double needed = std::ceil(image.pixelWidth() * factor) * std::ceil(image.pixelHeight() * factor);
    if (!small.covers(box) || double(small.pixelWidth()) * small.pixelHeight() > 1.5 * needed + 1) std::abort();
  }
  for (const graphics::Image& frame : graphics::Image::decodeFrames(bytes, 1, box)) {
    if (frame.pixelWidth() > image.pixelWidth() || frame.pixelHeight() > image.pixelHeight()) std::abort();
  }
  return 0;
}

}  // namespace fuzz
