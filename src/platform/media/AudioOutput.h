#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

namespace media {

// Where decoded sound goes: interleaved signed 16-bit frames, queued ahead
// and played in order. The SDL2 audio device when there is one; otherwise
// (no device, or LANXI_AUDIO_OUT=none) a silent output that plays at the
// app's clock, so a manual clock reaches a clip's end exactly.
class AudioOutput {
 public:
  static std::unique_ptr<AudioOutput> open(int rate, int channels);
  virtual ~AudioOutput() = default;

  virtual void queue(const std::int16_t* samples, std::size_t frames) = 0;
  // Frames queued and not yet played.
  virtual std::size_t queuedFrames() = 0;
  virtual void setPaused(bool paused) = 0;
  // Whether sound reaches a device (false for the silent output).
  virtual bool audible() const = 0;
};

}  // namespace media
