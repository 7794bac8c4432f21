#include "platform/web/Page.h"

#include <malloc.h>

#include <cctype>
#include <cmath>

#include "platform/foundation/RunLoop.h"
#include "platform/web/BoundedHtml.h"
#include "platform/web/MasterStyleSheet.h"
#include "platform/web/PageContainer.h"
#include "platform/web/UrlResolve.h"

namespace web {

namespace {

// The most HTML that is read on the main loop, in bytes: an article of
// 5,000 characters and its pictures (some 20 KB) is read and laid out in
// well under a frame there; the bounds keep the cost of a page this size
// in step with its size, whatever its markup.
constexpr std::size_t kReadOnTheLoop = 32 * 1024;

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

std::string collapsed(const std::string& text) {
  std::string out;
  bool space = false;
  for (const char c : text) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      space = !out.empty();
    } else {
      if (space) out += ' ';
      space = false;
      out += c;
    }
  }
  return out;
}

template <class Visit>
bool visitLinks(const litehtml::element::ptr& el, const Visit& visit) {
  if (isTag(el, "a") && el->get_attr("href") && visit(el)) return true;
  for (std::size_t i = 0; i < el->get_children_count(); ++i) {
    if (visitLinks(el->get_child(static_cast<int>(i)), visit)) return true;
  }
  return false;
}

}  // namespace

struct Page::Document {
  litehtml::document::ptr doc;
};

Page::Page(std::string url, std::function<void()> onImageArrival)
    : url_(std::move(url)),
      container_(std::make_unique<PageContainer>(url_, std::move(onImageArrival))),
      document_(std::make_unique<Document>()) {}

Page::Page(const std::string& html, std::string url, std::function<void()> onImageArrival)
    : Page(std::move(url), std::move(onImageArrival)) {
  read(html);
}

namespace {

// Work for a page whose owner went stops: the page goes, on the main loop
// where it was made, and nothing more is read or laid out for it.
bool letGoIfUnowned(std::shared_ptr<Page>& page, const std::weak_ptr<const void>& owner) {
  if (!owner.expired()) return false;
  foundation::dispatchMain([page = std::move(page)] {});
  return true;
}

}  // namespace

void Page::make(std::function<std::string()> html, std::string url, graphics::Size viewport,
                std::function<void()> onImageArrival, std::weak_ptr<const void> owner, Ready ready) {
  std::shared_ptr<Page> page(new Page(std::move(url), std::move(onImageArrival)));
  const int width = static_cast<int>(viewport.width);
  const int height = static_cast<int>(viewport.height);
  page->container_->setViewport(width, height);
  // The page is handed on, never kept, so that it goes on the main loop,
  // where going cancels its pictures under way.
  foundation::dispatchGlobal([page = std::move(page), html = std::move(html), width, height, owner = std::move(owner),
                              ready = std::move(ready)]() mutable {
    if (letGoIfUnowned(page, owner)) return;
    std::string text = html();
    html = nullptr;
    if (letGoIfUnowned(page, owner)) return;
    // A page as small as an article is read and laid out within a frame:
    // on the main loop, in one turn, it is shown sooner than after the
    // worker's hand-offs.
    if (text.size() <= kReadOnTheLoop) {
      foundation::dispatchMain([page = std::move(page), text = std::move(text), width, height,
                                owner = std::move(owner), ready = std::move(ready)] {
        if (owner.expired()) return;
        page->read(text);
        page->layout(width, height);
        ready(page);
      });
      return;
    }
    page->read(text);
    std::string().swap(text);
    if (letGoIfUnowned(page, owner)) return;
    // Without pictures the page is laid out here; with them, once the main
    // loop has asked for its first ones.
    const bool hasPictures = page->container_->images().hasPictures();
    if (!hasPictures) page->layout(width, height);
    foundation::dispatchMain([page = std::move(page), width, height, hasPictures, owner = std::move(owner),
                              ready = std::move(ready)]() mutable {
      if (owner.expired()) return;
      if (!hasPictures) return ready(page);
      page->container_->images().fetchNear();
      layOutOffMain(page, width, height, std::move(owner), std::move(ready));
    });
  });
}

