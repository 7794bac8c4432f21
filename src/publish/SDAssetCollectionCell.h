#pragma once
#include <memory>
#include <optional>

#include "platform/graphics/Image.h"
#include "platform/media/LibraryAsset.h"
#include "platform/media/LibraryThumbnails.h"
#include "platform/ui/CollectionViewCell.h"
#include "publish/SDAssetThumbnail.h"

namespace ui {
class ImageView;
}

// One item of the album grid: the item's square thumbnail (made by the
// grid's thumbnails), a check mark in the top right corner that follows the
// selection, and a badge in the middle for a video. An item that gives no
// picture shows the broken picture, without badge or empty check mark.
class SDAssetCollectionCell : public ui::CollectionViewCell {
 public:
  static constexpr double kSide = 102;

  SDAssetCollectionCell(const graphics::Rect& frame, std::shared_ptr<media::LibraryThumbnails> thumbnails);

  void updateWithAsset(std::shared_ptr<media::LibraryAsset> asset);
  void updateState();
  // A selection made or undone, also as the grid hands the cell out again.
  void setSelected(bool selected) override;

  const std::shared_ptr<media::LibraryAsset>& asset() const { return asset_; }
  const std::optional<media::AssetType>& type() const { return type_; }
  const graphics::Image& videoIcon() const { return videoIcon_; }
  const graphics::Image& selectedIcon() const { return selectedIcon_; }
  const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
  const std::shared_ptr<ui::ImageView>& videoImageView() const { return videoImageView_; }
  const std::shared_ptr<ui::ImageView>& selectedIconView() const { return selectedIconView_; }
  // The item was found to give no picture.
  bool isUnreadable() const { return thumbnail_.isUnreadable(); }

 private:
  graphics::Image videoIcon_;
  graphics::Image selectedIcon_;
  std::shared_ptr<media::LibraryAsset> asset_;
  std::optional<media::AssetType> type_;
  std::shared_ptr<ui::ImageView> imageView_;
  std::shared_ptr<ui::ImageView> videoImageView_;
  std::shared_ptr<ui::ImageView> selectedIconView_;
  SDAssetThumbnail thumbnail_;
};
