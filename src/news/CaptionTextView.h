#pragma once
#include <optional>
#include <string>

#include "platform/ui/TextView.h"

// A read-only text view whose lines stand further apart, for the gallery's
// captions. Its content follows the spaced text, measured once for each
// text, width and spacing.
class CaptionTextView : public ui::TextView {
 public:
  using ui::TextView::TextView;

  double lineSpacing() const { return lineSpacing_; }
  void setLineSpacing(double spacing);

  void draw(graphics::Canvas& canvas, const graphics::Rect& rect) const override;

 protected:
  double textHeight() const override;
  void textDidChange() override { measured_.reset(); }

 private:
  graphics::AttributedText shownText() const;

  struct Measure {
    double width;
    double height;
  };
  double lineSpacing_ = 0;
  mutable std::optional<Measure> measured_;
};
