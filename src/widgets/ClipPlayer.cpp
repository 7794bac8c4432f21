/*
 * Plays one voice clip at a time through a single held player. Each play request either stops the
 * clip under way and tells the delegate, or builds a new player from a file or bytes and starts it
 * at full volume. The player reports back here, and its finish is passed to the delegate the same
 * way. The constructor first reactivates the shared session for playing and recording with
 * default-to-speaker output.
 */
#include "widgets/ClipPlayer.h"

#include "platform/foundation/Log.h"
#include "platform/media/AudioSession.h"

ClipPlayer::ClipPlayer() { setAudioSession(); }

void ClipPlayer::setAudioSession() {
  auto& session = media::AudioSession::sharedInstance();
  session.setActive(false, media::AudioSession::kSetActiveNotifyOthersOnDeactivation);
  session.setCategory(media::AudioSession::kCategoryPlayAndRecord);
  session.setCategory(media::AudioSession::kCategoryPlayAndRecord, media::AudioSession::kCategoryOptionDefaultToSpeaker);
  session.setActive(true);
}

void ClipPlayer::playFile(const std::string& fileUrl) {
  toggle([&] { return media::AudioPlayer::withContentsOfUrl(fileUrl); });
}

void ClipPlayer::playBytes(std::string data) {
  toggle([&] { return media::AudioPlayer::withData(std::move(data)); });
}

void ClipPlayer::toggle(const std::function<std::shared_ptr<media::AudioPlayer>()>& makePlayer) {
  if (avPlay_ && avPlay_->isPlaying()) {
    auto player = avPlay_;
    player->stop();
    if (auto delegate = delegate_.lock()) delegate->audioPlayerStopWithPlayer(player);
    return;
  }
  avPlay_ = makePlayer();
  // A clip that cannot be opened leaves nothing playing and sends no report.
  if (!avPlay_) return;
  avPlay_->prepareToPlay();
  avPlay_->setVolume(1.0f);
  // A weak reference lets the player report here without keeping this object alive.
  avPlay_->setDelegate(weak_from_this());
  avPlay_->play();
}

void ClipPlayer::audioPlayerDidFinishPlaying(const std::shared_ptr<media::AudioPlayer>& player, bool) {
  foundation::log("播放完成");
  if (auto delegate = delegate_.lock()) delegate->audioPlayerStopWithPlayer(player);
}

void ClipPlayer::audioPlayerDecodeErrorDidOccur(const std::shared_ptr<media::AudioPlayer>&, const std::string& error) {
  foundation::log("播放出错     " + error);
}
