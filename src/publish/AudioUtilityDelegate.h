#pragma once
#include <memory>
#include <optional>
#include <string>

#include "widgets/ClipPlayerDelegate.h"

// The owner of an AudioUtility; every report is optional, the clip
// player's included.
class AudioUtilityDelegate : public ClipPlayerDelegate {
 public:
  // The recorder has finished a recording (after its stop).
  virtual void recordAudioFinish() {}
  // The conversion has ended: the file URL of the MP3, or nothing when it
  // failed (nothing is left of it then).
  virtual void convertMp3FinishWithMp3URL(const std::optional<std::string>& /*mp3Url*/) {}
};
