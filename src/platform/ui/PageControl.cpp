/*
 * Keeps a page count and a current page clamped to it, draws one dot per page in a row centred in
 * the bounds, and turns a release inside the control into a one-page step. touchesEnded stores the
 * lift point before passing the release on to Control, and touchUpInside reads that stored point
 * to pick the direction.
 */
#include "platform/ui/PageControl.h"

#include <algorithm>

#include "platform/ui/Touch.h"

namespace ui {

PageControl::PageControl(const graphics::Rect& frame) : Control(frame) {}

void PageControl::setNumberOfPages(int pages) {
  pages_ = std::max(pages, 0);
  // With 0 pages the top is max(-1, 0) = 0, so the current page becomes 0. Going from 5 pages to 3
  // moves page 4 to page 2.
  current_ = std::clamp(current_, 0, std::max(pages_ - 1, 0));
  // Hidden only with hidesForSinglePage set and 0 or 1 pages, so this is checked again whenever
  // the count changes.
  setHidden(hidesForSinglePage_ && pages_ <= 1);
  setNeedsDisplay();
}

void PageControl::setCurrentPage(int page) {
  current_ = std::clamp(page, 0, std::max(pages_ - 1, 0));
  setNeedsDisplay();
}

void PageControl::setHidesForSinglePage(bool hides) {
  hidesForSinglePage_ = hides;
  setHidden(hides && pages_ <= 1);
}

void PageControl::setPageIndicatorTintColor(graphics::Color color) {
  dotColor_ = color;
  setNeedsDisplay();
}

void PageControl::setCurrentPageIndicatorTintColor(graphics::Color color) {
  currentDotColor_ = color;
  setNeedsDisplay();
}

graphics::Size PageControl::sizeForNumberOfPages(int pages) {
  if (pages <= 0) return {0, kHeight};
  // E.g. 3 pages: 3 × 7 + 2 × 9 = 39 points wide and 37 high.
  return {pages * kDotDiameter + (pages - 1) * kDotSpacing, kHeight};
}

graphics::Size PageControl::sizeThatFits(graphics::Size) const { return sizeForNumberOfPages(pages_); }

void PageControl::draw(graphics::Canvas& canvas, const graphics::Rect&) const {
  const graphics::Rect b = bounds();
  const double width = sizeForNumberOfPages(pages_).width;
  // The left edge of the centred row. Each dot moves on by one diameter plus one spacing.
  double x = b.midX() - width / 2;
  const double y = b.midY() - kDotDiameter / 2;
  for (int i = 0; i < pages_; ++i, x += kDotDiameter + kDotSpacing)
    canvas.fillRoundedRect({x, y, kDotDiameter, kDotDiameter}, kDotDiameter / 2, i == current_ ? currentDotColor_ : dotColor_);
}

void PageControl::touchesEnded(const TouchSet& touches, const Event& event) {
  lift_ = touches.front()->locationInView(this);
  Control::touchesEnded(touches, event);
}

void PageControl::touchUpInside() {
  // The left half steps back, the middle and right step forward. The result is clamped, so a tap
  // past the first or last page leaves the page as it was and sends no ValueChanged.
  const int page = std::clamp(current_ + (lift_.x < bounds().midX() ? -1 : 1), 0, std::max(pages_ - 1, 0));
  if (page == current_) return;
  setCurrentPage(page);
  sendActionsForControlEvents(ControlEvent::ValueChanged);
}

}  // namespace ui
