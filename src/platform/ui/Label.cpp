/*
 * Label stores its text cut down by shapeablePart and keeps an optional attributed form whose font
 * and colour follow the style. It draws through two cached layouts, one for the text and one for
 * its shadow. Every setter that changes something asks for a redraw.
 */
#include "platform/ui/Label.h"

#include <algorithm>

namespace ui {

using graphics::Rect;
using graphics::Size;

Label::Label(const Rect& frame) : View(frame), TextStyleHolder(TextStyle{}) { setUserInteractionEnabled(false); }

void Label::setText(std::string_view text) {
  const std::string_view kept = graphics::shapeablePart(text);
  // The redraw is skipped only when the text is the same and there is no attributed text to drop.
  if (kept == text_ && !attributed_) return;
  text_.assign(kept);
  attributed_.reset();
  setNeedsDisplay();
}

void Label::textStyleDidChange(Part part) {
  // Only the attributed text's top-level font and colour follow the style; its runs are left as
  // they are.
  if (attributed_ && part == Part::Font) attributed_->font = style_.font;
  if (attributed_ && part == Part::Color) attributed_->color = style_.textColor;
  setNeedsDisplay();
}

void Label::setNumberOfLines(int lines) {
  // A negative count becomes 0, which means as many lines as fit.
  style_.numberOfLines = std::max(lines, 0);
  setNeedsDisplay();
}

void Label::setLineBreakMode(graphics::LineBreakMode mode) {
  style_.lineBreak = mode;
  setNeedsDisplay();
}

void Label::setAttributedText(const graphics::AttributedText& text) {
  // The attributed text is cut like plain text, while the font and colour are taken from the
  // argument as given.
  attributed_ = graphics::shapeablePart(text);
  text_ = attributed_->text;
  style_.font = text.font;
  style_.textColor = text.color;
  setNeedsDisplay();
}

void Label::setShadowColor(std::optional<graphics::Color> color) {
  shadowColor_ = color;
  setNeedsDisplay();
}

void Label::setShadowOffset(Size offset) {
  shadowOffset_ = offset;
  setNeedsDisplay();
}

graphics::AttributedText Label::displayedText() const {
  if (attributed_) return *attributed_;
  return graphics::AttributedText::plain(text_, style_.font, style_.textColor);
}

Size Label::sizeThatFits(Size size) const {
  // Empty text measures 0 by 0, with no line height.
  if (text_.empty()) return {0, 0};
  // A height bounds the lines, and with them how much of the text is shaped.
  const double width = size.width > 0 ? size.width : graphics::kUnlimited;
  const double height = size.height > 0 ? size.height : graphics::kUnlimited;
  return graphics::measureText(displayedText(), {width, height}, textOptions());
}

void Label::draw(graphics::Canvas& canvas, const Rect&) const {
  if (text_.empty()) return;
  const Rect b = bounds();
  const graphics::AttributedText text = displayedText();
  const graphics::TextOptions options = textOptions();
  // As many lines as the height holds, the block centred in the height.
  const Size used = drawn_.layout(text, b.size, options);
  // Centres the used block vertically, but text taller than the box is pinned to the top: a height
  // of 40 with 20 used gives y + 10, and 50 used gives y.
  const graphics::Point origin{b.x(), b.y() + std::max(0.0, (b.height() - used.height) / 2)};
  // Neither an absent shadow colour nor a clear one draws a shadow.
  if (shadowColor_ && !shadowColor_->isClear()) {
    graphics::AttributedText shadow = text;
    shadow.color = *shadowColor_;
    // Every run is recoloured as well, so parts with a colour of their own still shadow in the
    // shadow colour.
    for (auto& run : shadow.runs) run.color = *shadowColor_;
    drawnShadow_.layout(shadow, b.size, options);
    // The shadow is drawn before the text so that the text covers it.
    canvas.drawText(drawnShadow_, {origin.x + shadowOffset_.width, origin.y + shadowOffset_.height});
  }
  canvas.drawText(drawn_, origin);
}

}  // namespace ui
