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
  return 0;
}

}  // namespace fuzz
