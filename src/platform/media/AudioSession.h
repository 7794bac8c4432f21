#pragma once
#include <string>

namespace media {

// The process's audio session. A desktop has no other apps to duck or
// routes to pick, so it keeps what it was asked (tests read it back) and
// every request succeeds.
class AudioSession {
 public:
  static constexpr const char* kCategoryPlayAndRecord = "AVAudioSessionCategoryPlayAndRecord";
  static constexpr int kSetActiveNotifyOthersOnDeactivation = 1;
  static constexpr int kCategoryOptionDefaultToSpeaker = 8;

  static AudioSession& sharedInstance();

  bool setActive(bool active, int options = 0);
  bool setCategory(const std::string& category, int options = 0);

  bool isActive() const { return active_; }
  const std::string& category() const { return category_; }
  int categoryOptions() const { return categoryOptions_; }

 private:
  AudioSession() = default;
  bool active_ = false;
  std::string category_;
  int categoryOptions_ = 0;
};

}  // namespace media
