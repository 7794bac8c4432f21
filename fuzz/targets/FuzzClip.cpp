/*
 * Feeds downloaded clip bytes to the length reader and to the sound decoder at 8000 Hz mono,
 * decoding up to kFramesDecoded frames in 1024-frame reads.
 */
#include <memory>
#include <vector>

#include "FuzzTargets.h"
#include "platform/media/AudioDecoder.h"
#include "platform/media/MediaDuration.h"
#include "platform/media/MediaInput.h"

namespace fuzz {

namespace {
// Enough decoded sound to pass through several packets of any clip.
constexpr std::size_t kFramesDecoded = 8000 * 4;
}  // namespace

int fuzzClip(const std::uint8_t* data, std::size_t size) {
  auto bytes = std::make_shared<const std::string>(reinterpret_cast<const char*>(data), size);
  // Written as !(>= 0) so a NaN length aborts, as well as a negative one.
  if (auto seconds = media::durationOfBytes(bytes); seconds && !(*seconds >= 0)) std::abort();
  if (auto decoder = media::AudioDecoder::open(media::MediaInput::openBytes(bytes), 8000, 1)) {
    std::vector<std::int16_t> out(1024);
    for (std::size_t read = 0; read < kFramesDecoded && !decoder->ended();) {
      const std::size_t n = decoder->read(out.data(), out.size());
      if (n > out.size()) std::abort();
      // A zero read without the end flag would otherwise loop forever.
      if (n == 0) break;
      read += n;
    }
  }
  return 0;
}

}  // namespace fuzz
