/*
 * Builds and lays out the search bar: a background image view, a rounded text field and a hidden
 * cancel button, added in that order. The nested field delegate and two target closures pass the
 * field's editing, typing, return key and the button's tap on to the bar's delegate, each only
 * while that weak delegate still exists. placeParts works out every frame from the bounds and
 * whether the cancel button shows, so layout, a title change and showing or hiding the button all
 * go through it.
 */
#include "platform/ui/SearchBar.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/LocalizedString.h"
#include "platform/ui/Touch.h"

namespace ui {

using graphics::Rect;

namespace {

constexpr double kFieldHeight = 28;
constexpr double kMargin = 8;
constexpr double kAnimationDuration = 0.25;
const graphics::Color kBarColor{0.79, 0.79, 0.81, 1};

}  // namespace

// Turns the field's delegate calls into the bar's; the bar owns it, so the
// back pointer never outlives the bar.
class SearchBar::FieldDelegate : public TextFieldDelegate {
 public:
  explicit FieldDelegate(SearchBar& bar) : bar_(bar) {}

  bool textFieldShouldBeginEditing(TextField&) override {
    auto d = bar_.delegate_.lock();
    // With no delegate, or one already gone, editing may begin; otherwise the delegate decides.
    return !d || d->searchBarShouldBeginEditing(bar_);
  }
  void textFieldDidBeginEditing(TextField&) override {
    if (auto d = bar_.delegate_.lock()) d->searchBarTextDidBeginEditing(bar_);
  }
  bool textFieldShouldEndEditing(TextField&) override {
    auto d = bar_.delegate_.lock();
    return !d || d->searchBarShouldEndEditing(bar_);
  }
  void textFieldDidEndEditing(TextField&) override {
    if (auto d = bar_.delegate_.lock()) d->searchBarTextDidEndEditing(bar_);
  }
  // The search key leaves the editing to the delegate.
  bool textFieldShouldReturn(TextField&) override {
    if (auto d = bar_.delegate_.lock()) d->searchBarSearchButtonClicked(bar_);
    // False is returned whether or not a delegate was there to hear the key.
    return false;
  }

 private:
  SearchBar& bar_;
};

SearchBar::SearchBar(const Rect& frame)
    : View(frame),
      backgroundView_(std::make_shared<ImageView>()),
      searchField_(std::make_shared<TextField>()),
      cancelButton_(std::make_shared<Button>(ButtonType::System)),
      fieldDelegate_(std::make_shared<FieldDelegate>(*this)) {
  backgroundView_->setBackgroundColor(kBarColor);
  addSubview(backgroundView_);

  searchField_->setBackgroundColor(graphics::Color::white());
  searchField_->layer().setCornerRadius(5);
  searchField_->setClipsToBounds(true);
  searchField_->setFont(graphics::Font::systemFont(14));
  searchField_->setReturnKeyType(ReturnKeyType::Search);
  searchField_->setClearButtonMode(TextFieldViewMode::WhileEditing);
  searchField_->setDelegate(fieldDelegate_);
  // The text is read through text() at the moment the event arrives, not captured when the target
  // is added.
  searchField_->addTarget(
      [this](Control&) {
        if (auto d = delegate_.lock()) d->searchBarTextDidChange(*this, text());
      },
      ControlEvent::EditingChanged);
  addSubview(searchField_);

  cancelButton_->setTitle(localizedString("Cancel"), ControlState::Normal);
  cancelButton_->setTitleColor(graphics::Color{0.0, 0.48, 1.0, 1}, ControlState::Normal);
  cancelButton_->titleLabel()->setFont(graphics::Font::systemFont(16));
  cancelButton_->setHidden(true);
  cancelButton_->addTarget(
      [this](Control&) {
        // Holds a strong reference for the call, so the bar stays alive even if the delegate drops
        // its last reference to it while handling the cancel.
        auto keep = weak_from_this().lock();
        if (auto d = delegate_.lock()) d->searchBarCancelButtonClicked(*this);
      },
      ControlEvent::TouchUpInside);
  addSubview(cancelButton_);
}

void SearchBar::setShowsCancelButton(bool shows, bool animated) {
  // Asking for the current state does nothing, so no layout or animation runs.
  if (shows == showsCancel_) return;
  showsCancel_ = shows;
  cancelButton_->setHidden(!shows);
  // Visibility changes at once; only the frames that placeParts sets move over the animation.
  if (animated) View::animate(kAnimationDuration, [this] { placeParts(); });
  else placeParts();
}

void SearchBar::setCancelButtonTitle(std::string title) {
  cancelButton_->setTitle(std::move(title), ControlState::Normal);
  // The button's width depends on its title, so the field is resized to match.
  placeParts();
}

void SearchBar::setBackgroundImage(const graphics::Image& image) {
  backgroundView_->setImage(image);
  // With an image the plain colour is cleared so it does not show through; an empty image brings
  // back the default colour, not one set through setBarTintColor.
  backgroundView_->setBackgroundColor(image ? graphics::Color::clear() : kBarColor);
}

graphics::Size SearchBar::sizeThatFits(graphics::Size size) const {
  // The height is always kHeight; the width is the current one once it is positive, else the one
  // asked for. Example: a zero-width bar asked for 320 returns 320 by 44.
  return {bounds().width() > 0 ? bounds().width() : size.width, kHeight};
}

void SearchBar::layoutSubviews() { placeParts(); }

void SearchBar::placeParts() {
  const Rect b = bounds();
  backgroundView_->setFrame(b);
  // Centred vertically: in a 44-high bar the 28-high field starts 8 points below the top.
  const double top = b.y() + (b.height() - kFieldHeight) / 2;
  double fieldWidth = b.width() - 2 * kMargin;
  if (showsCancel_) {
    // The width the title needs at the field's height, rounded up to whole points.
    const double cancelWidth = std::ceil(cancelButton_->sizeThatFits({0, kFieldHeight}).width);
    cancelButton_->setFrame({b.maxX() - kMargin - cancelWidth, top, cancelWidth, kFieldHeight});
    // Example: a 320-wide bar with a 52-wide button leaves the field 320 − 16 − 60 = 244 points.
    fieldWidth -= cancelWidth + kMargin;
  }
  // Kept at zero or more, so a bar narrower than its margins never gives the field a negative
  // width.
  searchField_->setFrame({b.x() + kMargin, top, std::max(fieldWidth, 0.0), kFieldHeight});
}

// A touch on the bar beside the field is the field's.
void SearchBar::touchesBegan(const TouchSet&, const Event&) {}

void SearchBar::touchesEnded(const TouchSet& touches, const Event&) {
  // Only a touch that lifts inside the bar focuses the field, and only the first touch of the set
  // is checked.
  if (bounds().contains(touches.front()->locationInView(this))) searchField_->becomeFirstResponder();
}

}  // namespace ui
