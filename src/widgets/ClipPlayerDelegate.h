#pragma once
#include <memory>

namespace media {
class AudioPlayer;
}

// The owner of a ClipPlayer.
class ClipPlayerDelegate {
 public:
  virtual ~ClipPlayerDelegate() = default;
  // Playback has ended, at the clip's end or by a stop request.
  virtual void audioPlayerStopWithPlayer(const std::shared_ptr<media::AudioPlayer>& /*player*/) {}
};
