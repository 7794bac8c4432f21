/*
 * Supplies the named placeholder picture and fills a list thumbnail from an address, falling back
 * to the placeholder when the address is empty.
 */
#include "widgets/ListThumbnail.h"

#include "platform/graphics/Image.h"
#include "platform/ui/ImageLoader.h"

graphics::Image listPlaceholder() { return graphics::Image::named("placeImg"); }

void fillListThumbnail(const std::shared_ptr<ui::ImageView>& view, const std::string& url) {
  const graphics::Image placeholder = listPlaceholder();
  if (!url.empty()) {
    ui::setImageWithURL(view, url, placeholder);
    return;
  }
  // Drops any load still pending on a reused view, so a late picture cannot land over the
  // placeholder.
  ui::ImageLoader::shared().cancel(*view);
  view->setImage(placeholder);
}
