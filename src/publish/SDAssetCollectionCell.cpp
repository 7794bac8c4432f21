/*
 * Builds and refreshes one grid cell. The constructor stacks the thumbnail, the check mark and the
 * video badge; updateWithAsset hands the item to the thumbnail loader. updateState then sets which
 * marks show, and it runs after a new item, after a selection change and from the loader's
 * callback.
 */
#include "publish/SDAssetCollectionCell.h"

#include "platform/ui/ImageView.h"

// thumbnail_ is built from imageView_, which works because the class declares imageView_ first.
SDAssetCollectionCell::SDAssetCollectionCell(const graphics::Rect& frame,
                                             std::shared_ptr<media::LibraryThumbnails> thumbnails)
    : ui::CollectionViewCell(frame),
      videoIcon_(graphics::Image::named("asset_video_badge")),
      selectedIcon_(graphics::Image::named("asset_checked")),
      imageView_(std::make_shared<ui::ImageView>(graphics::Rect{0, 0, kSide, kSide})),
      thumbnail_(std::move(thumbnails), imageView_, kSide, [this] { updateState(); }) {
  // The check sits 2 points in from the top right corner, at its icon's own size.
  const graphics::Size check = selectedIcon_.size();
  selectedIconView_ = std::make_shared<ui::ImageView>(
      graphics::Rect{kSide - check.width - 2, 2, check.width, check.height});
  selectedIconView_->setImage(selectedIcon_);
  const graphics::Size badge = videoIcon_.size();
  videoImageView_ = std::make_shared<ui::ImageView>(
      graphics::Rect{(kSide - badge.width) / 2, (kSide - badge.height) / 2, badge.width, badge.height});
  videoImageView_->setImage(videoIcon_);
  videoImageView_->setHidden(true);
  contentView()->addSubview(imageView_);
  contentView()->addSubview(selectedIconView_);
  contentView()->addSubview(videoImageView_);
}

void SDAssetCollectionCell::updateWithAsset(std::shared_ptr<media::LibraryAsset> asset) {
  asset_ = std::move(asset);
  // A null asset leaves type_ empty, which compares unequal to video and so hides the badge.
  type_ = asset_ ? std::optional(asset_->type()) : std::nullopt;
  thumbnail_.show(asset_);
  updateState();
}

void SDAssetCollectionCell::updateState() {
  const bool unreadable = thumbnail_.isUnreadable();
  selectedIconView_->setImage(isSelected() ? selectedIcon_ : graphics::Image::named("asset_unchecked"));
  // An item that cannot be picked shows no empty check mark asking for it.
  selectedIconView_->setHidden(unreadable && !isSelected());
  videoImageView_->setHidden(type_ != media::AssetType::video || unreadable);
}

void SDAssetCollectionCell::setSelected(bool selected) {
  ui::CollectionViewCell::setSelected(selected);
  updateState();
}
