/*
 * Builds an action sheet in two steps. The factory only stores the texts and a weak delegate.
 * showInView then covers the host view, adds a dimming layer and a bottom panel holding a button
 * for each text present, and slides the panel up. Each button targets btnPressed, which slides the
 * panel back down, removes the sheet when the animation ends and reports destructive or other
 * presses by tag. showInView must run before any press, because both the buttons and showView_ are
 * made there.
 */
#include "widgets/MyActionSheetView.h"

#include "platform/ui/Button.h"
#include "widgets/ColorExtend.h"
#include "widgets/ScreenSize.h"

namespace {

constexpr double kSlideSeconds = 0.25;
constexpr double kButtonLeft = 21;
constexpr double kButtonHeight = 45;

// Changes only the vertical origin and keeps x, width and height, so the panel slides straight up
// or down.
void moveTo(ui::View& view, double y) {
  graphics::Rect frame = view.frame();
  frame.origin.y = y;
  view.setFrame(frame);
}

}  // namespace

MyActionSheetView::MyActionSheetView(const graphics::Rect& frame) : ui::View(frame) {}

std::shared_ptr<MyActionSheetView> MyActionSheetView::initWithTitle(std::optional<std::string> title,
                                                                    std::weak_ptr<ui::ActionSheetDelegate> delegate,
                                                                    std::optional<std::string> cancelButtonTitle,
                                                                    std::optional<std::string> destructiveButtonTitle,
                                                                    std::optional<std::string> otherButtonTitles) {
  auto sheet = std::make_shared<MyActionSheetView>();
  sheet->title_ = std::move(title);
  sheet->delegate_ = std::move(delegate);
  sheet->cancelButtonTitle_ = std::move(cancelButtonTitle);
  sheet->destructiveButtonTitle_ = std::move(destructiveButtonTitle);
  sheet->otherButtonTitles_ = std::move(otherButtonTitles);
  return sheet;
}

void MyActionSheetView::showInView(const std::shared_ptr<ui::View>& view) {
  if (!view) return;
  // Takes the host's size but sits at the origin, because the sheet becomes the host's subview and
  // works in its coordinates.
  const graphics::Rect cover{0, 0, view->frame().width(), view->frame().height()};
  setFrame(cover);
  setBackgroundColor(graphics::Color::clear());

  auto dimming = std::make_shared<ui::View>(cover);
  dimming->setBackgroundColor(getColor("555555", 0.625));
  addSubview(dimming);

  // The panel starts just below the bottom edge, at y equal to the cover height, so it stays
  // hidden until it slides up.
  showView_ = std::make_shared<ui::View>(graphics::Rect{0, cover.height(), cover.width(), kPanelHeight});
  showView_->setAlpha(0.9);
  showView_->setBackgroundColor(getColor("fefdfb"));

  // Rows stack from the top: destructive at 22, then other at 76 (or at 22 alone), then cancel 67
  // below other. With all three, the rows sit at 22, 76 and 143, and the last one ends at 188,
  // inside the 210-high panel.
  double y = 22;
  if (destructiveButtonTitle_) {
    addButton(*destructiveButtonTitle_, y, "ffffff", "434343", kDestructiveTag);
    y = 76;
  }
  if (otherButtonTitles_) {
    addButton(*otherButtonTitles_, y, "ffffff", "434343", kOtherTag);
    y += 67;
  }
  if (cancelButtonTitle_) addButton(*cancelButtonTitle_, y, "6c6f74", "ffffff", kCancelTag);

  addSubview(showView_);
  view->addSubview(shared_from_this());
  auto panel = showView_;
  // Moves the panel's top to the cover height minus 210, so the whole panel rests on the bottom
  // edge.
  ui::View::animate(kSlideSeconds, [panel, top = cover.height() - kPanelHeight] { moveTo(*panel, top); });
}

void MyActionSheetView::addButton(const std::string& text, double y, const char* background, const char* titleColor,
                                  int tag) {
  // Each button spans the screen less 21 points on each side; a 375-wide screen gives 333.
  const double width = screenWidth() - 2 * kButtonLeft;
  auto button = std::make_shared<ui::Button>(graphics::Rect{kButtonLeft, y, width, kButtonHeight});
  button->setTitle(text, ui::ControlState::Normal);
  button->setTitleColor(getColor(titleColor), ui::ControlState::Normal);
  button->setBackgroundColor(getColor(background));
  button->layer().setBorderColor(getColor("cdcdcd"));
  button->layer().setBorderWidth(1);
  button->layer().setCornerRadius(5);
  button->setTag(tag);
  // shared_from_this needs the sheet to be held in a shared_ptr already, which the factory does.
  auto self = std::static_pointer_cast<MyActionSheetView>(shared_from_this());
  button->addTarget(self, &MyActionSheetView::btnPressed, ui::ControlEvent::TouchUpInside);
  showView_->addSubview(button);
}

void MyActionSheetView::btnPressed(ui::Control& button) {
  // Keeps the sheet alive until the slide-down completion removes it, since its superview may hold
  // the last reference.
  auto self = shared_from_this();
  auto panel = showView_;
  ui::View::animate(
      kSlideSeconds, [panel, bottom = frame().height()] { moveTo(*panel, bottom); },
      [self](bool) { self->removeFromSuperview(); });
  const int tag = button.tag();
  // Cancel (tag 5) only closes the sheet without telling the delegate. A delegate that has already
  // gone is skipped.
  if (tag == kDestructiveTag || tag == kOtherTag)
    if (auto delegate = delegate_.lock()) delegate->actionSheet(nullptr, tag);
}
