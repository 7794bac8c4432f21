#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/media/AudioPlayer.h"
#include "widgets/ClipPlayerDelegate.h"

// Plays a voice clip from a file or from its bytes, toggling between play
// and stop: the tip page's clips and the compose screen's own recording.
// Main thread only; make it with std::make_shared, since the player reports
// to it.
class ClipPlayer : public std::enable_shared_from_this<ClipPlayer>, public media::AudioPlayerDelegate {
 public:
  // Sets up the audio session for playing and recording, to the speaker.
  ClipPlayer();
  static void setAudioSession();

  // Play-or-stop toggle: a playing clip is stopped (and reported), whatever
  // the request names; otherwise the clip plays from its start.
  void playFile(const std::string& fileUrl);
  void playBytes(std::string data);

  const std::shared_ptr<media::AudioPlayer>& avPlay() const { return avPlay_; }
  void setDelegate(std::weak_ptr<ClipPlayerDelegate> delegate) { delegate_ = std::move(delegate); }

  void audioPlayerDidFinishPlaying(const std::shared_ptr<media::AudioPlayer>& player, bool successfully) override;
  void audioPlayerDecodeErrorDidOccur(const std::shared_ptr<media::AudioPlayer>& player,
                                      const std::string& error) override;

 private:
  void toggle(const std::function<std::shared_ptr<media::AudioPlayer>()>& makePlayer);

  std::shared_ptr<media::AudioPlayer> avPlay_;
  std::weak_ptr<ClipPlayerDelegate> delegate_;
};
