/*
 * An LRU cache of decoded pictures by URL. order_ keeps entries with the most recent first, and
 * index_ points into it; splice moves an entry to the front without invalidating the iterators
 * index_ holds. bytes_ is the sum of costOf over the held entries, and trim evicts from the back
 * until bytes_ is within the limit.
 */
#include "platform/ui/ImageMemoryCache.h"

namespace ui {

std::size_t ImageMemoryCache::costOf(const graphics::Image& image) {
  return image ? static_cast<std::size_t>(image.bytesPerRow()) * static_cast<std::size_t>(image.pixelHeight()) : 0;
}

graphics::Image ImageMemoryCache::find(const std::string& url) {
  const auto found = index_.find(url);
  if (found == index_.end()) return {};
  order_.splice(order_.begin(), order_, found->second);
  return found->second->second;
}

void ImageMemoryCache::insert(const std::string& url, const graphics::Image& image) {
  if (const auto found = index_.find(url); found != index_.end()) {
    // Pictures are decoded for where they show: one with more pixels
    // stays, and serves the smaller views too.
    if (image && found->second->second.pixelWidth() > image.pixelWidth()) {
      order_.splice(order_.begin(), order_, found->second);
      return;
    }
    erase(found->second);
  }
  const std::size_t cost = costOf(image);
  // The old entry is already gone here, so a new picture too large to keep leaves the URL with no
  // entry.
  if (!image || cost > limit_) return;
  order_.emplace_front(url, image);
  index_[url] = order_.begin();
  bytes_ += cost;
  trim();
}

void ImageMemoryCache::clear() {
  order_.clear();
  index_.clear();
  bytes_ = 0;
}

void ImageMemoryCache::setLimit(std::size_t bytes) {
  limit_ = bytes;
  trim();
}

void ImageMemoryCache::erase(std::list<Entry>::iterator it) {
  bytes_ -= costOf(it->second);
  index_.erase(it->first);
  order_.erase(it);
}

void ImageMemoryCache::trim() {
  while (bytes_ > limit_ && !order_.empty()) erase(std::prev(order_.end()));
}

}  // namespace ui
