#include "widgets/ListThumbnail.h"

#include "platform/graphics/Image.h"
#include "platform/ui/ImageLoader.h"

void fillListThumbnail(const std::shared_ptr<ui::ImageView>& view, const std::string& url) {
  const graphics::Image placeholder = graphics::Image::named("placeImg");
  if (!url.empty()) {
    ui::setImageWithURL(view, url, placeholder);
    return;
  }
  ui::ImageLoader::shared().cancel(*view);
  view->setImage(placeholder);
}
