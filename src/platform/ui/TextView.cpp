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

TextView::TextView(const Rect& frame) : ScrollView(frame) {
  setBackgroundColor(graphics::Color::white());
  updateContentSize();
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
  return std::max(graphics::measureText(text_, font_, {width, graphics::kUnlimited}, options).height, line);
}

void TextView::updateContentSize() {
  const Size size{bounds().width(), textHeight() + kTextInsets.top + kTextInsets.bottom};
  if (size != contentSize()) setContentSize(size);
}

void TextView::scrollToEnd() {
  const Point end{contentOffset().x, maximumContentOffset().y};
  if (contentOffset() != end) setContentOffset(end);
}

bool TextView::canBecomeFirstResponder() const { return editable_ && isUserInteractionEnabled(); }

bool TextView::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  if (!canBecomeFirstResponder() || !window()) return false;
  auto self = weak_from_this().lock();  // a delegate may drop the view
  if (auto d = delegate_.lock(); d && !d->textViewShouldBeginEditing(*this)) return false;
  Keyboard::FocusChange change;
  if (!ScrollView::becomeFirstResponder()) return false;
  if (auto d = delegate_.lock()) d->textViewDidBeginEditing(*this);
  setNeedsDisplay();
  return true;
}

bool TextView::resignFirstResponder() {
  if (!isFirstResponder()) return true;
  auto self = weak_from_this().lock();
  if (auto d = delegate_.lock(); d && !d->textViewShouldEndEditing(*this)) return false;
  Keyboard::FocusChange change;
  ScrollView::resignFirstResponder();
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
  auto self = weak_from_this().lock();
  if (auto d = delegate_.lock(); d && !d->textViewShouldChangeTextInRange(*this, range, replacement)) return;
  text_ = replaceTextInRange(text_, range, replacement);
  changed();
  scrollToEnd();
  if (auto d = delegate_.lock()) d->textViewDidChange(*this);
}

void TextView::changed() {
  textDidChange();
  updateContentSize();
  setNeedsDisplay();
}

void TextView::layoutSubviews() {
  updateContentSize();
  ScrollView::layoutSubviews();
  // Text cut shorter leaves no room below its end, unless a finger holds it.
  const double bottom = maximumContentOffset().y;
  if (!isTracking() && !isDecelerating() && contentOffset().y > bottom) setContentOffset({contentOffset().x, bottom});
}

void TextView::draw(graphics::Canvas& canvas, const Rect&) const {
  if (text_.empty()) return;
  const graphics::TextOptions options{alignment_, graphics::LineBreakMode::WordWrap, 0};
  canvas.drawText(text_, font_, textColor_, textRect(), options);
}

bool TextView::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
  auto* tap = dynamic_cast<TapGestureRecognizer*>(&recognizer);
  if (recognizer.view() != this && tap && tap->numberOfTapsRequired() == 1 && tap->numberOfTouchesRequired() == 1)
    return false;
  return ScrollView::gestureRecognizerShouldBegin(recognizer);
}

void TextView::touchesBegan(const TouchSet&, const Event&) {}

void TextView::touchesMoved(const TouchSet&, const Event&) {}

void TextView::touchesEnded(const TouchSet& touches, const Event&) {
  if (bounds().contains(touches.front()->locationInView(this))) becomeFirstResponder();
}

void TextView::touchesCancelled(const TouchSet&, const Event&) {}

}  // namespace ui
