#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzTargets.h"
#include "platform/media/MediaInput.h"
#include "platform/media/VideoFrameReader.h"

namespace fuzz {

namespace {
// The pictures of a phone's screen, as the full-screen player asks.
constexpr graphics::Size kScreenPixels{750, 1334};
// Enough pictures to pass a key picture and those that follow it; more
// would spend the run's time on a few inputs.
constexpr int kPictures = 8;
}  // namespace

int fuzzMovie(const std::uint8_t* data, std::size_t size) {
  auto bytes = std::make_shared<const std::string>(reinterpret_cast<const char*>(data), size);
  auto reader = media::VideoFrameReader::open(media::MediaInput::openBytes(bytes), kScreenPixels, true);
  if (!reader) return 0;
  for (int i = 0; i < kPictures; ++i) {
    const auto frame = reader->next();
    if (!frame) break;
    // However the track is turned, a picture fits the screen.
    if (frame->image.pixelWidth() > kScreenPixels.width || frame->image.pixelHeight() > kScreenPixels.height)
      std::abort();
  }
  return 0;
}

}  // namespace fuzz
