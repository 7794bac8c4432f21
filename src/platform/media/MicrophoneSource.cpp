/*
 * Picks the sound a recorder takes in: a feed file decoded to the asked rate and channel count, or
 * an SDL capture device. The feed path comes from setFeed once a call has set one, else from the
 * LANXI_MIC_FEED setting, and an empty path picks the device. Both sources append interleaved
 * 16-bit samples to the caller's vector.
 */
#include "platform/media/MicrophoneSource.h"

#include "platform/foundation/Settings.h"
#include "platform/media/AudioDecoder.h"
#include "platform/media/SdlAudio.h"

namespace media {

namespace {

// A function-local static, made on first use; it stays nullopt until setFeed gives a path.
std::optional<std::string>& feedSetByCall() {
  static std::optional<std::string> feed;
  return feed;
}

class FeedSource : public MicrophoneSource {
 public:
  FeedSource(std::unique_ptr<AudioDecoder> decoder, int channels) : decoder_(std::move(decoder)), channels_(channels) {}
  bool read(std::vector<std::int16_t>& out, std::int64_t framesDue) override {
    if (framesDue <= 0) return true;
    const std::size_t start = out.size();
    const auto frames = static_cast<std::size_t>(framesDue);
    // For example, framesDue 441 with 2 channels grows `out` by 882 zeroed samples, and the
    // decoder overwrites as many as it has.
    out.resize(start + frames * static_cast<std::size_t>(channels_), 0);
    decoder_->read(out.data() + start, frames);  // the rest stays silence
    return true;
  }
  void setPaused(bool) override {}

 private:
  std::unique_ptr<AudioDecoder> decoder_;
  int channels_;
};

class CaptureSource : public MicrophoneSource {
 public:
  CaptureSource(SDL_AudioDeviceID device, int channels) : device_(device), channels_(channels) {}
  ~CaptureSource() override { sdlAudio()->SDL_CloseAudioDevice(device_); }
  bool read(std::vector<std::int16_t>& out, std::int64_t) override {
    const Uint32 bytes = sdlAudio()->SDL_GetQueuedAudioSize(device_);
    const std::size_t frameBytes = 2 * static_cast<std::size_t>(channels_);
    // Whole frames only: 10 queued bytes in stereo give frameBytes 4 and 4 samples (8 bytes),
    // leaving 2 bytes queued for the next read.
    const std::size_t samples = bytes / frameBytes * static_cast<std::size_t>(channels_);
    const std::size_t start = out.size();
    out.resize(start + samples);
    const Uint32 got = sdlAudio()->SDL_DequeueAudio(device_, out.data() + start, static_cast<Uint32>(samples * 2));
    // Trims to what was really dequeued, rounded down to whole frames.
    out.resize(start + got / frameBytes * static_cast<std::size_t>(channels_));
    // A stopped device is reported as a lost source.
    return sdlAudio()->SDL_GetAudioDeviceStatus(device_) != SDL_AUDIO_STOPPED;
  }
  void setPaused(bool paused) override { sdlAudio()->SDL_PauseAudioDevice(device_, paused ? 1 : 0); }

 private:
  SDL_AudioDeviceID device_;
  int channels_;
};

}  // namespace

void MicrophoneSource::setFeed(std::optional<std::string> path) { feedSetByCall() = std::move(path); }

std::unique_ptr<MicrophoneSource> MicrophoneSource::open(int rate, int channels) {
  // A path set by call, even an empty one, wins over the setting; empty means the microphone.
  std::string feed = feedSetByCall().value_or(foundation::setting("LANXI_MIC_FEED", ""));
  if (feed.empty()) {
    SDL_AudioDeviceID device = openSdlAudioDevice(rate, channels, true);
    return device ? std::make_unique<CaptureSource>(device, channels) : nullptr;
  }
  auto decoder = AudioDecoder::open(MediaInput::openFile(feed), rate, channels);
  if (!decoder) return nullptr;
  return std::make_unique<FeedSource>(std::move(decoder), channels);
}

}  // namespace media
