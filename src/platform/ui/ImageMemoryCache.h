#pragma once
#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/graphics/Image.h"

namespace ui {

// Decoded pictures by URL, the least recently used going first once their
// pixels pass the byte limit. Main thread only.
class ImageMemoryCache {
 public:
  explicit ImageMemoryCache(std::size_t limitBytes) : limit_(limitBytes) {}

  // No image when the URL is not held; a hit becomes the most recent.
  graphics::Image find(const std::string& url);
  // A picture larger than the whole limit is not kept, nor one with fewer
  // pixels than the one already held for its URL.
  void insert(const std::string& url, const graphics::Image& image);
  void clear();

  void setLimit(std::size_t bytes);
  std::size_t limit() const { return limit_; }
  std::size_t bytes() const { return bytes_; }

  static std::size_t costOf(const graphics::Image& image);

 private:
  using Entry = std::pair<std::string, graphics::Image>;
  void erase(std::list<Entry>::iterator it);
  void trim();

  std::size_t limit_;
  std::size_t bytes_ = 0;
  std::list<Entry> order_;  // most recent first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

}  // namespace ui
