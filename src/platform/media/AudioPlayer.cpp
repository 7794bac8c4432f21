/*
 * Decodes a clip ahead into an AudioOutput and drives it from a repeating main-loop timer. The
 * factories return null when no decoder opens. prepareToPlay opens the output and queues the first
 * stretch, and play starts the timer. Each tick tops the queue up and reports a decode error once.
 * When decoding has ended and the queue is empty, the tick stops the player and tells the
 * delegate.
 */
#include "platform/media/AudioPlayer.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/foundation/FileUrl.h"

namespace media {

namespace {
// How far decoding runs ahead of the output, and how often it looks.
constexpr std::size_t kAheadFrames = 44100 / 4;
constexpr auto kTick = std::chrono::milliseconds(20);
}  // namespace

std::shared_ptr<AudioPlayer> AudioPlayer::withContentsOfUrl(const std::string& url) {
  auto path = foundation::pathOfFileUrl(url);
  return path ? make(MediaInput::openFile(*path)) : nullptr;
}

std::shared_ptr<AudioPlayer> AudioPlayer::withData(std::string bytes) {
  return make(MediaInput::openBytes(std::make_shared<const std::string>(std::move(bytes))));
}

std::shared_ptr<AudioPlayer> AudioPlayer::make(std::unique_ptr<MediaInput> input) {
  auto decoder = AudioDecoder::open(std::move(input), kRate, kChannels);
  if (!decoder) return nullptr;
  return std::shared_ptr<AudioPlayer>(new AudioPlayer(std::move(decoder)));
}

AudioPlayer::AudioPlayer(std::unique_ptr<AudioDecoder> decoder) : decoder_(std::move(decoder)) {}

AudioPlayer::~AudioPlayer() { foundation::RunLoop::main().cancelTimer(timer_); }

bool AudioPlayer::prepareToPlay() {
  if (stopped_) return false;
  if (!output_) {
    output_ = AudioOutput::open(kRate, kChannels);
    fill();
  }
  return true;
}

bool AudioPlayer::play() {
  // Already playing gives true; after stop, prepareToPlay fails, so play gives false.
  if (playing_ || !prepareToPlay()) return playing_;
  playing_ = true;
  output_->setPaused(false);
  std::weak_ptr<AudioPlayer> weak = weak_from_this();
  // The timer holds only a weak pointer, so it never keeps a dropped player alive; the destructor
  // cancels it.
  timer_ = foundation::RunLoop::main().addTimer(kTick, [weak] {
    if (auto self = weak.lock()) self->tick();
  }, true);
  return true;
}

void AudioPlayer::stop() {
  foundation::RunLoop::main().cancelTimer(timer_);
  timer_ = 0;
  playing_ = false;
  stopped_ = true;
  output_.reset();
}

void AudioPlayer::setVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioPlayer::fill() {
  std::vector<std::int16_t> chunk;
  while (!decoder_->ended() && output_->queuedFrames() < kAheadFrames) {
    chunk.resize(kAheadFrames * kChannels);
    const std::size_t frames = decoder_->read(chunk.data(), kAheadFrames);
    // Volume is applied as chunks are decoded, so a change is heard only after the stretch already
    // queued: at 0.5 a sample of 20000 becomes 10000.
    if (volume_ < 1) {
      for (auto& sample : chunk) sample = static_cast<std::int16_t>(sample * volume_);
    }
    output_->queue(chunk.data(), frames);
  }
}

void AudioPlayer::tick() {
  auto self = shared_from_this();  // a delegate may drop the player while told
  fill();
  if (!decoder_->error().empty() && !errorReported_) {
    errorReported_ = true;
    if (auto delegate = delegate_.lock()) delegate->audioPlayerDecodeErrorDidOccur(self, decoder_->error());
  }
  if (!playing_ || !decoder_->ended() || output_->queuedFrames() > 0) return;
  stop();
  if (auto delegate = delegate_.lock()) delegate->audioPlayerDidFinishPlaying(self, true);
}

}  // namespace media
