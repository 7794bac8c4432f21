#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Geometry.h"

namespace web {

class PageContainer;

// One parsed page: laid out to a width, drawn onto a canvas in page
// pixels, and asked for its links. Scripts are never run. The page is read
// within HtmlBounds (BoundedHtml.h): deeper elements lose their tags, so
// layout and drawing never follow more levels than that. Main thread only,
// but for make and layOutOffMain, whose reading and layout run on a worker.
class Page {
 public:
  using Ready = std::function<void(std::shared_ptr<Page> page)>;

  // onImageArrival: a picture came in; the page wants laying out again.
  // Read on the main loop, the page asks at once for its first pictures
  // (PageImages), so those in memory are there for its first layout.
  Page(const std::string& html, std::string url, std::function<void()> onImageArrival);
  // Makes the HTML off the main loop, reads the page and lays it out at
  // the viewport's width; ready gets it on the main loop. A page larger
  // than a frame's reading is read and laid out off the main loop too,
  // which waits for none of it, however hostile the page; one with
  // pictures comes back once between reading and layout, to ask for its
  // first ones (those in memory are there at once), so its first layout
  // has their sizes. A smaller one is read on the main loop in one turn,
  // where it shows sooner than after a worker's hand-offs. Once the owner
  // (the load that wants the page) is gone, nothing more is made, read,
  // fetched or laid out for it, and ready is never called.
  static void make(std::function<std::string()> html, std::string url, graphics::Size viewport,
                   std::function<void()> onImageArrival, std::weak_ptr<const void> owner, Ready ready);
  ~Page();
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

  const std::string& url() const { return url_; }
  std::string title() const;
  // The size of the laid-out page; at least the width asked for.
  graphics::Size layout(int width, int viewportHeight);
  graphics::Size size() const;
  // The width of the last layout; -1 before the first.
  int laidOutWidth() const { return laidOutWidth_; }
  // Larger than a frame's reading, as make decides: laying it out would
  // hold the main loop, so it is laid out again by layOutOffMain.
  bool isLarge() const { return large_; }
  // Lays the page out on a worker, again while pictures come in meanwhile
  // and the owner is there; ready gets it on the main loop. Until then
  // nothing may use the page there (draw it, ask its size or links): the
  // engine's page is never used by two threads at once.
  static void layOutOffMain(const std::shared_ptr<Page>& page, int width, int height, std::weak_ptr<const void> owner,
                            Ready ready);
  void draw(graphics::Canvas& canvas, const graphics::Rect& clip) const;

  // The resolved address of the link under the point (page pixels).
  std::optional<std::string> linkAt(graphics::Point point) const;
  // The first link whose text or address (as written or resolved) is this.
  std::optional<std::string> findLink(const std::string& textOrHref) const;
  bool isLoadingImages() const;
  // The part of the page shown (page pixels): the pictures near it are
  // fetched, as the reader scrolls.
  void show(const graphics::Rect& shown);

 private:
  struct Document;
  Page(std::string url, std::function<void()> onImageArrival);
  void read(const std::string& html);

  std::string url_;
  bool large_ = false;
  int laidOutWidth_ = -1;
  std::unique_ptr<PageContainer> container_;
  std::unique_ptr<Document> document_;
};

}  // namespace web
