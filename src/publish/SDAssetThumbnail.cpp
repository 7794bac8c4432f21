#include "publish/SDAssetThumbnail.h"

#include "platform/ui/ImageView.h"

namespace {

// Each picture into a cell's view, drawn `points` high.
SDAssetThumbnail::Put intoView(std::shared_ptr<ui::ImageView> view, double points, std::function<void()> shown) {
  return [view = std::move(view), points, shown = std::move(shown)](const graphics::Image& picture, bool) {
    view->setImage(picture.isNull() ? picture : picture.withScale(picture.pixelHeight() / points));
    if (shown) shown();
  };
}

}  // namespace

SDAssetThumbnail::SDAssetThumbnail(std::shared_ptr<media::LibraryThumbnails> pictures, Put put)
    : pictures_(std::move(pictures)), put_(std::move(put)) {}

SDAssetThumbnail::SDAssetThumbnail(std::shared_ptr<media::LibraryThumbnails> thumbnails,
                                   std::shared_ptr<ui::ImageView> view, double points, std::function<void()> shown)
    : SDAssetThumbnail(std::move(thumbnails), intoView(std::move(view), points, std::move(shown))) {}

void SDAssetThumbnail::show(const std::shared_ptr<media::LibraryAsset>& asset) {
  asset_ = asset;
  // The item shown until now is no longer waited for.
  ticket_.reset();
  if (!asset_) {
    put_({}, false);
    return;
  }
  put_(graphics::Image::named(kPlaceholder), true);
  // Only while the ticket, a member, is held: this object is still there.
  ticket_ = pictures_->load(asset_, [this](const graphics::Image& picture) {
    if (picture) put_(picture, false);
    else put_(graphics::Image::named(kUnreadable), true);
  });
}

bool SDAssetThumbnail::isUnreadable() const { return asset_ && pictures_->isUnreadable(*asset_); }
