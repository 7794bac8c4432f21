#pragma once
#include <memory>
#include <optional>
#include <string>

namespace media {
class AudioPlayer;
}

// The owner of an AudioUtility; every report is optional.
class AudioUtilityDelegate {
 public:
  virtual ~AudioUtilityDelegate() = default;
  // The recorder has finished a recording (after its stop).
  virtual void recordAudioFinish() {}
  // The conversion has ended: the file URL of the MP3, or nothing when it
  // failed (nothing is left of it then).
  virtual void convertMp3FinishWithMp3URL(const std::optional<std::string>& /*mp3Url*/) {}
  // Playback has ended, at the clip's end or by a stop request.
  virtual void audioPlayerStopWithPlayer(const std::shared_ptr<media::AudioPlayer>& /*player*/) {}
};
