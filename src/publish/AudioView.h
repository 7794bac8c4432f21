#pragma once
#include <memory>

#include "platform/media/Asset.h"
#include "platform/ui/View.h"
#include "publish/AudioUtilityDelegate.h"
#include "publish/AudioViewDelegate.h"

namespace ui {
class Button;
class GestureRecognizer;
class ImageView;
class Label;
}  // namespace ui
class AudioUtility;

// The voice chip: the clip's whole seconds, a speaker that moves while the
// clip plays, a delete button. A tap plays the clip or stops it, through
// the chip's own audio utility; deleting is the delegate's.
class AudioView : public ui::View, public AudioUtilityDelegate {
  struct Passkey {};

 public:
  struct Layout {
    graphics::Rect audioIcon;
    graphics::Rect durationLabel;
    graphics::Rect deleteButton;
  };
  // Where the parts go in a chip of this size.
  static Layout layoutFor(graphics::Size size);

  // The gesture, the button and the audio utility report to the chip, so it
  // is made shared.
  static std::shared_ptr<AudioView> initWithFrame(const graphics::Rect& frame);
  AudioView(Passkey, const graphics::Rect& frame);
  ~AudioView() override;

  // Also writes the clip's length; no clip counts 0 seconds.
  void setAudioAVURLAsset(std::shared_ptr<media::Asset> asset);
  const std::shared_ptr<media::Asset>& audioAVURLAsset() const { return audioAVURLAsset_; }

  const graphics::Rect& theFrame() const { return theFrame_; }
  std::shared_ptr<AudioViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<AudioViewDelegate> delegate) { delegate_ = std::move(delegate); }
  const std::shared_ptr<ui::ImageView>& audioIconView() const { return audioIconView_; }
  const std::shared_ptr<ui::Label>& audioDurationLabel() const { return audioDurationLabel_; }
  const std::shared_ptr<ui::Button>& deleteBtn() const { return deleteBtn_; }
  const std::shared_ptr<AudioUtility>& audioUtility() const { return audioUtility_; }

  void viewTap(ui::GestureRecognizer& recognizer);
  void deleteImage(ui::Button* sender);
  void audioPlayerStopWithPlayer(const std::shared_ptr<media::AudioPlayer>& player) override;

 private:
  void initView();
  void initTapGestureRecognizer();
  bool isPlayerPlaying() const;

  graphics::Rect theFrame_;
  std::weak_ptr<AudioViewDelegate> delegate_;
  std::shared_ptr<media::Asset> audioAVURLAsset_;
  std::shared_ptr<ui::ImageView> audioIconView_;
  std::shared_ptr<ui::Label> audioDurationLabel_;
  std::shared_ptr<ui::Button> deleteBtn_;
  std::shared_ptr<AudioUtility> audioUtility_;
};
