#pragma once
#include <memory>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/media/AudioDecoder.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/AudioPlayerDelegate.h"

namespace media {

// Plays one clip, from a local file or from its encoded bytes, through an
// AudioOutput; decoding keeps a short stretch queued ahead on the main loop.
// Main thread only.
class AudioPlayer : public std::enable_shared_from_this<AudioPlayer> {
 public:
  // Null for anything but a "file://" URL of a file with an audio track.
  static std::shared_ptr<AudioPlayer> withContentsOfUrl(const std::string& url);
  // Null for empty bytes or bytes holding no audio.
  static std::shared_ptr<AudioPlayer> withData(std::string bytes);
  ~AudioPlayer();
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;

  // Opens the output and queues the first stretch.
  bool prepareToPlay();
  bool play();
  // Ends playback for good: the output closes and no report follows.
  void stop();
  bool isPlaying() const { return playing_; }
  // 0 (silent) to 1 (as recorded).
  void setVolume(float volume);
  float volume() const { return volume_; }
  void setDelegate(std::weak_ptr<AudioPlayerDelegate> delegate) { delegate_ = std::move(delegate); }

 private:
  static constexpr int kRate = 44100;
  static constexpr int kChannels = 2;
  explicit AudioPlayer(std::unique_ptr<AudioDecoder> decoder);
  static std::shared_ptr<AudioPlayer> make(std::unique_ptr<MediaInput> input);
  void fill();
  void tick();

  std::unique_ptr<AudioDecoder> decoder_;
  std::unique_ptr<AudioOutput> output_;
  std::weak_ptr<AudioPlayerDelegate> delegate_;
  foundation::TimerId timer_ = 0;
  float volume_ = 1;
  bool playing_ = false;
  bool stopped_ = false;
  bool errorReported_ = false;
};

}  // namespace media
