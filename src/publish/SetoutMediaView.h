#pragma once
#include <functional>
#include <memory>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/View.h"
#include "publish/SetoutMediaType.h"
#include "publish/SetoutMediaViewDelegate.h"

namespace ui {
class Button;
class GestureRecognizer;
class Label;
}  // namespace ui

// The compose screen's bar between the text fields and the attachment
// strip: the place row, the send button "发布" and the photo, video and
// voice buttons with their count badges. It decides nothing: taps go to the
// delegate with the type and the count the strip last announced, the send
// button runs the installed block.
class SetoutMediaView : public ui::View {
  struct Passkey {};

 public:
  using SendBlock = std::function<void()>;

  // Lays the bar out and starts observing the strip's counts, so it is made
  // shared from the start.
  static std::shared_ptr<SetoutMediaView> initWithFrame(const graphics::Rect& frame);
  SetoutMediaView(Passkey, const graphics::Rect& frame);
  ~SetoutMediaView() override;

  int imageCount() const { return imageCount_; }
  int videoCount() const { return videoCount_; }
  int audioCount() const { return audioCount_; }
  int currentMediaType() const { return currentMediaType_; }

  const std::shared_ptr<ui::Button>& imageBtn() const { return imageBtn_; }
  const std::shared_ptr<ui::Button>& videoBtn() const { return videoBtn_; }
  const std::shared_ptr<ui::Button>& audioBtn() const { return audioBtn_; }
  // The compose screen writes the place's name into it.
  const std::shared_ptr<ui::Label>& addressLbl() const { return addressLbl_; }
  // Each badge is made on first use, over its button as it is then.
  const std::shared_ptr<ui::Label>& imageCountLabel();
  const std::shared_ptr<ui::Label>& videoCountLabel();
  const std::shared_ptr<ui::Label>& audioCountLabel();
  const std::shared_ptr<ui::Button>& selectedBtn() const { return selectedBtn_; }

  const SendBlock& SendBtnClickBlock() const { return SendBtnClickBlock_; }
  void setSendBtnClickBlock(SendBlock block) { SendBtnClickBlock_ = std::move(block); }
  std::shared_ptr<SetoutMediaViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<SetoutMediaViewDelegate> delegate) { delegate_ = std::move(delegate); }

  // Taps.
  void addressClick(ui::GestureRecognizer& recognizer);
  void mediaBtnClick(ui::Button* sender);
  void imageBtnClickWithTheBtn(ui::Button& button);
  void showSetoutVideoWithTheBtn(ui::Button& button);
  void showSetoutAudioWithTheBtn(ui::Button& button);
  void sendBtnClick();

  // The strip's announcements.
  void imageCountChange(const foundation::Notification& notification);
  void videoCountChange(const foundation::Notification& notification);
  void audioCountChange(const foundation::Notification& notification);

 private:
  void setMainView();
  void addPlaceRow();
  std::shared_ptr<ui::Button> addMediaButton(const char* picture, SetoutMediaType type, double x, double y);
  void observeCounts();
  const std::shared_ptr<ui::Label>& badge(std::shared_ptr<ui::Label>& label, const ui::Button& button);
  // A type with files gets its button selected; the delegate hears of every tap.
  void mediaTapped(ui::Button& button, SetoutMediaType type, int count);
  static void showCount(int count, ui::Label& badge);

  int imageCount_ = 0;
  int videoCount_ = 0;
  int audioCount_ = 0;
  int currentMediaType_ = -1;
  std::shared_ptr<ui::Button> imageBtn_;
  std::shared_ptr<ui::Button> audioBtn_;
  std::shared_ptr<ui::Button> videoBtn_;
  std::shared_ptr<ui::Label> addressLbl_;
  std::shared_ptr<ui::Label> imageCountLabel_;
  std::shared_ptr<ui::Label> videoCountLabel_;
  std::shared_ptr<ui::Label> audioCountLabel_;
  std::shared_ptr<ui::Button> selectedBtn_;
  SendBlock SendBtnClickBlock_;
  std::weak_ptr<SetoutMediaViewDelegate> delegate_;
};
