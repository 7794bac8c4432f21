#include "platform/pageengine/PageDocument.h"

#include <litehtml/litehtml.h>

#include <vector>

#include "platform/html/BoundedHtml.h"
#include "platform/html/MasterStyleSheet.h"
#include "platform/html/UrlResolve.h"
#include "platform/pageengine/PageContainer.h"

namespace web {

namespace {

// The defaults are parsed once; documents keep a reference to them.
litehtml::context& sharedContext() {
  static litehtml::context* context = [] {
    auto* made = new litehtml::context;
    made->load_master_stylesheet(masterStyleSheet());
    return made;
  }();
  return *context;
}

bool isTag(const litehtml::element::ptr& el, const char* name) {
  const char* tag = el->get_tagName();
  return tag && litehtml::t_strcasecmp(tag, name) == 0;
}

// Everything the page can hold, for drawing it all at once.
const litehtml::position kWholePage(-(1 << 29), -(1 << 29), 1 << 30, 1 << 30);

}  // namespace

struct PageDocument::Document {
  litehtml::document::ptr doc;
};

PageDocument::PageDocument(std::string_view html, std::string url)
    : container_(std::make_unique<PageContainer>(std::move(url), pictures_)),
      document_(std::make_unique<Document>()) {
  // The engine parses with gumbo's default options and builds its tree by
  // recursion, so it is handed the page read once with bounds and written
  // out well-formed; scripts never run, so they need not be carried over.
  static const HtmlRules rules{.drops = [](std::string_view tag) { return tag == "script"; }};
  document_->doc =
      litehtml::document::createFromString(boundedHtml(html, rules).c_str(), container_.get(), &sharedContext());
}

// The document goes before the container it calls while being torn down.
PageDocument::~PageDocument() { document_.reset(); }

graphics::Size PageDocument::layout(int width, int viewportHeight) {
  container_->setViewport(width, viewportHeight);
  if (!document_->doc) return {double(width), 0};
  document_->doc->render(width);
  container_->placeImages(document_->doc->root());
  return size();
}

graphics::Size PageDocument::size() const {
  if (!document_->doc) return {};
  return {double(document_->doc->width()), double(document_->doc->height())};
}

PageDrawing PageDocument::drawing() {
  PageDrawing drawing;
  drawing.setSize(size());
  if (!document_->doc) return drawing;
  container_->beginRecording(&drawing);
  document_->doc->draw(reinterpret_cast<litehtml::uint_ptr>(&drawing), 0, 0, &kWholePage);
  container_->endRecording();
  return drawing;
}

PageLinks PageDocument::links() const {
  PageLinks links;
  if (!document_->doc || !document_->doc->root()) return links;
  // Each element's place is its parent's and its own offset within it. A
  // link shows where what it holds shows, and where it stands itself when
  // it is a box of its own.
  struct Visit {
    litehtml::element::ptr el;
    int parentX, parentY;
    bool inLink;
  };
  std::vector<Visit> stack{{document_->doc->root(), 0, 0, false}};
  // Links do not nest, and the elements are visited in the page's order,
  // so what stands in a link comes right after it.
  std::vector<PageLinks::Link> found;
  while (!stack.empty()) {
    const Visit visit = std::move(stack.back());
    stack.pop_back();
    const litehtml::element::ptr& el = visit.el;
    const litehtml::position place = el->get_position();
    const litehtml::position at(visit.parentX + place.x, visit.parentY + place.y, place.width, place.height);
    bool inLink = visit.inLink;
    const char* href = isTag(el, "a") ? el->get_attr("href") : nullptr;
    if (href && !inLink) {
      litehtml::tstring text;
      el->get_text(text);
      found.push_back({href, resolveUrl(container_->baseUrl(), href), PageLinks::collapsed(text), {}});
      inLink = true;
      if (el->get_display() != litehtml::display_inline && at.width > 0 && at.height > 0)
        found.back().boxes.push_back({double(at.x), double(at.y), double(at.width), double(at.height)});
    }
    const std::size_t children = el->get_children_count();
    if (inLink && children == 0 && at.width > 0 && at.height > 0)
      found.back().boxes.push_back({double(at.x), double(at.y), double(at.width), double(at.height)});
    for (std::size_t i = children; i > 0; --i)
      stack.push_back({el->get_child(static_cast<int>(i - 1)), at.x, at.y, inLink});
  }
  for (auto& link : found) links.add(std::move(link));
  return links;
}

std::string PageDocument::title() const { return container_->caption(); }

}  // namespace web
