/*
 * Builds the detail screens' share panel and slides it in and out. create constructs the view and
 * only then adds the buttons, because each button targets the panel through shared_from_this,
 * which needs an owning shared_ptr. showInView and hide animate between fromFrame, shownFrame and
 * awayFrame, and show or hide the screen's dim overlay with the panel. The moves_ counter lets a
 * slide-away's completion tell whether a later move overtook it. Every button calls btnPressed,
 * which closes the panel and hands share tags to onShare_.
 */
#include "shell/ShareSheetView.h"

#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/kits/MurmelApi.h"
#include "platform/kits/VexoApi.h"
#include "platform/ui/BarGeometry.h"
#include "platform/ui/Button.h"
#include "platform/ui/LocalizedString.h"
#include "shell/ShareButtonTag.h"
#include "widgets/ColorExtend.h"
#include "widgets/ImgButton.h"
#include "widgets/ScreenSize.h"

namespace {

// The panel sits above the navigation bar's and the status bar's share of
// the screen's height.
constexpr double kFirstRowY = 25;
// The rows are 70 points apart and the buttons 60 tall, leaving a 10-point gap between them.
constexpr double kSecondRowY = 95;

}  // namespace

std::shared_ptr<ShareSheetView> ShareSheetView::create(std::weak_ptr<ui::View> dimOverlay, ShareAction onShare,
                                                       Look look) {
  // new is used because the constructor is private. createButtons runs only after the shared_ptr
  // owns the sheet, since the buttons target it through shared_from_this.
  std::shared_ptr<ShareSheetView> sheet(
      new ShareSheetView(std::move(dimOverlay), std::move(onShare), std::move(look)));
  sheet->createButtons();
  return sheet;
}

std::shared_ptr<ShareSheetView> ShareSheetView::create(std::weak_ptr<ui::View> dimOverlay, ShareAction onShare) {
  return create(std::move(dimOverlay), std::move(onShare), Look());
}

ShareSheetView::ShareSheetView(std::weak_ptr<ui::View> dimOverlay, ShareAction onShare, Look look)
    : dimOverlay_(std::move(dimOverlay)), onShare_(std::move(onShare)), look_(std::move(look)) {
  // The panel starts at its resting frame; showInView moves it to fromFrame before each slide.
  setFrame(shownFrame());
  setBackgroundColor(getColor("f2f2f2"));
  setAlpha(0.98);
}

graphics::Rect ShareSheetView::shownFrame() const {
  // With the default Look the top sits kTopBarsHeight + 230 above the bottom, so the 230-point
  // panel ends exactly kTopBarsHeight above the bottom.
  return {0, screenHeight() - look_.restAboveBottom, screenWidth(), kHeight};
}

graphics::Rect ShareSheetView::fromFrame() const {
  return {0, screenHeight() - look_.slideFromAboveBottom, screenWidth(), kHeight};
}

graphics::Rect ShareSheetView::awayFrame() {
  // The away frame starts kTopBarsHeight above the bottom, where the default slide up begins, and
  // is 224 tall rather than 230.
  return {0, screenHeight() - ui::kTopBarsHeight, screenWidth(), kSlideAwayHeight};
}

void ShareSheetView::createButtons() {
  // The four button columns are centred: on a 320-point-wide screen, x0 = (320 - 4 × 74) / 2 = 12.
  const double x0 = (screenWidth() - 4 * kButtonWidth) / 2;
  // Each pair keeps its places when the other is missing.
  if (kits::MurmelApi::isMurmelInstalled()) {
    createBtnWithFrameShare({x0, kFirstRowY, kButtonWidth, kButtonHeight}, "share_murmel",
                            ShareButtonTag::kMurmelChat, "絮音好友");
    createBtnWithFrameShare({x0 + kButtonWidth, kFirstRowY, kButtonWidth, kButtonHeight}, "share_murmelarea",
                            ShareButtonTag::kMurmelMoments, "絮音朋友圈");
  }
  if (kits::VexoApi::isVexoInstalled()) {
    createBtnWithFrameShare({x0 + 2 * kButtonWidth, kFirstRowY, kButtonWidth, kButtonHeight}, "share_vexo",
                            ShareButtonTag::kVexoSpace, "Vexo空间");
    createBtnWithFrameShare({x0 + 3 * kButtonWidth, kFirstRowY, kButtonWidth, kButtonHeight}, "share_saveImg",
                            ShareButtonTag::kVexoFriend, "Vexo好友");
  }
  // The Weibo button is made on every device, in the second row's first column.
  createBtnWithFrameShare({x0, kSecondRowY, kButtonWidth, kButtonHeight}, "share_sina", ShareButtonTag::kWeibo,
                          "新浪微博");
  createCancelButton();
}

