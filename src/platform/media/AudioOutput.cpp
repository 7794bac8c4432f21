/*
 * Opens the sink that decoded audio is queued to. It is an SDL device when one opens, else a
 * silent output that counts queued frames down with a ClockFrames clock, so the timing behaves as
 * if they played. Callers see the same queue, queuedFrames and setPaused either way.
 */
#include "platform/media/AudioOutput.h"

#include <algorithm>

#include "platform/foundation/Settings.h"
#include "platform/media/ClockFrames.h"
#include "platform/media/SdlAudio.h"

namespace media {

namespace {

class SilentOutput : public AudioOutput {
 public:
  explicit SilentOutput(int rate) : clock_(rate) {}
  void queue(const std::int16_t*, std::size_t frames) override {
    update();
    queued_ += static_cast<std::int64_t>(frames);
  }
  std::size_t queuedFrames() override {
    update();
    return static_cast<std::size_t>(queued_);
  }
  void setPaused(bool paused) override {
    update();
    // update runs before the clock's state changes, so time that passed while running is counted
    // under the old state.
    clock_.setRunning(!paused);
  }
  bool audible() const override { return false; }

 private:
  // Plays what the clock has passed since the last look; a starved output
  // plays nothing, so frames queued later start when they come.
  void update() {
    const std::int64_t now = clock_.frames();
    // The played frames are capped at what was queued. For example, with 1000 queued and 1500
    // passed, queued_ becomes 0, and the extra 500 are not charged to frames queued later.
    queued_ -= std::min(queued_, now - seen_);
    seen_ = now;
  }
  ClockFrames clock_;
  std::int64_t queued_ = 0;
  std::int64_t seen_ = 0;
};

class DeviceOutput : public AudioOutput {
 public:
  // Each S16 sample takes 2 bytes, so a stereo frame is 4 bytes.
  DeviceOutput(SDL_AudioDeviceID device, int channels) : device_(device), frameBytes_(2 * channels) {}
  ~DeviceOutput() override { sdlAudio()->SDL_CloseAudioDevice(device_); }
  void queue(const std::int16_t* samples, std::size_t frames) override {
    sdlAudio()->SDL_QueueAudio(device_, samples, static_cast<Uint32>(frames * frameBytes_));
  }
  // SDL counts bytes; dividing by the frame size gives whole frames.
  std::size_t queuedFrames() override { return sdlAudio()->SDL_GetQueuedAudioSize(device_) / frameBytes_; }
  void setPaused(bool paused) override { sdlAudio()->SDL_PauseAudioDevice(device_, paused ? 1 : 0); }
  bool audible() const override { return true; }

 private:
  SDL_AudioDeviceID device_;
  std::size_t frameBytes_;
};

}  // namespace

std::unique_ptr<AudioOutput> AudioOutput::open(int rate, int channels) {
  // Setting LANXI_AUDIO_OUT=none skips the device. A device that fails to open also falls back to
  // silent output.
  if (foundation::setting("LANXI_AUDIO_OUT", "") != "none") {
    if (SDL_AudioDeviceID device = openSdlAudioDevice(rate, channels, false)) {
      return std::make_unique<DeviceOutput>(device, channels);
    }
  }
  return std::make_unique<SilentOutput>(rate);
}

}  // namespace media
