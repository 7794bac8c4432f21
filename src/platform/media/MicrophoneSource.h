#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace media {

// The sound a recorder takes in: the microphone (SDL2 capture), or a file
// fed in its place, named by LANXI_MIC_FEED or by setFeed. A feed is
// delivered as the app's clock runs, so a span of the clock records exactly
// that span; after the feed's end it gives silence.
class MicrophoneSource {
 public:
  // The feed that replaces the microphone from now on (nothing: back to
  // LANXI_MIC_FEED, or the microphone). Main thread.
  static void setFeed(std::optional<std::string> path);
  // Null when there is no source: no capture device, or a feed that holds
  // no audio.
  static std::unique_ptr<MicrophoneSource> open(int rate, int channels);
  virtual ~MicrophoneSource() = default;

  // Appends what was captured since the last read; `framesDue` is how many
  // frames the clock says have passed since then. False when the source is
  // lost (a device unplugged).
  virtual bool read(std::vector<std::int16_t>& out, std::int64_t framesDue) = 0;
  virtual void setPaused(bool paused) = 0;
};

}  // namespace media
