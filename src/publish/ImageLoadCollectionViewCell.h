#pragma once
#include <memory>

#include "platform/graphics/Image.h"
#include "platform/ui/CollectionViewCell.h"
#include "publish/ImageLoadCollectionViewCellDelegate.h"

namespace ui {
class Button;
class ImageView;
}  // namespace ui

// A photo of the strip: a tap on it previews it, its corner button
// deletes it, each by the photo's index.
class ImageLoadCollectionViewCell : public ui::CollectionViewCell {
 public:
  // The photo's tile, square, in points.
  static constexpr double kTileSide = 65;

  ImageLoadCollectionViewCell();

  void updateWithImage(const graphics::Image& image, int index);

  int index() const { return index_; }
  const graphics::Image& image() const { return image_; }
  std::shared_ptr<ImageLoadCollectionViewCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<ImageLoadCollectionViewCellDelegate> delegate) { delegate_ = std::move(delegate); }
  const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
  const std::shared_ptr<ui::Button>& deleteButton() const { return deleteButton_; }

 private:
  int index_ = 0;
  graphics::Image image_;
  std::weak_ptr<ImageLoadCollectionViewCellDelegate> delegate_;
  std::shared_ptr<ui::ImageView> imageView_;
  std::shared_ptr<ui::Button> deleteButton_;
};
