/*
 * Makes a transparent cell whose content view always fills its bounds, and clears the selection
 * and any image loads before the cell is reused.
 */
#include "platform/ui/CollectionViewCell.h"

#include "platform/ui/ImageView.h"

namespace ui {

CollectionViewCell::CollectionViewCell(const graphics::Rect& frame)
    : View(frame), contentView_(std::make_shared<View>(graphics::Rect{{0, 0}, frame.size})) {
  setBackgroundColor(graphics::Color::clear());
  setOpaque(false);
  contentView_->setBackgroundColor(graphics::Color::clear());
  contentView_->setOpaque(false);
  addSubview(contentView_);
}

void CollectionViewCell::prepareForReuse() {
  setSelected(false);
  cancelImageLoads(*this);
}

// Runs on each layout, so the content view follows the cell through resizes.
void CollectionViewCell::layoutSubviews() { contentView_->setFrame(bounds()); }

}  // namespace ui
