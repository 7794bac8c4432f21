#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/media/LibraryAsset.h"
#include "platform/ui/ImageMemoryCache.h"

namespace media {

// The pictures of library items at one size for one screen that shows
// them (the grid's square thumbnails, the preview's pages), made on workers
// so that the main loop never decodes a photo: a few at a time, in the
// order asked, each kept once made (within a bound of memory) for as long
// as the screen lives. A request lasts as long as its ticket:
// one whose ticket went (its cell shows another item now) is not made, and
// when this object goes, nothing it was asked is made any more and answers
// still under way are dropped. Main thread only.
class LibraryThumbnails : public std::enable_shared_from_this<LibraryThumbnails> {
 public:
  // The picture, or no image for an item that gives no picture (an
  // unreadable file).
  using Answer = std::function<void(const graphics::Image& thumbnail)>;
  // Held by whoever waits for an answer; letting it go withdraws the request.
  using Ticket = std::shared_ptr<const void>;
  // How a worker makes an item's picture; no image when it gives none.
  using Maker = std::function<graphics::Image(const LibraryAsset& asset)>;

  // Made at once, leaving the dispatch pool's other workers to the rest of
  // the app.
  static constexpr std::size_t kAtOnce = 2;
  // Some five screenfuls of the grid's tiles.
  static constexpr std::size_t kKeptBytes = 16 << 20;

  // Square thumbnails `side` pixels a side (LibraryAsset::thumbnail).
  static std::shared_ptr<LibraryThumbnails> make(int side);
  static std::shared_ptr<LibraryThumbnails> make(Maker maker);

  // Answers within the call, with no ticket, when the thumbnail is kept or
  // the item is known to give none; else later on the main loop, while the
  // ticket is held.
  [[nodiscard]] Ticket load(const std::shared_ptr<LibraryAsset>& asset, Answer answer);
  // Whether the item was found to give no picture.
  bool isUnreadable(const LibraryAsset& asset) const { return unreadable_.count(asset.path()) > 0; }

 private:
  explicit LibraryThumbnails(Maker maker) : maker_(std::move(maker)) {}
  struct Waiter {
    std::weak_ptr<const void> ticket;
    Answer answer;
  };
  struct Request {
    std::shared_ptr<LibraryAsset> asset;
    std::vector<Waiter> waiters;
  };
  void startMore();
  void made(const std::string& path, const graphics::Image& thumbnail);

  Maker maker_;
  std::deque<Request> waiting_;
  // Given to a worker, by path.
  std::map<std::string, std::vector<Waiter>> underWay_;
  ui::ImageMemoryCache kept_{kKeptBytes};
  std::set<std::string> unreadable_;
};

}  // namespace media
