#include "platform/web/PageView.h"

#include "platform/graphics/Canvas.h"
#include "platform/ui/Renderer.h"

namespace web {

void PageView::setPage(std::shared_ptr<Page> page) {
  page_ = std::move(page);
  thaw();
}

void PageView::setScale(double scale) {
  scale_ = scale > 0 ? scale : 1;
  setNeedsDisplay();
}

void PageView::freeze(const graphics::Rect& shown) {
  const graphics::Rect rect = shown.intersection(bounds());
  snapshot_ = {};
  snapshotRect_ = rect;
  if (page_ && rect.size.width > 0 && rect.size.height > 0) {
    graphics::Canvas canvas(rect.size, ui::renderScale(0));
    canvas.translate(-rect.origin.x, -rect.origin.y);
    drawPage(canvas, rect);
    snapshot_ = canvas.takeImage();
  }
  frozen_ = true;
}

void PageView::thaw() {
  frozen_ = false;
  snapshot_ = {};
  setNeedsDisplay();
}

void PageView::draw(graphics::Canvas& canvas, const graphics::Rect& rect) const {
  if (!frozen_) return drawPage(canvas, rect);
  if (snapshot_) canvas.drawImage(snapshot_, snapshotRect_);
}

void PageView::drawPage(graphics::Canvas& canvas, const graphics::Rect& rect) const {
  if (!page_) return;
  canvas.save();
  canvas.scaleBy(scale_, scale_);
  page_->draw(canvas, {rect.origin.x / scale_, rect.origin.y / scale_, rect.size.width / scale_,
                       rect.size.height / scale_});
  canvas.restore();
}

}  // namespace web
