#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/graphics/Image.h"
#include "platform/net/ResponseCache.h"
#include "platform/ui/ImageMemoryCache.h"

namespace net {
class HttpRequest;
}

namespace ui {

class ImageView;

enum class ImageLoadError {
  none,
  unsupportedUrl,  // not an absolute http or https URL
  network,         // no answer, or the connection failed
  httpStatus,      // answered with a status other than 200
  tooLarge,        // a body over the size cap
  notAnImage,      // a body that does not decode (or is too many pixels)
};

// Loads remote pictures into image views, through a memory cache and a disk
// cache of the downloaded bytes. A view shows its placeholder (or nothing)
// until the picture arrives; a failure leaves the placeholder. Giving a view
// another URL, or cancelling, drops its earlier load: that answer never
// reaches the view nor its completion. Decoding and the disk run on the
// global queue; the view and the completion are served on the main thread.
// Main thread only.
class ImageLoader {
 public:
  using Completion = std::function<void(const graphics::Image& image, ImageLoadError error)>;

  static constexpr std::size_t kMaxBodyBytes = 10 * 1024 * 1024;
  static constexpr std::size_t kDefaultMemoryLimit = 48 * 1024 * 1024;

  static ImageLoader& shared();

  // A picture already in memory, and a refused URL, are served before this
  // returns; anything else arrives on a later turn of the run loop.
  void setImageWithURL(const std::shared_ptr<ImageView>& view, const std::string& url,
                       const graphics::Image& placeholder = {}, Completion completion = {});
  void cancel(ImageView& view);
  bool isLoading(const ImageView& view) const;
  // The address the view's pending load fetches; empty when none.
  std::string loadingUrl(const ImageView& view) const;

  // The bytes of the disk cache's files.
  std::uint64_t diskSize() const { return disk_.diskSize(); }
  std::string diskFolder() const { return disk_.folder(); }
  void clearDisk() { disk_.removeAll(); }
  void clearMemory() { memory_.clear(); }
  void setMemoryLimit(std::size_t bytes) { memory_.setLimit(bytes); }
  std::size_t memoryBytes() const { return memory_.bytes(); }

  static bool isSupportedUrl(const std::string& url);

 private:
  struct Pending {
    std::weak_ptr<ImageView> view;
    std::uint64_t token = 0;
    std::string url;
    Completion completion;
    std::shared_ptr<net::HttpRequest> request;
  };

  ImageLoader();
  // The view's load, when it is still the one with this token.
  Pending* pendingFor(const ImageView* key, std::uint64_t token);
  void readDisk(const ImageView* key, std::uint64_t token, const std::string& url);
  void fetch(const ImageView* key, Pending& pending);
  void fetched(const ImageView* key, std::uint64_t token, const std::shared_ptr<net::HttpRequest>& request);
  void decoded(const ImageView* key, std::uint64_t token, const std::string& url, const graphics::Image& image);
  void finish(const ImageView* key, const graphics::Image& image, ImageLoadError error);
  void dropGoneViews();

  ImageMemoryCache memory_{kDefaultMemoryLimit};
  net::ResponseCache disk_{"ImageCache", kMaxBodyBytes};
  std::unordered_map<const ImageView*, Pending> pending_;
  std::uint64_t nextToken_ = 1;
};

// The usual way to call it.
inline void setImageWithURL(const std::shared_ptr<ImageView>& view, const std::string& url,
                            const graphics::Image& placeholder = {}, ImageLoader::Completion completion = {}) {
  ImageLoader::shared().setImageWithURL(view, url, placeholder, std::move(completion));
}

}  // namespace ui
