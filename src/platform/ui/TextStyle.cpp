/*
 * Turns a style into layout options. Each setter stores its value before it names the changed
 * part, so a textStyleDidChange override already reads the new style.
 */
#include "platform/ui/TextStyle.h"

namespace ui {

graphics::TextOptions TextStyle::options() const {
  graphics::TextOptions options;
  // Natural alignment reaches layout as Left, so layout never receives Natural.
  options.alignment = alignment == graphics::TextAlignment::Natural ? graphics::TextAlignment::Left : alignment;
  options.lineBreak = lineBreak;
  options.numberOfLines = numberOfLines;
  return options;
}

void TextStyleHolder::setFont(const graphics::Font& font) {
  style_.font = font;
  textStyleDidChange(Part::Font);
}

void TextStyleHolder::setTextColor(graphics::Color color) {
  style_.textColor = color;
  textStyleDidChange(Part::Color);
}

void TextStyleHolder::setTextAlignment(graphics::TextAlignment alignment) {
  style_.alignment = alignment;
  textStyleDidChange(Part::Alignment);
}

}  // namespace ui