void ShareSheetView::createBtnWithFrameShare(const graphics::Rect& frame, const char* image, int tag,
                                             const char* title) {
  auto button = std::make_shared<ImgButton>(frame);
  const graphics::Image picture = graphics::Image::named(image);
  button->setImage(picture, ui::ControlState::Normal);
  button->setImage(picture, ui::ControlState::Highlighted);
  button->setTag(tag);
  button->setTitle(title, ui::ControlState::Normal);
  button->setTitleColor(graphics::Color::black(), ui::ControlState::Normal);
  button->titleLabel()->setFont(graphics::Font::systemFont(14));
  button->setBackgroundColor(graphics::Color::clear());
  // The target is the panel itself, which is why this must run after a shared_ptr owns it.
  button->addTarget(std::static_pointer_cast<ShareSheetView>(shared_from_this()), &ShareSheetView::btnPressed,
                    ui::ControlEvent::TouchUpInside);
  addSubview(button);
}

void ShareSheetView::createCancelButton() {
  auto cancel = std::make_shared<ui::Button>(ui::ButtonType::Custom,
                                             graphics::Rect{20, 180, screenWidth() - 40, 40});
  cancel->setTag(ShareButtonTag::kCancel);
  cancel->setTitle(ui::localizedString("Cancle"), ui::ControlState::Normal);
  cancel->setTitleColor(graphics::Color::white(), ui::ControlState::Normal);
  cancel->titleLabel()->setFont(graphics::Font::systemFont(16));
  cancel->setBackgroundColor(getColor(look_.cancelColor));
  cancel->layer().setBorderWidth(1);
  cancel->layer().setBorderColor(graphics::Color::clear());
  cancel->layer().setCornerRadius(5);
  cancel->addTarget(std::static_pointer_cast<ShareSheetView>(shared_from_this()), &ShareSheetView::btnPressed,
                    ui::ControlEvent::TouchUpInside);
  addSubview(cancel);
}

void ShareSheetView::showInView(ui::View& parent) {
  // The panel is added only when it is not already this parent's child, so repeated shows reuse
  // it.
  if (superview() != &parent) parent.addSubview(shared_from_this());
  // Bumping moves_ marks any slide-away still running as overtaken, so its completion leaves the
  // shown panel visible.
  ++moves_;
  if (auto overlay = dimOverlay_.lock()) overlay->setHidden(false);
  setHidden(false);
  setFrame(fromFrame());
  animate(kShowDuration, [this] { setFrame(shownFrame()); });
}

void ShareSheetView::hide() {
  if (auto overlay = dimOverlay_.lock()) overlay->setHidden(true);
  // The completion hides the panel only when no move has run since. E.g. hide sets moves_ to 2 and
  // a show makes it 3; the stale completion sees 3, not 2, and does nothing.
  const unsigned move = ++moves_;
  // The completion holds only a weak reference, so a panel released mid-animation is neither kept
  // alive nor touched.
  std::weak_ptr<View> weak = weak_from_this();
  animate(kHideDuration, [this] { setFrame(awayFrame()); },
          [weak, move](bool) {
            auto self = std::static_pointer_cast<ShareSheetView>(weak.lock());
            if (self && self->moves_ == move) self->setHidden(true);
          });
}

void ShareSheetView::btnPressed(ui::Control& sender) {
  // Every button, cancel included, closes the panel; only share tags reach onShare_, and only when
  // one was given.
  hide();
  const int tag = sender.tag();
  if (tag != ShareButtonTag::kCancel && onShare_) onShare_(tag);
}
