/*
 * Builds the "+" tile: an image button that, on touch up, calls the delegate's addImage if the
 * delegate still lives.
 */
#include "publish/MediaAddCollectionViewCell.h"

#include "platform/ui/Button.h"

MediaAddCollectionViewCell::MediaAddCollectionViewCell()
    : addButton_(std::make_shared<ui::Button>(graphics::Rect{2.5, 2.5, 65, 65})) {
  addButton_->setBackgroundImage(graphics::Image::named("media_add_btn"), ui::ControlState::Normal);
  // The button lives and dies with the cell.
  addButton_->addTarget(
      [this](ui::Control&) {
        if (auto d = delegate_.lock()) d->addImage();
      },
      ui::ControlEvent::TouchUpInside);
  contentView()->addSubview(addButton_);
}
