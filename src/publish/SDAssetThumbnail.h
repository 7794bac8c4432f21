#pragma once
#include <functional>
#include <memory>

#include "platform/media/LibraryAsset.h"
#include "platform/media/LibraryThumbnails.h"

namespace ui {
class ImageView;
}

// What a cell of the album picker shows of an item: a placeholder while a
// worker makes the item's thumbnail, then the thumbnail, or a broken
// picture for an item that gives none, each drawn `points` high. An answer
// for an item the cell no longer shows is never shown.
class SDAssetThumbnail {
 public:
  static constexpr const char* kPlaceholder = "asset_placeholder";
  static constexpr const char* kUnreadable = "asset_broken";

  // `shown` is told each time the view takes a picture of the item.
  SDAssetThumbnail(std::shared_ptr<media::LibraryThumbnails> thumbnails, std::shared_ptr<ui::ImageView> view,
                   double points, std::function<void()> shown = {});
  // It answers through this object's own address.
  SDAssetThumbnail(const SDAssetThumbnail&) = delete;
  SDAssetThumbnail& operator=(const SDAssetThumbnail&) = delete;

  // The item's picture from now on; none shows no picture.
  void show(const std::shared_ptr<media::LibraryAsset>& asset);
  // The item shown was found to give no picture.
  bool isUnreadable() const;

 private:
  void setPicture(const graphics::Image& picture);

  std::shared_ptr<media::LibraryThumbnails> thumbnails_;
  std::shared_ptr<ui::ImageView> view_;
  double points_;
  std::function<void()> shown_;
  std::shared_ptr<media::LibraryAsset> asset_;
  // Held while the item's thumbnail is on its way.
  media::LibraryThumbnails::Ticket ticket_;
};
