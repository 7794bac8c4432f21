/*
 * Builds a sheet of buttons inside a dimmed cover over a given view, slides its panel up from
 * below, and on the first press tells the delegate the index and slides the panel away. The titles
 * are stored destructive first, then the others, then cancel, which is why the destructive index
 * is 0 and the cancel index is the last. showInView creates the buttons through makeButton in that
 * same order, and buttonPressed uses their place in buttons_ to recover the index.
 */
#include "platform/ui/ActionSheet.h"

#include <algorithm>

#include "platform/ui/Button.h"

namespace ui {

namespace {

constexpr double kSlideSeconds = 0.25;
constexpr double kMargin = 8;
constexpr double kRowHeight = 50;
constexpr double kCornerRadius = 10;
constexpr double kLine = 0.5;

const graphics::Color kTint{0, 0.478, 1, 1};
const graphics::Color kDestructive{1, 0.231, 0.188, 1};

void moveTo(View& view, double y) {
  graphics::Rect frame = view.frame();
  frame.origin.y = y;
  view.setFrame(frame);
}

std::shared_ptr<View> roundedGroup(const graphics::Rect& frame) {
  auto group = std::make_shared<View>(frame);
  group->setBackgroundColor(graphics::Color::fromWhite(0.97));
  group->layer().setCornerRadius(kCornerRadius);
  group->layer().setMasksToBounds(true);
  return group;
}

}  // namespace

ActionSheet::ActionSheet(std::weak_ptr<ActionSheetDelegate> delegate, std::optional<std::string> cancelButtonTitle,
                         std::optional<std::string> destructiveButtonTitle,
                         std::vector<std::string> otherButtonTitles)
    : delegate_(std::move(delegate)), hasDestructive_(destructiveButtonTitle.has_value()),
      hasCancel_(cancelButtonTitle.has_value()) {
  if (destructiveButtonTitle) titles_.push_back(std::move(*destructiveButtonTitle));
  for (auto& title : otherButtonTitles) titles_.push_back(std::move(title));
  if (cancelButtonTitle) titles_.push_back(std::move(*cancelButtonTitle));
}

std::string ActionSheet::buttonTitleAtIndex(int index) const {
  return index >= 0 && index < numberOfButtons() ? titles_[static_cast<std::size_t>(index)] : "";
}

void ActionSheet::showInView(const std::shared_ptr<View>& view) {
  // With no view, or when already shown, nothing happens. buttons_ is rebuilt from empty, so the
  // positions match the title indexes again.
  if (!view || superview()) return;
  const graphics::Rect cover = view->bounds();
  setFrame(cover);
  setBackgroundColor(graphics::Color::fromWhite(0, 0.4));
  buttons_.clear();
  pressed_ = false;

  const double width = cover.width() - 2 * kMargin;
  const int choices = numberOfButtons() - (hasCancel_ ? 1 : 0);
  // With a cancel button and two other titles: choices is 2, the group is 2 * 50 + 0.5 = 100.5
  // high, cancel sits at 108.5, and the panel is 108.5 + 50 + 8 = 166.5 high. With cancel alone,
  // the panel is 58 high.
  const double groupHeight = choices * kRowHeight + std::max(0, choices - 1) * kLine;
  const double cancelTop = choices > 0 ? groupHeight + kMargin : 0;
  const double height = cancelTop + (hasCancel_ ? kRowHeight : 0) + kMargin;

  // The panel starts just below the cover, and the animation then moves it up by its own height.
  panel_ = std::make_shared<View>(graphics::Rect{kMargin, cover.height(), width, height});
  if (choices > 0) {
    auto group = roundedGroup({0, 0, width, groupHeight});
    group->setBackgroundColor(graphics::Color::fromWhite(0.8));  // shows between the rows as lines
    // Each row starts kRowHeight + kLine below the one before, so the group's darker background
    // shows through that half-point gap as a dividing line.
    for (int i = 0; i < choices; ++i) group->addSubview(makeButton(i, {0, i * (kRowHeight + kLine), width, kRowHeight}));
    panel_->addSubview(group);
  }
  if (hasCancel_) {
    auto group = roundedGroup({0, cancelTop, width, kRowHeight});
    // Cancel is made last, so its place in buttons_ is the last title index.
    auto cancel = makeButton(numberOfButtons() - 1, {0, 0, width, kRowHeight});
    cancel->titleLabel()->setFont(graphics::Font::boldSystemFont(20));
    group->addSubview(cancel);
    panel_->addSubview(group);
  }
  addSubview(panel_);
  // The superview holds the sheet through shared_from_this, so the sheet must already be owned by
  // a shared_ptr.
  view->addSubview(shared_from_this());
  View::animate(kSlideSeconds, [panel = panel_, top = cover.height() - height] { moveTo(*panel, top); });
}

std::shared_ptr<Button> ActionSheet::makeButton(int index, const graphics::Rect& frame) {
  auto button = std::make_shared<Button>(frame);
  button->setBackgroundColor(graphics::Color::fromWhite(0.97));
  button->setTitle(titles_[static_cast<std::size_t>(index)], ControlState::Normal);
  button->setTitleColor(index == destructiveButtonIndex() ? kDestructive : kTint, ControlState::Normal);
  button->titleLabel()->setFont(graphics::Font::systemFont(20));
  button->addTarget(std::static_pointer_cast<ActionSheet>(shared_from_this()), &ActionSheet::buttonPressed,
                    ControlEvent::TouchUpInside);
  buttons_.push_back(button);
  return button;
}

void ActionSheet::buttonPressed(Control& button) {
  const auto at = std::find_if(buttons_.begin(), buttons_.end(), [&](const auto& b) { return b.get() == &button; });
  // Only the first press counts, so taps made while the panel slides away are ignored.
  if (pressed_ || at == buttons_.end()) return;
  pressed_ = true;
  // This reference keeps the sheet alive through the delegate call and until the animation's
  // completion removes it.
  auto self = shared_from_this();
  if (auto delegate = delegate_.lock()) delegate->actionSheet(this, static_cast<int>(at - buttons_.begin()));
  View::animate(
      kSlideSeconds, [panel = panel_, bottom = bounds().height()] { moveTo(*panel, bottom); },
      [self](bool) { self->removeFromSuperview(); });
}

}  // namespace ui
