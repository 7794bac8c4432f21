#include "platform/web/PageImages.h"

#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"

namespace web {

PageImages::PageImages(std::function<void()> onArrival) : state_(std::make_shared<State>()) {
  state_->onArrival = std::move(onArrival);
}

PageImages::~PageImages() {
  for (auto& [url, entry] : state_->entries) {
    if (entry.pending) ui::ImageLoader::shared().cancel(*entry.holder);
  }
}

void PageImages::fetch(const std::string& url) {
  if (url.empty() || state_->entries.contains(url)) return;
  Entry& entry = state_->entries[url];
  entry.holder = std::make_shared<ui::ImageView>();
  std::weak_ptr<State> weak = state_;
  state_->fetching = true;
  ui::ImageLoader::shared().setImageWithURL(
      entry.holder, url, {}, [weak, url](const graphics::Image& image, ui::ImageLoadError) {
        auto state = weak.lock();
        if (!state) return;
        Entry& done = state->entries[url];
        done.pending = false;
        done.image = image;
        if (image && !state->fetching && state->onArrival) state->onArrival();
      });
  state_->fetching = false;
}

graphics::Image PageImages::image(const std::string& url) const {
  const auto found = state_->entries.find(url);
  return found == state_->entries.end() ? graphics::Image{} : found->second.image;
}

bool PageImages::hasPending() const {
  for (const auto& [url, entry] : state_->entries) {
    if (entry.pending) return true;
  }
  return false;
}

}  // namespace web
