/*
 * Builds the compose toolbar and keeps its badges in step with the strip's counts. initWithFrame
 * makes the view shared, lays out the place row, separator, send button and the three media
 * buttons, then subscribes to the three count notifications. Each notification stores its count
 * and shows or hides that type's badge. A button tap hands the stored count to the delegate, and
 * selects the button only when that count is at least 1.
 */
#include "publish/SetoutMediaView.h"

#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "publish/SetoutUploadNotifications.h"
#include "widgets/ColorExtend.h"
#include "widgets/ScreenSize.h"

namespace {

constexpr double kMargin = 20;
constexpr double kRowHeight = 15;
constexpr double kBadgeSize = 12;

}  // namespace

std::shared_ptr<SetoutMediaView> SetoutMediaView::initWithFrame(const graphics::Rect& frame) {
  // setMainView and observeCounts both call shared_from_this, which needs an owning shared
  // pointer, so they run here and not in the constructor. setMainView goes first because each
  // count handler places its badge over a button that setMainView makes.
  auto bar = std::make_shared<SetoutMediaView>(Passkey{}, frame);
  bar->setMainView();
  bar->observeCounts();
  return bar;
}

SetoutMediaView::SetoutMediaView(Passkey, const graphics::Rect& frame) : ui::View(frame) {}

// The handlers already do nothing once the bar is gone, since they hold it only weakly; this ends
// the observations themselves.
SetoutMediaView::~SetoutMediaView() { foundation::NotificationCenter::defaultCenter().removeObserver(this); }

void SetoutMediaView::setMainView() {
  const double S = screenWidth();
  addPlaceRow();

  auto separator = std::make_shared<ui::View>(graphics::Rect{0, 30, S, 0.5});
  separator->setBackgroundColor(getColor("cccccc"));
  addSubview(separator);

  auto self = std::static_pointer_cast<SetoutMediaView>(shared_from_this());
  // The send button's position comes from the screen width, not the bar's frame: on a screen 375
  // wide it spans x 278 to 360, 15 points from the right edge.
  auto send = std::make_shared<ui::Button>(graphics::Rect{S - 15 - 82, 45, 82, 36});
  send->setBackgroundColor(getColor("2791dc"));
  send->setTitle("发布", ui::ControlState::Normal);
  send->setTitleColor(graphics::Color::white(), ui::ControlState::Normal);
  send->layer().setCornerRadius(5);
  send->setClipsToBounds(true);
  send->addTarget(self, &SetoutMediaView::sendBtnClick, ui::ControlEvent::TouchUpInside);
  addSubview(send);

  // The three buttons share one line, centred below the place row by the
  // photo button's picture.
  const double rowBottom = 10 + kRowHeight;
  const double h = graphics::Image::named("image_btn_normal").size().height;
  // Example: a bar 95 high with buttons 40 high gives y = 25 + (95 - 25 - 40) / 2 = 40.
  const double y = rowBottom + (frame().height() - rowBottom - h) / 2;
  imageBtn_ = addMediaButton("image_btn", SetoutMediaType::photo, kMargin, y);
  // Each button starts kMargin after the previous one ends, so they must be made in this order;
  // with pictures 30 wide they sit at x 20, 70 and 120.
  videoBtn_ = addMediaButton("video_btn", SetoutMediaType::video, imageBtn_->frame().maxX() + kMargin, y);
  audioBtn_ = addMediaButton("audio_btn", SetoutMediaType::voice, videoBtn_->frame().maxX() + kMargin, y);

  // Added last, so the badges lie over the buttons.
  addSubview(imageCountLabel());
  addSubview(videoCountLabel());
  addSubview(audioCountLabel());
}

void SetoutMediaView::addPlaceRow() {
  // The row runs from y 10 to 25, the rowBottom below which setMainView centres the buttons, and a
  // tap anywhere on it reports the place.
  auto row = std::make_shared<ui::View>(graphics::Rect{kMargin, 10, frame().width() - 2 * kMargin, kRowHeight});
  row->setBackgroundColor(graphics::Color::clear());
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  tap->addTarget(std::static_pointer_cast<SetoutMediaView>(shared_from_this()), &SetoutMediaView::addressClick);
  row->addGestureRecognizer(tap);

  const graphics::Image pin = graphics::Image::named("address_icon_blue");
  const graphics::Size size = pin.size();
  // The pin is centred in the 15-point row; a pin taller than that gets a negative top and
  // overhangs the row.
  const double top = (kRowHeight - size.height) / 2;
  auto icon = std::make_shared<ui::ImageView>(graphics::Rect{0, top, size.width, size.height});
  icon->setImage(pin);
  row->addSubview(icon);

  const double iconRight = icon->frame().maxX();
  addressLbl_ = std::make_shared<ui::Label>(
      graphics::Rect{iconRight + 12, top, row->frame().width() - (iconRight + 2), size.height});
  addressLbl_->setBackgroundColor(graphics::Color::clear());
  addressLbl_->setTextColor(getColor("34adff"));
  addressLbl_->setFont(graphics::Font::systemFont(12));
  row->addSubview(addressLbl_);
  addSubview(row);
}

std::shared_ptr<ui::Button> SetoutMediaView::addMediaButton(const char* picture, SetoutMediaType type, double x,
                                                            double y) {
  const std::string name = picture;
  const graphics::Image normal = graphics::Image::named(name + "_normal");
  const graphics::Size size = normal.size();
  // The button takes the size of its normal picture. Its tag is the type's number, which
  // mediaBtnClick switches on to tell the three buttons apart.
  auto button = std::make_shared<ui::Button>(graphics::Rect{x, y, size.width, size.height});
  button->setBackgroundImage(normal, ui::ControlState::Normal);
  button->setBackgroundImage(graphics::Image::named(name + "_selected"), ui::ControlState::Selected);
  button->setTag(static_cast<int>(type));
  button->addTarget(std::static_pointer_cast<SetoutMediaView>(shared_from_this()), &SetoutMediaView::mediaBtnClick,
                    ui::ControlEvent::TouchUpInside);
  addSubview(button);
  return button;
}

