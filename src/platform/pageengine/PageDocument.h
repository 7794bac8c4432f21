#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/graphics/Geometry.h"
#include "platform/pagewire/PageDrawing.h"
#include "platform/pagewire/PageLinks.h"
#include "platform/pagewire/PagePictures.h"

namespace web {

class PageContainer;

// One page as the page engine reads it: laid out to a width, then written
// down as a drawing and its links, which are all that leave the thread that
// made it. Scripts are never run. The page is read within HtmlBounds
// (BoundedHtml.h): deeper elements lose their tags, so layout and drawing
// never follow more levels than that. How long reading and laying out take
// is the page's to decide, whatever its size, so the app does both on a
// process of its own (PageProcess), never in the app. Not thread-safe: one
// thread at a time.
class PageDocument {
 public:
  PageDocument(std::string_view html, std::string url);
  ~PageDocument();
  PageDocument(const PageDocument&) = delete;
  PageDocument& operator=(const PageDocument&) = delete;

  // The size of the laid-out page; at least the width asked for. The
  // page's pictures are told where they stand.
  graphics::Size layout(int width, int viewportHeight);
  graphics::Size size() const;
  // What the last layout draws, and its links.
  PageDrawing drawing();
  PageLinks links() const;
  std::string title() const;
  // The page's pictures: those it holds, the sizes of those arrived, and
  // where the last layout placed them.
  PagePictures& pictures() { return pictures_; }

 private:
  struct Document;
  PagePictures pictures_;
  std::unique_ptr<PageContainer> container_;
  std::unique_ptr<Document> document_;
};

}  // namespace web
