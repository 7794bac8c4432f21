/*
 * Builds a photo tile: a rounded, clipped, aspect-filled image view, where a tap previews the
 * photo and a corner button deletes it. Both report index_ to the weak delegate. updateWithImage
 * sets the shown image and the index, so a reused cell reports whichever photo it holds at the
 * moment of the tap.
 */
#include "publish/ImageLoadCollectionViewCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TapGestureRecognizer.h"

ImageLoadCollectionViewCell::ImageLoadCollectionViewCell()
    : imageView_(std::make_shared<ui::ImageView>(graphics::Rect{1.25, 1.25, kTileSide, kTileSide})),
      deleteButton_(std::make_shared<ui::Button>(graphics::Rect{37, 2, 26, 26})) {
  imageView_->layer().setCornerRadius(6);
  imageView_->setClipsToBounds(true);
  imageView_->setContentMode(graphics::ContentMode::ScaleAspectFill);
  imageView_->setUserInteractionEnabled(true);
  // The image view and the button live and die with the cell.
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  tap->addTarget([this](ui::GestureRecognizer&) {
    if (auto d = delegate_.lock()) d->tapPreviewWithIndex(index_);
  });
  imageView_->addGestureRecognizer(tap);
  contentView()->addSubview(imageView_);

  deleteButton_->setBackgroundImage(graphics::Image::named("deleteImg"), ui::ControlState::Normal);
  deleteButton_->addTarget(
      [this](ui::Control&) {
        if (auto d = delegate_.lock()) d->deleteImageWithIndex(index_);
      },
      ui::ControlEvent::TouchUpInside);
  imageView_->addSubview(deleteButton_);
}

void ImageLoadCollectionViewCell::updateWithImage(const graphics::Image& image, int index) {
  image_ = image;
  imageView_->setImage(image);
  index_ = index;
}
