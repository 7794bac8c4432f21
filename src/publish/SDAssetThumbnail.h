#pragma once
#include <functional>
#include <memory>

#include "platform/media/LibraryAsset.h"
#include "platform/media/LibraryThumbnails.h"

namespace ui {
class ImageView;
}

// What a picker's screen shows of an item: a placeholder while a worker
// makes the item's picture, then the picture, or a broken picture for an
// item that gives none. An answer for an item no longer shown is never
// shown.
class SDAssetThumbnail {
 public:
  static constexpr const char* kPlaceholder = "asset_placeholder";
  static constexpr const char* kUnreadable = "asset_broken";

  // Puts each picture where it shows as it comes; `mark` says it is the
  // placeholder or the broken picture rather than the item's own (or none).
  using Put = std::function<void(const graphics::Image& picture, bool mark)>;

  SDAssetThumbnail(std::shared_ptr<media::LibraryThumbnails> pictures, Put put);
  // Into a cell's view, each picture drawn `points` high; `shown` is told
  // each time the view takes a picture of the item.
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
  std::shared_ptr<media::LibraryThumbnails> pictures_;
  Put put_;
  std::shared_ptr<media::LibraryAsset> asset_;
  // Held while the item's picture is on its way.
  media::LibraryThumbnails::Ticket ticket_;
};
