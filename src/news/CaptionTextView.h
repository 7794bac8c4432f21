#pragma once
#include "platform/ui/TextView.h"

// A read-only text view whose lines stand further apart, for the gallery's
// captions.
class CaptionTextView : public ui::TextView {
 public:
  using ui::TextView::TextView;

  double lineSpacing() const { return lineSpacing_; }
  // Also fits the content to the text as it is now: set it after the text.
  void setLineSpacing(double spacing);

  void layoutSubviews() override;
  void draw(graphics::Canvas& canvas, const graphics::Rect& rect) const override;

 private:
  graphics::AttributedText shownText() const;
  // The room the spaced text needs; the plain text view measures it
  // without the spacing.
  void fitContent();

  double lineSpacing_ = 0;
};
