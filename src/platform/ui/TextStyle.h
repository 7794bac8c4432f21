#pragma once
#include <utility>

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Text.h"

namespace ui {

// The look of a view's text: font, colour, alignment, how lines break and
// how many there may be (0 for as many as fit).
struct TextStyle {
  graphics::Font font = graphics::Font::systemFont(17);
  graphics::Color textColor = graphics::Color::black();
  graphics::TextAlignment alignment = graphics::TextAlignment::Natural;
  graphics::LineBreakMode lineBreak = graphics::LineBreakMode::TruncateTail;
  int numberOfLines = 1;

  // How the text is laid out; natural alignment reads left to right.
  graphics::TextOptions options() const;
};

// The text style of a label, a text field or a text view, with the
// accessors they share. A change calls textStyleDidChange, where the view
// follows it (redraws, relays out, passes it on).
class TextStyleHolder {
 public:
  enum class Part { Font, Color, Alignment };

  virtual ~TextStyleHolder() = default;

  const TextStyle& textStyle() const { return style_; }
  const graphics::Font& font() const { return style_.font; }
  void setFont(const graphics::Font& font);
  graphics::Color textColor() const { return style_.textColor; }
  void setTextColor(graphics::Color color);
  graphics::TextAlignment textAlignment() const { return style_.alignment; }
  void setTextAlignment(graphics::TextAlignment alignment);

 protected:
  explicit TextStyleHolder(TextStyle style) : style_(std::move(style)) {}
  virtual void textStyleDidChange(Part part) = 0;

  TextStyle style_;
};

}  // namespace ui
