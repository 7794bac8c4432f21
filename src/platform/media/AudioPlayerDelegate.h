#pragma once
#include <memory>
#include <string>

namespace media {

class AudioPlayer;

// What an audio player's owner hears, on the main loop.
class AudioPlayerDelegate {
 public:
  virtual ~AudioPlayerDelegate() = default;
  // The clip has played to its end.
  virtual void audioPlayerDidFinishPlaying(const std::shared_ptr<AudioPlayer>& /*player*/, bool /*successfully*/) {}
  virtual void audioPlayerDecodeErrorDidOccur(const std::shared_ptr<AudioPlayer>& /*player*/,
                                              const std::string& /*error*/) {}
};

}  // namespace media
