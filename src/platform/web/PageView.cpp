#include "platform/web/PageView.h"

#include "platform/graphics/Canvas.h"

namespace web {

void PageView::setPage(std::shared_ptr<Page> page) {
  page_ = std::move(page);
  setNeedsDisplay();
}

void PageView::setScale(double scale) {
  scale_ = scale > 0 ? scale : 1;
  setNeedsDisplay();
}

void PageView::draw(graphics::Canvas& canvas, const graphics::Rect& rect) const {
  if (!page_) return;
  canvas.save();
  canvas.scaleBy(scale_, scale_);
  page_->draw(canvas, {rect.origin.x / scale_, rect.origin.y / scale_, rect.size.width / scale_,
                       rect.size.height / scale_});
  canvas.restore();
}

}  // namespace web