void Page::layOutOffMain(const std::shared_ptr<Page>& page, int width, int height, std::weak_ptr<const void> owner,
                         Ready ready) {
  foundation::dispatchGlobal([page = std::shared_ptr<Page>(page), width, height, owner = std::move(owner),
                              ready = std::move(ready)]() mutable {
    if (letGoIfUnowned(page, owner)) return;
    const std::size_t arrivals = page->container_->images().arrivals();
    page->layout(width, height);
    foundation::dispatchMain([page = std::move(page), width, height, arrivals, owner = std::move(owner),
                              ready = std::move(ready)]() mutable {
      if (owner.expired()) return;
      // A picture that came in meanwhile may have missed the layout.
      if (page->container_->images().arrivals() != arrivals)
        return layOutOffMain(page, width, height, std::move(owner), std::move(ready));
      ready(page);
    });
  });
}

void Page::read(const std::string& html) {
  // The engine parses with gumbo's default options and builds its tree by
  // recursion, so it is handed the page read once with bounds and written
  // out well-formed; scripts never run, so they need not be carried over.
  static const HtmlRules rules{.drops = [](std::string_view tag) { return tag == "script"; }};
  large_ = html.size() > kReadOnTheLoop;
  document_->doc =
      litehtml::document::createFromString(boundedHtml(html, rules).c_str(), container_.get(), &sharedContext());
  // Read on the main loop, the page asks for its first pictures at once:
  // those in memory are there for its first layout.
  if (foundation::RunLoop::main().isLoopThread()) container_->images().fetchNear();
}

// The document goes before the container it calls while being torn down.
Page::~Page() {
  document_.reset();
  // A large page leaves tens of thousands of small freed blocks among live
  // ones, which the allocator keeps from the system: the next screens
  // would start 100 MB higher. Given back on a worker, as it takes a while.
  if (large_) foundation::dispatchGlobal([] { malloc_trim(0); });
}

std::string Page::title() const { return container_->caption(); }

graphics::Size Page::layout(int width, int viewportHeight) {
  container_->setViewport(width, viewportHeight);
  laidOutWidth_ = width;
  if (!document_->doc) return {double(width), 0};
  document_->doc->render(width);
  container_->placeImages(document_->doc->root());
  return size();
}

graphics::Size Page::size() const {
  if (!document_->doc) return {};
  return {double(document_->doc->width()), double(document_->doc->height())};
}

void Page::draw(graphics::Canvas& canvas, const graphics::Rect& clip) const {
  if (!document_->doc) return;
  const litehtml::position area(static_cast<int>(std::floor(clip.origin.x)), static_cast<int>(std::floor(clip.origin.y)),
                                static_cast<int>(std::ceil(clip.size.width)) + 1,
                                static_cast<int>(std::ceil(clip.size.height)) + 1);
  container_->beginDrawing(&canvas);
  document_->doc->draw(reinterpret_cast<litehtml::uint_ptr>(&canvas), 0, 0, &area);
  container_->endDrawing();
}

std::optional<std::string> Page::linkAt(graphics::Point point) const {
  if (!document_->doc || !document_->doc->root()) return std::nullopt;
  const int x = static_cast<int>(std::floor(point.x));
  const int y = static_cast<int>(std::floor(point.y));
  for (auto el = document_->doc->root()->get_element_by_point(x, y, x, y); el; el = el->parent()) {
    if (isTag(el, "a")) {
      if (const char* href = el->get_attr("href")) return resolveUrl(container_->baseUrl(), href);
    }
  }
  return std::nullopt;
}

std::optional<std::string> Page::findLink(const std::string& textOrHref) const {
  if (!document_->doc || !document_->doc->root()) return std::nullopt;
  std::optional<std::string> found;
  visitLinks(document_->doc->root(), [&](const litehtml::element::ptr& el) {
    const std::string href = el->get_attr("href");
    const std::string resolved = resolveUrl(container_->baseUrl(), href);
    litehtml::tstring text;
    el->get_text(text);
    if (href == textOrHref || resolved == textOrHref || collapsed(text) == collapsed(textOrHref)) {
      found = resolved;
      return true;
    }
    return false;
  });
  return found;
}

bool Page::isLoadingImages() const { return container_->images().isLoading(); }

void Page::show(const graphics::Rect& shown) { container_->images().show(shown.origin.y, shown.size.height); }

}  // namespace web
