#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/graphics/CachedTextLayout.h"
#include "platform/graphics/Text.h"
#include "platform/ui/TextStyle.h"
#include "platform/ui/View.h"

namespace ui {

// Text in a box: a number of lines (1 by default, 0 for as many as fit),
// wrapping and truncation, alignment, an optional shadow, and an attributed
// form whose runs colour parts of the text. The text is centred vertically.
// Labels take no touches unless told to.
class Label : public View, public TextStyleHolder {
 public:
  explicit Label(const graphics::Rect& frame = {});

  // The label keeps of a text only the part that could ever show (see
  // graphics::shapeablePart): a label is given the portal's texts, which
  // may be megabytes long, and a fresh copy of a megabyte costs the main
  // loop milliseconds.
  const std::string& text() const { return text_; }
  // Plain text in the label's font and colour; drops any attributed text.
  void setText(std::string_view text);
  int numberOfLines() const { return style_.numberOfLines; }
  void setNumberOfLines(int lines);
  graphics::LineBreakMode lineBreakMode() const { return style_.lineBreak; }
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
  graphics::TextOptions textOptions() const { return style_.options(); }

  // The text's size within `size` (a width or height of 0 or less is
  // unlimited) and the label's number of lines.
  graphics::Size sizeThatFits(graphics::Size size) const override;
  void draw(graphics::Canvas& canvas, const graphics::Rect& rect) const override;

 protected:
  void textStyleDidChange(Part part) override;

 private:
  std::string text_;
  std::optional<graphics::AttributedText> attributed_;
  std::optional<graphics::Color> shadowColor_;
  graphics::Size shadowOffset_{0, -1};
  // What the last frame drew, for the next one while nothing changes.
  mutable graphics::CachedTextLayout drawn_;
  mutable graphics::CachedTextLayout drawnShadow_;
};

}  // namespace ui
