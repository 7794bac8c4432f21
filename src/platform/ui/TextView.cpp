#include "platform/ui/TextView.h"

#include <algorithm>

#include "platform/foundation/Text.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Touch.h"

namespace ui {

using graphics::Point;
using graphics::Rect;
using graphics::Size;

namespace {

constexpr double kScrollDuration = 0.3;

}  // namespace

TextView::TextView(const Rect& frame) : View(frame) {
  setBackgroundColor(graphics::Color::white());
  setClipsToBounds(true);
}

void TextView::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  changed();
}

void TextView::setFont(const graphics::Font& font) {
  font_ = font;
  changed();
}

void TextView::setTextColor(graphics::Color color) {
  textColor_ = color;
  setNeedsDisplay();
}

void TextView::setTextAlignment(graphics::TextAlignment alignment) {
  alignment_ = alignment;
  changed();
}

void TextView::setEditable(bool editable) {
  editable_ = editable;
  if (!editable && isFirstResponder()) resignFirstResponder();
}

Rect TextView::textRect() const {
  const auto& in = kTextInsets;
  return {in.left, in.top, std::max(bounds().width() - in.left - in.right, 0.0), textHeight()};
}

double TextView::textHeight() const {
  const double line = font_.lineHeight();
  if (text_.empty()) return line;
  const double width = std::max(bounds().width() - kTextInsets.left - kTextInsets.right, 1.0);
  const graphics::TextOptions options{alignment_, graphics::LineBreakMode::WordWrap, 0};
  double height = graphics::measureText(text_, font_, {width, graphics::kUnlimited}, options).height;
  if (text_.back() == '\n') height += line;
  return std::max(height, line);
}

Size TextView::contentSize() const {
  const double height = textHeight() + kTextInsets.top + kTextInsets.bottom;
  return {bounds().width(), std::max(height, bounds().height())};
}

void TextView::setContentOffset(Point offset, bool animated) {
  Rect b = bounds();
  if (b.origin == offset) return;
  b.origin = offset;
  if (animated) View::animate(kScrollDuration, [this, b] { setBounds(b); });
  else setBounds(b);
}

bool TextView::scrollToTop(bool animated) {
  if (!scrollsToTop_) return false;
  setContentOffset({0, 0}, animated);
  return true;
}

void TextView::scrollToEnd() {
  const double bottom = std::max(contentSize().height - bounds().height(), 0.0);
  if (contentOffset().y != bottom) setContentOffset({0, bottom});
}

bool TextView::canBecomeFirstResponder() const { return editable_ && isUserInteractionEnabled(); }

bool TextView::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  if (!canBecomeFirstResponder() || !window()) return false;
  auto self = shared_from_this();  // a delegate may drop the view
  if (auto d = delegate_.lock(); d && !d->textViewShouldBeginEditing(*this)) return false;
  Keyboard::FocusChange change;
  if (!View::becomeFirstResponder()) return false;
  if (auto d = delegate_.lock()) d->textViewDidBeginEditing(*this);
  setNeedsDisplay();
  return true;
}

bool TextView::resignFirstResponder() {
  if (!isFirstResponder()) return true;
  auto self = shared_from_this();
  if (auto d = delegate_.lock(); d && !d->textViewShouldEndEditing(*this)) return false;
  Keyboard::FocusChange change;
  View::resignFirstResponder();
  if (auto d = delegate_.lock()) d->textViewDidEndEditing(*this);
  setNeedsDisplay();
  return true;
}

void TextView::insertText(const std::string& text) {
  if (editable_) replace({foundation::utf16Length(text_), 0}, text);
}

void TextView::deleteBackward() {
  if (editable_ && !text_.empty()) replace(lastCharacterRange(text_), "");
}

void TextView::replace(TextRange range, const std::string& replacement) {
  auto self = shared_from_this();
  if (auto d = delegate_.lock(); d && !d->textViewShouldChangeTextInRange(*this, range, replacement)) return;
  text_ = replaceTextInRange(text_, range, replacement);
  changed();
  scrollToEnd();
  if (auto d = delegate_.lock()) d->textViewDidChange(*this);
}

void TextView::changed() {
  textDidChange();
  setNeedsLayout();
  setNeedsDisplay();
}

void TextView::layoutSubviews() {
  // A view grown taller, or text cut shorter, leaves no room below the end.
  const double bottom = std::max(contentSize().height - bounds().height(), 0.0);
  if (contentOffset().y > bottom) setContentOffset({contentOffset().x, bottom});
}

void TextView::draw(graphics::Canvas& canvas, const Rect&) const {
  if (text_.empty()) return;
  const graphics::TextOptions options{alignment_, graphics::LineBreakMode::WordWrap, 0};
  canvas.drawText(text_, font_, textColor_, textRect(), options);
}

bool TextView::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
  if (recognizer.view() == this) return true;
  auto* tap = dynamic_cast<TapGestureRecognizer*>(&recognizer);
  return !(tap && tap->numberOfTapsRequired() == 1 && tap->numberOfTouchesRequired() == 1);
}

void TextView::touchesBegan(const TouchSet&, const Event&) {}

void TextView::touchesMoved(const TouchSet&, const Event&) {}

void TextView::touchesEnded(const TouchSet& touches, const Event&) {
  if (bounds().contains(touches.front()->locationInView(this))) becomeFirstResponder();
}

void TextView::touchesCancelled(const TouchSet&, const Event&) {}

}  // namespace ui