void SetoutMediaView::observeCounts() {
  auto& center = foundation::NotificationCenter::defaultCenter();
  std::weak_ptr<SetoutMediaView> weak = std::static_pointer_cast<SetoutMediaView>(shared_from_this());
  using Handler = void (SetoutMediaView::*)(const foundation::Notification&);
  const std::pair<const char*, Handler> observations[] = {
      {kSetoutUploadImageCountChange, &SetoutMediaView::imageCountChange},
      {kSetoutUploadVideoCountChange, &SetoutMediaView::videoCountChange},
      {kSetoutUploadAudioCountChange, &SetoutMediaView::audioCountChange},
  };
  for (const auto& [name, handler] : observations)
    center.addObserver(weak, name, [weak, handler = handler](const foundation::Notification& n) {
      if (auto self = weak.lock()) (self.get()->*handler)(n);
    });
}

const std::shared_ptr<ui::Label>& SetoutMediaView::badge(std::shared_ptr<ui::Label>& label, const ui::Button& button) {
  if (label) return label;
  const graphics::Rect b = button.frame();
  // A 12-point square over the button's bottom-left corner: a 30 by 30 button at (20, 40) gets a
  // badge at (16, 62), hidden until a count of 1 or more arrives.
  label = std::make_shared<ui::Label>(graphics::Rect{b.minX() - 4, b.maxY() - 8, kBadgeSize, kBadgeSize});
  label->setBackgroundColor(getColor("34adff"));
  label->setTextColor(graphics::Color::white());
  label->setTextAlignment(graphics::TextAlignment::Center);
  label->setFont(graphics::Font::systemFont(10));
  label->setHidden(true);
  return label;
}

// Each of these dereferences its button, so none may be called before setMainView has made the
// buttons.
const std::shared_ptr<ui::Label>& SetoutMediaView::imageCountLabel() { return badge(imageCountLabel_, *imageBtn_); }
const std::shared_ptr<ui::Label>& SetoutMediaView::videoCountLabel() { return badge(videoCountLabel_, *videoBtn_); }
const std::shared_ptr<ui::Label>& SetoutMediaView::audioCountLabel() { return badge(audioCountLabel_, *audioBtn_); }

void SetoutMediaView::addressClick(ui::GestureRecognizer&) {
  if (auto d = delegate_.lock()) d->didSelectedSetoutMediaWithType(SetoutMediaType::place, 0);
}

void SetoutMediaView::mediaBtnClick(ui::Button* sender) {
  // A null sender, or a tag other than the three media types, does nothing.
  if (!sender) return;
  switch (sender->tag()) {
    case static_cast<int>(SetoutMediaType::photo): imageBtnClickWithTheBtn(*sender); break;
    case static_cast<int>(SetoutMediaType::video): showSetoutVideoWithTheBtn(*sender); break;
    case static_cast<int>(SetoutMediaType::voice): showSetoutAudioWithTheBtn(*sender); break;
    default: break;
  }
}

void SetoutMediaView::imageBtnClickWithTheBtn(ui::Button& button) {
  mediaTapped(button, SetoutMediaType::photo, imageCount_);
}

void SetoutMediaView::showSetoutVideoWithTheBtn(ui::Button& button) {
  mediaTapped(button, SetoutMediaType::video, videoCount_);
}

void SetoutMediaView::showSetoutAudioWithTheBtn(ui::Button& button) {
  mediaTapped(button, SetoutMediaType::voice, audioCount_);
}

void SetoutMediaView::mediaTapped(ui::Button& button, SetoutMediaType type, int count) {
  // An empty type leaves the selection as it was: with no videos, a video tap still reaches the
  // delegate with 0, and a selected photo button stays selected.
  if (count >= 1) {
    if (selectedBtn_) selectedBtn_->setSelected(false);
    button.setSelected(true);
    // Kept so the next tap on a type with files can unselect it.
    selectedBtn_ = std::static_pointer_cast<ui::Button>(button.shared_from_this());
  }
  if (auto d = delegate_.lock()) d->didSelectedSetoutMediaWithType(type, count);
}

void SetoutMediaView::sendBtnClick() {
  if (SendBtnClickBlock_) SendBtnClickBlock_();
}

void SetoutMediaView::showCount(int count, ui::Label& badge) {
  // A badge that goes keeps its old text.
  if (count >= 1) badge.setText(std::to_string(count));
  // A count of 3 shows "3"; 0 or less hides the badge.
  badge.setHidden(count < 1);
}

void SetoutMediaView::imageCountChange(const foundation::Notification& notification) {
  // A notification whose object is not an int reads as 0 and hides the badge; the stored count is
  // what the next tap on this type reports.
  imageCount_ = setoutUploadCount(notification);
  showCount(imageCount_, *imageCountLabel());
}

void SetoutMediaView::videoCountChange(const foundation::Notification& notification) {
  videoCount_ = setoutUploadCount(notification);
  showCount(videoCount_, *videoCountLabel());
}

void SetoutMediaView::audioCountChange(const foundation::Notification& notification) {
  audioCount_ = setoutUploadCount(notification);
  showCount(audioCount_, *audioCountLabel());
}
