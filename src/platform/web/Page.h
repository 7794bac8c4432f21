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
// layout and drawing never follow more levels than that. Main thread only.
class Page {
 public:
  // onImageArrival: a picture came in; the page wants laying out again.
  Page(const std::string& html, std::string url, std::function<void()> onImageArrival);
  ~Page();
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

  const std::string& url() const { return url_; }
  std::string title() const;
  // The size of the laid-out page; at least the width asked for.
  graphics::Size layout(int width, int viewportHeight);
  graphics::Size size() const;
  void draw(graphics::Canvas& canvas, const graphics::Rect& clip) const;

  // The resolved address of the link under the point (page pixels).
  std::optional<std::string> linkAt(graphics::Point point) const;
  // The first link whose text or address (as written or resolved) is this.
  std::optional<std::string> findLink(const std::string& textOrHref) const;
  bool isLoadingImages() const;

 private:
  struct Document;
  std::string url_;
  std::unique_ptr<PageContainer> container_;
  std::unique_ptr<Document> document_;
};

}  // namespace web
