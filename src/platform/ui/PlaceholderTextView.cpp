/*
 * Lays a grey, wrapping label over the text view and keeps it in step with the text. textDidChange
 * copies the text's font and alignment, and shows the label only while the text is empty and a
 * hint is set. layoutSubviews places the label at the text area, as tall as the wrapped hint
 * needs.
 */
#include "platform/ui/PlaceholderTextView.h"

namespace ui {

PlaceholderTextView::PlaceholderTextView(const graphics::Rect& frame)
    : TextView(frame), placeholderLabel_(std::make_shared<Label>()) {
  placeholderLabel_->setTextColor(graphics::Color::fromWhite(0.7));
  placeholderLabel_->setNumberOfLines(0);
  placeholderLabel_->setLineBreakMode(graphics::LineBreakMode::WordWrap);
  placeholderLabel_->setFont(font());
  addSubview(placeholderLabel_);
  // Run once here so the label starts out hidden while there is no hint.
  textDidChange();
}

void PlaceholderTextView::setPlaceholder(std::string placeholder) {
  placeholderLabel_->setText(std::move(placeholder));
  textDidChange();
  setNeedsLayout();
}

void PlaceholderTextView::textDidChange() {
  // The font may have changed with the text; the hint keeps the text's.
  if (placeholderLabel_->font() != font()) placeholderLabel_->setFont(font());
  placeholderLabel_->setTextAlignment(textAlignment());
  placeholderLabel_->setHidden(!text().empty() || placeholder().empty());
}

void PlaceholderTextView::layoutSubviews() {
  TextView::layoutSubviews();
  graphics::Rect room = textRect();
  // A height of 0 leaves the height open, and the text area's width makes the hint wrap as the
  // text would.
  room.size.height = placeholderLabel_->sizeThatFits({room.width(), 0}).height;
  placeholderLabel_->setFrame(room);
}

}  // namespace ui
