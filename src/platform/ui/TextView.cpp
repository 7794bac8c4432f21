/*
 * Keeps the full text and a shown part derived from it, and routes every change through one path
 * that refreshes the shown text, the content size and the drawing. Typing appends or removes at
 * the end only, and it asks the delegate before the edit and tells it after. Setting the text in
 * code skips the delegate. Measuring and drawing share one cached layout of the shown text.
 * Touches and outer single-tap recognizers are kept from leaving the view.
 */
#include "platform/ui/TextView.h"

#include <algorithm>

#include "platform/foundation/Text.h"
#include "platform/ui/EditingFocus.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Touch.h"

namespace ui {

using graphics::Point;
using graphics::Rect;
using graphics::Size;

// Defaults differ from a label's: 12-point, left-aligned, word-wrapped and unlimited lines. The
// constructor then sizes the content at once, so an empty view starts one line tall plus insets.
TextView::TextView(const Rect& frame)
    : ScrollView(frame),
      TextStyleHolder({.font = graphics::Font::systemFont(12),
                       .alignment = graphics::TextAlignment::Left,
                       .lineBreak = graphics::LineBreakMode::WordWrap,
                       .numberOfLines = 0}) {
  setBackgroundColor(graphics::Color::white());
  updateContentSize();
}

void TextView::setText(std::string text) {
  // An equal text returns early, so it causes no relayout and no textDidChange.
  if (text == text_) return;
  text_ = std::move(text);
  changed();
}

void TextView::textStyleDidChange(Part part) {
  // Font and alignment move the text's lines; a colour only redraws.
  if (part == Part::Color) setNeedsDisplay();
  else changed();
}

void TextView::setEditable(bool editable) {
  if (editable == editable_) return;
  // Without first-responder status and with no editable flag, typing is ignored. changed() follows
  // because the shown part depends on whether the view is editable.
  editable_ = editable;
  if (!editable && isFirstResponder()) resignFirstResponder();
  changed();
}

Rect TextView::textRect() const {
  const auto& in = kTextInsets;
  // The width is clamped at zero so that insets wider than the view give no negative rect.
  return {in.left, in.top, std::max(bounds().width() - in.left - in.right, 0.0), textHeight()};
}

// Lays out shown_ rather than text_, so a long text is measured and drawn only as far as its
// shapeable part.
graphics::AttributedText TextView::laidOutText() const { return {shown_, style_.font, style_.textColor, 0, {}}; }

double TextView::textHeight() const {
  const double line = style_.font.lineHeight();
  if (text_.empty()) return line;
  // The width here, clamped to at least 1, equals the one draw uses, so both hit the same cached
  // layout.
  const double width = std::max(bounds().width() - kTextInsets.left - kTextInsets.right, 1.0);
  return std::max(layout_.layout(laidOutText(), {width, graphics::kUnlimited}, style_.options()).height, line);
}

void TextView::updateContentSize() {
  const Size size{bounds().width(), textHeight() + kTextInsets.top + kTextInsets.bottom};
  // Setting the size only when it differs avoids a content-size change on every keystroke that
  // keeps the height.
  if (size != contentSize()) setContentSize(size);
}

void TextView::scrollToEnd() {
  // Keeps the horizontal offset and moves only to the lowest vertical offset.
  const Point end{contentOffset().x, maximumContentOffset().y};
  if (contentOffset() != end) setContentOffset(end);
}

bool TextView::canBecomeFirstResponder() const { return editable_ && isUserInteractionEnabled(); }

bool TextView::becomeFirstResponder() {
  return takeEditingFocus(
      *this,
      [this] {
        // A missing or expired delegate counts as a yes.
        auto d = delegate_.lock();
        return !d || d->textViewShouldBeginEditing(*this);
      },
      [this] { return ScrollView::becomeFirstResponder(); },
      [this] {
        if (auto d = delegate_.lock()) d->textViewDidBeginEditing(*this);
      });
}

bool TextView::resignFirstResponder() {
  return giveUpEditingFocus(
      *this,
      [this] {
        auto d = delegate_.lock();
        return !d || d->textViewShouldEndEditing(*this);
      },
      [this] { ScrollView::resignFirstResponder(); },
      [this] {
        if (auto d = delegate_.lock()) d->textViewDidEndEditing(*this);
      });
}

void TextView::insertText(const std::string& text) {
  // There is no caret, so each insert lands at the end: the location is the text's whole UTF-16
  // length.
  if (editable_) replace({foundation::utf16Length(text_), 0}, text);
}

void TextView::deleteBackward() {
  // An empty text sends no delegate question for a backspace.
  if (editable_ && !text_.empty()) replace(lastCharacterRange(text_), "");
}

void TextView::replace(TextRange range, const std::string& replacement) {
  // Holds a strong reference so the view outlives delegate callbacks that may drop its last other
  // owner.
  auto self = weak_from_this().lock();
  if (auto d = delegate_.lock(); d && !d->textViewShouldChangeTextInRange(*this, range, replacement)) return;
  text_ = replaceTextInRange(text_, range, replacement);
  changed();
  // The view scrolls to the end after the size update, so the maximum offset already reflects the
  // new height.
  scrollToEnd();
  // Only typed edits reach textViewDidChange; setText does not.
  if (auto d = delegate_.lock()) d->textViewDidChange(*this);
}

void TextView::changed() {
  // Editable text keeps its end, where typing happens. Read-only text keeps its start.
  shown_ = editable_ ? graphics::shapeableEnd(text_) : std::string(graphics::shapeablePart(text_));
  textDidChange();
  updateContentSize();
  setNeedsDisplay();
}

void TextView::layoutSubviews() {
  // The content is sized before ScrollView lays out, so the clamp below reads the current maximum
  // offset.
  updateContentSize();
  ScrollView::layoutSubviews();
  // Text cut shorter leaves no room below its end, unless a finger holds it.
  const double bottom = maximumContentOffset().y;
  // Skipped while tracking or decelerating, so a drag or fling in progress is not yanked.
  if (!isTracking() && !isDecelerating() && contentOffset().y > bottom) setContentOffset({contentOffset().x, bottom});
}

void TextView::draw(graphics::Canvas& canvas, const Rect&) const {
  if (text_.empty()) return;
  const Rect rect = textRect();
  // Fills the mutable cache from a const draw, with the same width and options as textHeight.
  layout_.layout(laidOutText(), {std::max(rect.width(), 1.0), graphics::kUnlimited}, style_.options());
  canvas.drawText(layout_, rect.origin);
}

bool TextView::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
  auto* tap = dynamic_cast<TapGestureRecognizer*>(&recognizer);
  // Refuses only one-finger single-tap recognizers of other views. The view's own recognizers and
  // every other kind go through ScrollView's rule.
  if (recognizer.view() != this && tap && tap->numberOfTapsRequired() == 1 && tap->numberOfTouchesRequired() == 1)
    return false;
  return ScrollView::gestureRecognizerShouldBegin(recognizer);
}

// Empty overrides keep touches from travelling up the responder chain.
void TextView::touchesBegan(const TouchSet&, const Event&) {}

void TextView::touchesMoved(const TouchSet&, const Event&) {}

void TextView::touchesEnded(const TouchSet& touches, const Event&) {
  // Looks at the first touch only, and takes focus only if the finger lifts inside the bounds.
  if (bounds().contains(touches.front()->locationInView(this))) becomeFirstResponder();
}

void TextView::touchesCancelled(const TouchSet&, const Event&) {}

}  // namespace ui
