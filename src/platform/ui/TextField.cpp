/*
 * A single-line field that draws its own text, caret and clear button, with a placeholder label
 * shown only while the text is empty and the placeholder is not. Typing, deleting and the clear
 * button all go through replace, which lets the delegate veto and then sends EditingChanged;
 * setText skips both. Taking and giving up focus pass three steps to the editing-focus helpers:
 * the delegate's consent (given when there is no delegate), the responder change and the notices.
 * Secure entry changes only what is drawn, never text_.
 */
#include "platform/ui/TextField.h"

#include <algorithm>

#include "platform/foundation/Text.h"
#include "platform/ui/EditingFocus.h"
#include "platform/ui/Touch.h"

namespace ui {

using graphics::Rect;

namespace {

constexpr double kClearButtonSize = 19;
constexpr double kClearButtonMargin = 5;
constexpr double kCaretWidth = 2;
const graphics::Color kPlaceholderGray = graphics::Color::fromWhite(0.7);
const graphics::Color kCaretBlue{0.0, 0.48, 1.0, 1};
const std::string kBullet = "\u2022";

}  // namespace

TextField::TextField(const Rect& frame)
    : Control(frame),
      TextStyleHolder({.alignment = graphics::TextAlignment::Left, .lineBreak = graphics::LineBreakMode::Clip}),
      placeholderLabel_(std::make_shared<Label>()) {
  setContentVerticalAlignment(ContentVerticalAlignment::Center);
  placeholderLabel_->setFont(font());
  placeholderLabel_->setTextColor(kPlaceholderGray);
  placeholderLabel_->setLineBreakMode(graphics::LineBreakMode::Clip);
  placeholderLabel_->setHidden(true);
  addSubview(placeholderLabel_);
}

void TextField::setText(std::string text) {
  // Equal text is a no-op, and no delegate check or EditingChanged action happens here.
  if (text == text_) return;
  text_ = std::move(text);
  textChanged();
}

void TextField::setPlaceholder(std::string placeholder) {
  placeholderLabel_->setText(std::move(placeholder));
  // It is hidden while there is text or when the placeholder is empty; textChanged keeps the same
  // rule.
  placeholderLabel_->setHidden(!text_.empty() || placeholderLabel_->text().empty());
}

void TextField::textStyleDidChange(Part part) {
  if (part == Part::Font) placeholderLabel_->setFont(font());
  if (part == Part::Alignment) placeholderLabel_->setTextAlignment(textAlignment());
  setNeedsDisplay();
}

void TextField::setSecureTextEntry(bool secure) {
  secure_ = secure;
  setNeedsDisplay();
}

void TextField::setClearButtonMode(TextFieldViewMode mode) {
  clearMode_ = mode;
  setNeedsLayout();
  setNeedsDisplay();
}

bool TextField::isClearButtonShown() const {
  if (text_.empty()) return false;
  switch (clearMode_) {
    case TextFieldViewMode::Never: return false;
    case TextFieldViewMode::WhileEditing: return isEditing();
    case TextFieldViewMode::UnlessEditing: return !isEditing();
    case TextFieldViewMode::Always: return true;
  }
  return false;
}

Rect TextField::clearButtonRect() const {
  const Rect b = bounds();
  // A 19-point square sits 5 points from the right edge, centred vertically. Example: bounds 200
  // by 30 give x 176, y 5.5.
  return {b.maxX() - kClearButtonSize - kClearButtonMargin, b.midY() - kClearButtonSize / 2, kClearButtonSize,
          kClearButtonSize};
}

Rect TextField::textRect() const {
  Rect r = bounds();
  // The room is kept while the mode may show the button, so the text does
  // not jump when it appears.
  if (clearMode_ != TextFieldViewMode::Never) r.size.width -= kClearButtonSize + 2 * kClearButtonMargin;
  // Example: a 200-wide field with a clear mode keeps 171 for text, and a field narrower than 29
  // keeps 0.
  r.size.width = std::max(r.size.width, 0.0);
  return r;
}

bool TextField::canBecomeFirstResponder() const { return isEnabled() && isUserInteractionEnabled(); }

bool TextField::becomeFirstResponder() {
  return takeEditingFocus(
      *this,
      [this] {
        auto d = delegate_.lock();
        return !d || d->textFieldShouldBeginEditing(*this);
      },
      [this] { return Control::becomeFirstResponder(); },
      [this] {
        if (auto d = delegate_.lock()) d->textFieldDidBeginEditing(*this);
        sendActionsForControlEvents(ControlEvent::EditingDidBegin);
        setNeedsLayout();
      });
}

bool TextField::resignFirstResponder() {
  return giveUpEditingFocus(
      *this,
      [this] {
        auto d = delegate_.lock();
        return !d || d->textFieldShouldEndEditing(*this);
      },
      [this] { Control::resignFirstResponder(); },
      [this] {
        if (auto d = delegate_.lock()) d->textFieldDidEndEditing(*this);
        sendActionsForControlEvents(ControlEvent::EditingDidEnd);
        setNeedsLayout();
      });
}

void TextField::insertText(const std::string& text) {
  if (text == "\n") {
    // A newline is never inserted. Holding self keeps the field alive while the delegate and
    // action targets run.
    auto self = weak_from_this().lock();
    auto d = delegate_.lock();
    if (!d || d->textFieldShouldReturn(*this)) sendActionsForControlEvents(ControlEvent::EditingDidEndOnExit);
    return;
  }
  // The caret is always at the end, so other text is appended as an empty range at the UTF-16
  // length.
  replace({foundation::utf16Length(text_), 0}, text);
}

void TextField::deleteBackward() {
  if (!text_.empty()) replace(lastCharacterRange(text_), "");
}

void TextField::replace(TextRange range, const std::string& replacement) {
  auto self = weak_from_this().lock();
  // Ranges count UTF-16 units. A delegate answering false leaves the text and sends nothing.
  if (auto d = delegate_.lock(); d && !d->textFieldShouldChangeCharactersInRange(*this, range, replacement)) return;
  text_ = replaceTextInRange(text_, range, replacement);
  textChanged();
  sendActionsForControlEvents(ControlEvent::EditingChanged);
}

void TextField::textChanged() {
  placeholderLabel_->setHidden(!text_.empty() || placeholderLabel_->text().empty());
  setNeedsDisplay();
}

std::string TextField::displayedText() const {
  if (!secure_) return text_;
  std::string bullets;
  // One bullet per UTF-16 unit, so "abc" shows three.
  for (std::size_t i = foundation::utf16Length(text_); i > 0; --i) bullets += kBullet;
  return bullets;
}

void TextField::layoutSubviews() { placeholderLabel_->setFrame(textRect()); }

void TextField::stateDidChange() { placeholderLabel_->setAlpha(isEnabled() ? 1 : 0.5); }

void TextField::touchesEnded(const TouchSet& touches, const Event& event) {
  // Both are read before Control::touchesEnded, so whatever that call does to tracking doesn't
  // alter the test below.
  const bool wasTracking = isTracking();
  const graphics::Point at = touches.front()->locationInView(this);
  Control::touchesEnded(touches, event);
  if (!wasTracking || !bounds().contains(at)) return;
  // The hit area reaches kClearButtonMargin past the drawn square on each side, 29 points across.
  // Clearing goes through replace, so the delegate may refuse.
  if (isClearButtonShown() && clearButtonRect().insetBy(-kClearButtonMargin, -kClearButtonMargin).contains(at)) {
    replace({0, foundation::utf16Length(text_)}, "");
    return;
  }
  becomeFirstResponder();
}

void TextField::draw(graphics::Canvas& canvas, const Rect&) const {
  const Rect box = textRect();
  const std::string shown = displayedText();
  const graphics::Font& font = style_.font;
  const double lineHeight = font.lineHeight();
  const double width = shown.empty() ? 0 : graphics::measureText(shown, font, {graphics::kUnlimited, lineHeight}).width;
  // Centred in the room; while editing, text wider than the room shows its
  // end, where the caret is.
  double x = box.x();
  // Alignment applies only when the text fits. Text too wide while editing shifts so its end and
  // the caret meet the right edge. Example: room 171 at x 0 and text 250 wide give x -81, so the
  // text ends at 169 and the caret fills 169 to 171. Too wide and not editing, it starts at the
  // left and is clipped.
  if (width < box.width()) {
    if (style_.alignment == graphics::TextAlignment::Center) x += (box.width() - width) / 2;
    if (style_.alignment == graphics::TextAlignment::Right) x += box.width() - width;
  } else if (isEditing()) {
    x -= width - box.width() + kCaretWidth;
  }
  const double y = box.midY() - lineHeight / 2;
  canvas.save();
  // The clip keeps shifted text out of the clear button's space. Restoring before the button lets
  // the button, which lies outside this room, be drawn.
  canvas.clipToRect(box);
  if (!shown.empty()) {
    // The text is placed above; within its own box it starts at the left.
    graphics::TextOptions options = style_.options();
    options.alignment = graphics::TextAlignment::Left;
    const graphics::Color color = style_.textColor;
    canvas.drawText(shown, font, isEnabled() ? color : color.withAlpha(color.alpha * 0.5),
                    {x, y, width + 1, lineHeight}, options);
  }
  if (isEditing()) canvas.fillRect({x + width, y, kCaretWidth, lineHeight}, kCaretBlue);
  canvas.restore();
  if (isClearButtonShown()) {
    const Rect button = clearButtonRect();
    canvas.fillRoundedRect(button, button.width() / 2, graphics::Color::fromWhite(0.75));
    const graphics::Font cross = graphics::Font::boldSystemFont(13);
    canvas.drawText("\u00d7", cross, graphics::Color::white(),
                    {button.x(), button.midY() - cross.lineHeight() / 2, button.width(), cross.lineHeight()},
                    {graphics::TextAlignment::Center, graphics::LineBreakMode::Clip, 1});
  }
}

}  // namespace ui
