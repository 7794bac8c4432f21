#include "news/CaptionTextView.h"

#include <algorithm>

#include "platform/graphics/Canvas.h"

void CaptionTextView::setLineSpacing(double spacing) {
  lineSpacing_ = spacing;
  fitContent();
  setNeedsDisplay();
}

graphics::AttributedText CaptionTextView::shownText() const {
  return {text(), font(), textColor(), lineSpacing_, {}};
}

void CaptionTextView::fitContent() {
  const auto& in = kTextInsets;
  const double width = std::max(bounds().width() - in.left - in.right, 1.0);
  const double height =
      text().empty() ? font().lineHeight()
                     : graphics::measureText(shownText(), {width, graphics::kUnlimited}, textStyle().options()).height;
  const graphics::Size size{bounds().width(), height + in.top + in.bottom};
  if (size != contentSize()) setContentSize(size);
}

void CaptionTextView::layoutSubviews() {
  ui::TextView::layoutSubviews();
  fitContent();
}

void CaptionTextView::draw(graphics::Canvas& canvas, const graphics::Rect&) const {
  if (text().empty()) return;
  graphics::Rect box = textRect();
  box.size.height = contentSize().height - kTextInsets.top - kTextInsets.bottom;
  canvas.drawText(shownText(), box, textStyle().options());
}
