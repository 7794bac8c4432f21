#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/net/ResponseCache.h"
#include "platform/ui/ImageMemoryCache.h"

namespace net {
class HttpRequest;
}

namespace ui {

class ImageView;
class View;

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
// Pictures are decoded with the pixels the view draws (its size at the
// screen's scale, times a zoom), so the memory cache holds decoded bytes
// of that size; the disk keeps the downloaded bytes whole. A bounded number
// of downloads run at once, the latest asked first, and a URL is
// downloaded once however many views wait for it. A view that goes lets go
// of its load. Each load and download costs the bookkeeping a constant
// number of steps, however many are under way. Main thread only, but for
// a view's going.
class ImageLoader {
 public:
  using Completion = std::function<void(const graphics::Image& image, ImageLoadError error)>;

  static constexpr std::size_t kMaxBodyBytes = 10 * 1024 * 1024;
  // Some eight screenfuls of pixels at 375 × 667 @2x: the screen shown and
  // the one or two the reader comes back to, where pictures fill them (a
  // gallery's photos, an article's). It is the app's to keep whatever the
  // reader left, so it stays well within what a screen may keep after it
  // has gone.
  static constexpr std::size_t kDefaultMemoryLimit = 32 * 1024 * 1024;
  static constexpr std::size_t kMaxDownloads = 6;

  static ImageLoader& shared();

  // A picture already in memory with the pixels the view needs, and a
  // refused URL, are served before this returns; anything else arrives on
  // a later turn of the run loop. A view zoomed in asks with its zoom, for
  // the pixels it shows at that zoom.
  void setImageWithURL(const std::shared_ptr<ImageView>& view, const std::string& url,
                       const graphics::Image& placeholder = {}, Completion completion = {}, double zoom = 1);
  // A view zoomed in or out asks again for the picture it shows, with the
  // pixels the zoom needs; nothing happens when it has them already, or
  // when it is no image view showing a picture from here. A zooming scroll
  // view's delegate calls it when a zoom ends.
  void zoomed(View* view, double zoom);
  void cancel(ImageView& view);
  // A view that went lets go of its load (and of its download, when no
  // other view waits for it); any thread, the loader's part on the main one.
  void viewWent(const ImageView* view);
  bool isLoading(const ImageView& view) const;
  // The address the view's pending load fetches; empty when none.
  std::string loadingUrl(const ImageView& view) const;

  // The bytes of the disk cache's files.
  std::uint64_t diskSize() const { return disk_.diskSize(); }
  std::string diskFolder() const { return disk_.folder(); }
  void clearDisk() { disk_.removeAll(); }
  void clearMemory() { memory_.clear(); }
  // Lets go of every load and download, their requests cancelled: between
  // tests, whose main loop is reset with answers still in it, a download
  // whose answer was dropped would hold its place for good.
  void reset();
  void setMemoryLimit(std::size_t bytes) { memory_.setLimit(bytes); }
  std::size_t memoryBytes() const { return memory_.bytes(); }
  // Views whose load has not been served yet.
  std::size_t loadsUnderWay() const { return pending_.size(); }
  // Downloads under way, and waiting for a free place.
  std::size_t downloadsRunning() const { return running_; }
  std::size_t downloadsWaiting() const { return waiting_.size(); }
  // The views the address's download will serve.
  std::size_t viewsWaitingFor(const std::string& url) const {
    const auto found = downloads_.find(url);
    return found == downloads_.end() ? 0 : found->second.waiters.size();
  }

  static bool isSupportedUrl(const std::string& url);
  // The pixels the view draws a picture into: its bounds at the screen's
  // scale (the screen's own size while it has none), and whether the
  // picture fits inside them or covers them.
  static graphics::DrawnSize drawnSizeOf(const ImageView& view, double zoom = 1);

 private:
  struct Pending {
    std::weak_ptr<ImageView> view;
    std::uint64_t token = 0;
    std::string url;
    graphics::DrawnSize drawn;
    Completion completion;
  };
  // The views' loads, by their view and token.
  using Waiters = std::vector<std::pair<const ImageView*, std::uint64_t>>;
  // One download of a URL, for every view that waits for it.
  struct Download {
    std::shared_ptr<net::HttpRequest> request;  // none while it waits for a place
    Waiters waiters;
    std::list<std::string>::iterator place;  // in waiting_, while it waits
  };

  ImageLoader();
  // The view's load, when it is still the one with this token.
  Pending* pendingFor(const ImageView* key, std::uint64_t token);
  void readDisk(const ImageView* key, std::uint64_t token, const std::string& url, graphics::DrawnSize drawn);
  void download(const ImageView* key, const Pending& pending);
  void startDownloads();
  void downloaded(const std::string& url, const std::shared_ptr<net::HttpRequest>& request);
  void decoded(const Waiters& waiters, const std::string& url, const graphics::Image& image);
  void finish(const ImageView* key, const graphics::Image& image, ImageLoadError error);
  // Takes the view's load out of its download, which ends when no view is left waiting.
  void leaveDownload(const ImageView* key, std::uint64_t token, const std::string& url);

  ImageMemoryCache memory_{kDefaultMemoryLimit};
  net::ResponseCache disk_{"ImageCache", kMaxBodyBytes};
  std::unordered_map<const ImageView*, Pending> pending_;
  std::unordered_map<std::string, Download> downloads_;
  // Pictures downloaded and being decoded, with the views that asked for
  // them meanwhile: their disk reads missed before the picture was stored,
  // and a download of their own would fetch it a second time.
  std::unordered_map<std::string, Waiters> decoding_;
  std::list<std::string> waiting_;  // the downloads waiting for a place, the latest last
  std::size_t running_ = 0;
  std::uint64_t nextToken_ = 1;
};

// The usual way to call it.
inline void setImageWithURL(const std::shared_ptr<ImageView>& view, const std::string& url,
                            const graphics::Image& placeholder = {}, ImageLoader::Completion completion = {},
                            double zoom = 1) {
  ImageLoader::shared().setImageWithURL(view, url, placeholder, std::move(completion), zoom);
}

}  // namespace ui
