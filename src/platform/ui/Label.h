#pragma once
#include <optional>
#include <string>

#include "platform/graphics/Font.h"
#include "platform/graphics/Text.h"
#include "platform/ui/View.h"

namespace ui {

// Text in a box: a number of lines (1 by default, 0 for as many as fit),
// wrapping and truncation, alignment, an optional shadow, and an attributed
// form whose runs colour parts of the text. The text is centred vertically.
// Labels take no touches unless told to.
class Label : public View {
 public:
  explicit Label(const graphics::Rect& frame = {});

  const std::string& text() const { return text_; }
  // Plain text in the label's font and colour; drops any attributed text.
  void setText(std::string text);
  const graphics::Font& font() const { return font_; }
  void setFont(const graphics::Font& font);
  graphics::Color textColor() const { return textColor_; }
  void setTextColor(graphics::Color color);
  graphics::TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(graphics::TextAlignment alignment);
  int numberOfLines() const { return lines_; }
  void setNumberOfLines(int lines);
  graphics::LineBreakMode lineBreakMode() const { return lineBreak_; }
  void setLineBreakMode(graphics::LineBreakMode mode);
  // Its text, font and colour become the label's.
  const std::optional<graphics::AttributedText>& attributedText() const { return attributed_; }
  void setAttributedText(const graphics::AttributedText& text);
  std::optional<graphics::Color> shadowColor() const { return shadowColor_; }
  void setShadowColor(std::optional<graphics::Color> color);
  graphics::Size shadowOffset() const { return shadowOffset_; }
  void setShadowOffset(graphics::Size offset);

  // What is drawn: the attributed text, or the plain text in the label's look.
  graphics::AttributedText displayedText() const;
  graphics::TextOptions textOptions() const;

  // The text's size within `size` (a width of 0 or less is unlimited) and
  // the label's number of lines.
  graphics::Size sizeThatFits(graphics::Size size) const override;
  void draw(graphics::Canvas& canvas, const graphics::Rect& rect) const override;

 private:
  void changed();

  std::string text_;
  graphics::Font font_ = graphics::Font::systemFont(17);
  graphics::Color textColor_ = graphics::Color::black();
  graphics::TextAlignment alignment_ = graphics::TextAlignment::Natural;
  int lines_ = 1;
  graphics::LineBreakMode lineBreak_ = graphics::LineBreakMode::TruncateTail;
  std::optional<graphics::AttributedText> attributed_;
  std::optional<graphics::Color> shadowColor_;
  graphics::Size shadowOffset_{0, -1};
};

}  // namespace ui
