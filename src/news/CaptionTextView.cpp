/*
 * Measures and draws caption text with its extra line spacing. One height is cached per width, so
 * repeated layout queries at the same width measure only once.
 */
#include "news/CaptionTextView.h"

#include <algorithm>

#include "platform/graphics/Canvas.h"

void CaptionTextView::setLineSpacing(double spacing) {
  // An unchanged spacing returns early. Otherwise the cached height is dropped first, so the
  // content size and the redraw both use the new spacing.
  if (spacing == lineSpacing_) return;
  lineSpacing_ = spacing;
  measured_.reset();
  updateContentSize();
  setNeedsDisplay();
}

graphics::AttributedText CaptionTextView::shownText() const {
  return {text(), font(), textColor(), lineSpacing_, {}};
}

double CaptionTextView::textHeight() const {
  const auto& in = kTextInsets;
  // At least 1 wide, so a view that is not yet laid out can still be measured; the cache is keyed
  // by this width, so a resize measures again.
  const double width = std::max(bounds().width() - in.left - in.right, 1.0);
  if (!measured_ || measured_->width != width) {
    const double height =
        text().empty() ? font().lineHeight()
                       : graphics::measureText(shownText(), {width, graphics::kUnlimited}, textStyle().options()).height;
    measured_ = Measure{width, height};
  }
  return measured_->height;
}

void CaptionTextView::draw(graphics::Canvas& canvas, const graphics::Rect&) const {
  if (text().empty()) return;
  canvas.drawText(shownText(), textRect(), textStyle().options());
}
