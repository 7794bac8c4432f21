#include "platform/web/PageView.h"

#include <cstdint>

#include "platform/graphics/Canvas.h"
#include "platform/ui/Renderer.h"

namespace web {

namespace {

// The work left to the frame being drawn, for all its pages: a frame may
// draw a page in several pieces, and more than one page.
double& frameWorkLeft() {
  static std::uint64_t frame = 0;
  static double left = 0;
  if (frame != ui::framesBegun()) {
    frame = ui::framesBegun();
    left = PageDrawing::kFrameWork;
  }
  return left;
}

}  // namespace

void PageView::setPage(std::shared_ptr<Page> page) {
  page_ = std::move(page);
  setNeedsDisplay();
}

void PageView::setScale(double scale) {
  scale_ = scale > 0 ? scale : 1;
  setNeedsDisplay();
}

void PageView::setPicturePlaceholder(graphics::Image placeholder) {
  placeholder_ = std::move(placeholder);
  setNeedsDisplay();
}

void PageView::setShownPart(const graphics::Rect& shown) {
  shown_ = shown;
  tiles_.keepNear(shown);
}

void PageView::draw(graphics::Canvas& canvas, const graphics::Rect& rect) const {
  if (!page_) return;
  const Page& page = *page_;
  const PageTiles::Source source{page.drawing(), [&page](const std::string& url) { return page.picture(url); },
                                 page.picturesArrived(), placeholder_};
  canvas.save();
  canvas.clipToRect(rect);
  tiles_.draw(canvas, rect, source, scale_, frameWorkLeft());
  canvas.restore();
  // What is left is painted on in the next frames, a row of tiles at a
  // time: the frame redraws that row alone, not all the screen the page
  // covers.
  if (const graphics::Rect next = tiles_.nextToPaint(shown_); !next.isEmpty())
    const_cast<PageView*>(this)->setNeedsDisplayInRect(next);
}

bool PageView::drawsInPart() const { return !tiles_.nextToPaint(shown_).isEmpty(); }

}  // namespace web
