#include "publish/SDAssetThumbnail.h"

#include "platform/ui/ImageView.h"

SDAssetThumbnail::SDAssetThumbnail(std::shared_ptr<media::LibraryThumbnails> thumbnails,
                                   std::shared_ptr<ui::ImageView> view, double points, std::function<void()> shown)
    : thumbnails_(std::move(thumbnails)), view_(std::move(view)), points_(points), shown_(std::move(shown)) {}

void SDAssetThumbnail::show(const std::shared_ptr<media::LibraryAsset>& asset) {
  asset_ = asset;
  // The item shown until now is no longer waited for.
  ticket_.reset();
  if (!asset_) {
    view_->setImage({});
    return;
  }
  setPicture(graphics::Image::named(kPlaceholder));
  // Only while the ticket, a member, is held: this object is still there.
  ticket_ = thumbnails_->load(asset_, [this](const graphics::Image& thumbnail) {
    setPicture(thumbnail ? thumbnail : graphics::Image::named(kUnreadable));
  });
}

bool SDAssetThumbnail::isUnreadable() const { return asset_ && thumbnails_->isUnreadable(*asset_); }

void SDAssetThumbnail::setPicture(const graphics::Image& picture) {
  view_->setImage(picture.isNull() ? picture : picture.withScale(picture.pixelHeight() / points_));
  if (shown_) shown_();
}
