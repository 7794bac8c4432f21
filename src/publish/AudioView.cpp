/*
 * Builds the voice chip in initWithFrame: its child views, a tap gesture, and an audio utility of
 * its own that has the chip as its delegate. A tap starts the speaker animation and toggles
 * playback. The animation stops at once if nothing plays, or later when the player reports its
 * stop. The delete button hands its tag to the chip's delegate.
 */
#include "publish/AudioView.h"

#include <climits>
#include <cstdio>

#include "platform/foundation/Log.h"
#include "platform/media/AudioPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "publish/AudioUtility.h"
#include "publish/VideoThumbnailView.h"

namespace {

constexpr double kIconSide = 18;

// Whole seconds, cut toward zero, as "12'".
std::string lengthText(const media::Asset* clip) {
  const double seconds = clip ? clip->duration() : 0;
  // Negative, NaN and too-large lengths all fail the comparison and count as 0. 12.9 seconds gives
  // 12, written "12'".
  const int whole = seconds > 0 && seconds < INT_MAX ? static_cast<int>(seconds) : 0;
  char text[16];
  std::snprintf(text, sizeof text, "%d'", whole);
  return text;
}

}  // namespace

AudioView::Layout AudioView::layoutFor(graphics::Size size) {
  // 70 points from the left, centered vertically: a chip 44 high puts the icon at y 13.
  const graphics::Rect icon{70, (size.height - kIconSide) / 2, kIconSide, kIconSide};
  // The label is 65 wide from x 0, ending 5 points short of the icon, at the icon's y and height.
  return {icon, {0, icon.minY(), 65, kIconSide}, cornerDeleteButtonFrame(size)};
}

std::shared_ptr<AudioView> AudioView::initWithFrame(const graphics::Rect& frame) {
  // Passkey is private, so only this factory can construct a chip. initView and
  // initTapGestureRecognizer call shared_from_this, so they must run after make_shared.
  auto view = std::make_shared<AudioView>(Passkey{}, frame);
  view->initView();
  view->initTapGestureRecognizer();
  view->audioUtility_ = std::make_shared<AudioUtility>();
  // The utility holds the chip only as a weak delegate, so the chip owning the utility makes no
  // cycle.
  view->audioUtility_->setDelegate(view);
  return view;
}

AudioView::AudioView(Passkey, const graphics::Rect& frame) : ui::View(frame), theFrame_(frame) {}

// Playback, if any, ends with the utility's player.
AudioView::~AudioView() = default;

void AudioView::initView() {
  const Layout layout = layoutFor(theFrame_.size);
  setBackgroundImage(graphics::Image::named("recordBG"));

  audioIconView_ = std::make_shared<ui::ImageView>(layout.audioIcon);
  audioIconView_->setImage(graphics::Image::named("playRecord"));
  audioIconView_->setAnimationImages({graphics::Image::named("speaker_animate_1"),
                                      graphics::Image::named("speaker_animate_2"),
                                      graphics::Image::named("speaker_animate_3")});
  audioIconView_->setAnimationDuration(1.0);
  audioIconView_->setAnimationRepeatCount(0);
  addSubview(audioIconView_);

  audioDurationLabel_ = std::make_shared<ui::Label>(layout.durationLabel);
  audioDurationLabel_->setBackgroundColor(graphics::Color::clear());
  audioDurationLabel_->setTextAlignment(graphics::TextAlignment::Right);
  audioDurationLabel_->setFont(graphics::Font::systemFont(12));
  audioDurationLabel_->setTextColor(graphics::Color::black());
  addSubview(audioDurationLabel_);

  deleteBtn_ = std::make_shared<ui::Button>(layout.deleteButton);
  deleteBtn_->setBackgroundImage(graphics::Image::named("delete_icon"), ui::ControlState::Normal);
  deleteBtn_->addTarget(std::static_pointer_cast<AudioView>(shared_from_this()), &AudioView::deleteImage,
                        ui::ControlEvent::TouchUpInside);
  addSubview(deleteBtn_);
}

void AudioView::initTapGestureRecognizer() {
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  tap->addTarget(std::static_pointer_cast<AudioView>(shared_from_this()), &AudioView::viewTap);
  addGestureRecognizer(tap);
}

void AudioView::setAudioAVURLAsset(std::shared_ptr<media::Asset> asset) {
  audioAVURLAsset_ = std::move(asset);
  audioDurationLabel_->setText(lengthText(audioAVURLAsset_.get()));
}

bool AudioView::isPlayerPlaying() const {
  // The player may not exist before anything has played.
  const auto& player = audioUtility_->avPlay();
  return player && player->isPlaying();
}

void AudioView::viewTap(ui::GestureRecognizer&) {
  // The animation starts before the toggle, so a clip that does start playing is already animated.
  // Without a clip, the URL passed is empty.
  audioIconView_->startAnimating();
  // A playing clip is stopped, and its stop report stills the speaker.
  audioUtility_->playAudioWithURL(audioAVURLAsset_ ? audioAVURLAsset_->url() : std::string());
  // A clip that cannot be played starts nothing and reports nothing.
  if (!isPlayerPlaying()) audioIconView_->stopAnimating();
}

void AudioView::deleteImage(ui::Button*) {
  // The button's tag is passed as the index of the clip to delete.
  if (auto d = delegate_.lock()) d->deleteAudioWithIndex(deleteBtn_->tag());
}

void AudioView::audioPlayerStopWithPlayer(const std::shared_ptr<media::AudioPlayer>&) {
  foundation::log("播放停止，停止音频动画");
  // Reached through the utility, which passes on its player's reports.
  audioIconView_->stopAnimating();
}
