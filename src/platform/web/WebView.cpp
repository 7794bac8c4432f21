#include "platform/web/WebView.h"

#include <algorithm>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/html/UrlResolve.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/ResponseCache.h"
#include "platform/net/TextDecoding.h"
#include "platform/net/UrlParts.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/web/PageProcesses.h"
#include "platform/web/PageView.h"

namespace web {

namespace {

constexpr const char* kBlankPage = "about:blank";

bool isWebAddress(const std::string& url) {
  const std::string scheme = schemeOf(url);
  return (scheme == "http" || scheme == "https") && net::isValidUrl(url);
}

// Tells the web view each move, so that the page fetches the pictures
// near what shows.
class PageScrollView final : public ui::ScrollView {
 public:
  using ui::ScrollView::ScrollView;
  std::function<void()> moved;

 protected:
  void contentOffsetChanged() override {
    if (moved) moved();
  }
};

}  // namespace

WebView::WebView(const graphics::Rect& frame)
    : ui::View(frame),
      scrollView_(std::make_shared<PageScrollView>(graphics::Rect{{0, 0}, frame.size})),
      pageView_(std::make_shared<PageView>()) {
  // The scroll view lives in this view, which lets go of it as it goes.
  static_cast<PageScrollView&>(*scrollView_).moved = [this] { showPart(); };
  setBackgroundColor(graphics::Color::white());
  scrollView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
  scrollView_->setBackgroundColor(graphics::Color::clear());
  pageView_->setBackgroundColor(graphics::Color::clear());
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  // The recognizer lives on the page view, which this view owns.
  tap->addTarget([this](ui::GestureRecognizer& recognizer) { handleTap(recognizer); });
  pageView_->addGestureRecognizer(tap);
  scrollView_->addSubview(pageView_);
  addSubview(scrollView_);
  // A page's process takes longer to start than most pages take to lay
  // out: one starts while the view waits for its first page.
  PageProcesses::prepare();
}

WebView::~WebView() {
  static_cast<PageScrollView&>(*scrollView_).moved = nullptr;
  cancelPending();
}

void WebView::loadRequest(const std::string& url) { navigate({url, {}}, NavigationType::Other, std::nullopt); }

void WebView::loadHTMLString(const std::string& html, const std::string& baseUrl) {
  // Held once: the load and its history entry share it.
  loadHTML([html = std::make_shared<const std::string>(html)] { return *html; }, baseUrl);
}

void WebView::loadHTML(std::function<std::string()> makeHtml, const std::string& baseUrl) {
  navigate({baseUrl.empty() ? kBlankPage : baseUrl, std::move(makeHtml)}, NavigationType::Other, std::nullopt);
}

bool WebView::canGoBack() const { return !history_.empty() && current_ > 0; }

void WebView::goBack() {
  if (canGoBack()) navigate(history_[current_ - 1], NavigationType::BackForward, current_ - 1);
}

bool WebView::canGoForward() const { return !history_.empty() && current_ + 1 < history_.size(); }

void WebView::goForward() {
  if (canGoForward()) navigate(history_[current_ + 1], NavigationType::BackForward, current_ + 1);
}

void WebView::setScalesPageToFit(bool scales) {
  scalesPageToFit_ = scales;
  if (pageView_->page()) placePage(pageView_->page()->size());
}

void WebView::setPicturePlaceholder(graphics::Image placeholder) {
  pageView_->setPicturePlaceholder(std::move(placeholder));
}

double WebView::pageScale() const { return pageView_->scale(); }

std::string WebView::url() const { return pageView_->page() ? pageView_->page()->url() : std::string(); }

std::string WebView::title() const { return pageView_->page() ? pageView_->page()->title() : std::string(); }

bool WebView::followLink(const std::string& textOrHref) {
  const Page* page = pageView_->page();
  const auto link = page ? page->findLink(textOrHref) : std::nullopt;
  if (!link) return false;
  navigate({*link, {}}, NavigationType::LinkClicked, std::nullopt);
  return true;
}

void WebView::layoutSubviews() {
  if (bounds().size.width != laidOutWidth_) layoutPage();
}

void WebView::didMoveToWindow() {
  const bool outOfSight = !window();
  if (Page* page = pageView_->page()) page->setOutOfSight(outOfSight);
  if (making_) making_->setOutOfSight(outOfSight);
}

void WebView::navigate(const Entry& entry, NavigationType type, std::optional<std::size_t> historyIndex) {
  if (!allows(entry, type)) return;
  cancelPending();
  loading_ = true;
  const std::uint64_t generation = generation_;
  if (auto delegate = delegate_.lock()) delegate->didStartLoad(*this);
  if (generation != generation_) return;  // the delegate started another load

  if (entry.html) {
    // As on the phone, the page arrives on a later turn of the run loop.
    commit(entry.html, entry, historyIndex);
    return;
  }
  fetch(entry, historyIndex, kMaxRedirects);
}

bool WebView::allows(const Entry& entry, NavigationType type) {
  if (auto delegate = delegate_.lock()) {
    if (!delegate->shouldStartLoadWithRequest(*this, entry.url, type)) return false;
  }
  if (!entry.html && !isWebAddress(entry.url)) {
    foundation::log("web view: not loading a non-web address");
    return false;
  }
  return true;
}

void WebView::fetch(const Entry& entry, std::optional<std::size_t> historyIndex, int redirectsLeft) {
  const std::uint64_t generation = generation_;
  std::weak_ptr<View> weak = weak_from_this();
  pending_ = net::HttpRequest::make(entry.url);
  pending_->setMakesText(false);  // the page reads its own bytes, below
  pending_->setCompletion([weak, generation, entry, historyIndex,
                           redirectsLeft](const std::shared_ptr<net::HttpRequest>& done) {
    auto self = std::static_pointer_cast<WebView>(weak.lock());
    if (!self || self->generation_ != generation) return;
    self->pending_.reset();
    const int status = done->status();
    const std::string location = done->responseHeader("Location");
    if (done->failed()) {
      self->fail({0, done->error().message});
    } else if (status / 100 == 3 && !location.empty()) {
      const Entry next{resolveUrl(entry.url, location), {}};
      if (redirectsLeft > 0 && self->allows(next, NavigationType::Other)) {
        if (self->generation_ != generation) return;  // the delegate started another load
        self->fetch(next, historyIndex, redirectsLeft - 1);
      } else {
        self->fail({status, "a redirect was not followed"});
      }
    } else if (status / 100 != 2) {
      self->fail({status, "the server answered " + std::to_string(status)});
    } else {
      // Pages go into the shared response cache, which the reader can size
      // and clear in the settings.
      foundation::dispatchGlobal([done] { net::ResponseCache::shared().storeAnswer(*done); });
      // The page's text is made from its bytes on the page's thread: on the
      // main loop a large page would hold a turn, and on the network thread
      // a page of bytes that do not decode (a converter's call for each)
      // would hold every other request.
      self->commit(
          [done] {
            return net::decodePageText(done->responseData(), done->responseHeader("Content-Type"),
                                       done->preferredEncoding());
          },
          entry, historyIndex);
    }
  });
  pending_->start();
}

void WebView::commit(std::function<std::string()> html, const Entry& entry, std::optional<std::size_t> historyIndex) {
  std::weak_ptr<View> weak = weak_from_this();
  if (filter_) html = [made = std::move(html), filter = filter_] { return filter(made()); };
  making_ = Page::make(std::move(html), entry.url, bounds().size, [weak, entry, historyIndex](Page& page) {
    if (auto self = std::static_pointer_cast<WebView>(weak.lock())) self->pageShown(page, entry, historyIndex);
  });
  // A view loaded before it is put in the window (or in a screen already
  // covered) lays its page out once, then rests.
  making_->setOutOfSight(!window());
}

void WebView::pageShown(Page& page, const Entry& entry, std::optional<std::size_t> historyIndex) {
  if (&page == making_.get()) return show(std::move(making_), entry, historyIndex);
  if (&page != pageView_->page()) return;
  placePage(page.size());
  if (page.laidOutWidth() != static_cast<int>(bounds().size.width)) layoutPage();
}

void WebView::show(std::shared_ptr<Page> page, const Entry& entry, std::optional<std::size_t> historyIndex) {
  const int width = page->laidOutWidth();
  pageView_->setPage(std::move(page));
  scrollView_->setContentOffset({0, 0});
  placePage(pageView_->page()->size());
  // The view may have changed its width while the page was being made.
  if (width == static_cast<int>(bounds().size.width)) {
    laidOutWidth_ = bounds().size.width;
  } else {
    layoutPage();
  }
  if (historyIndex) {
    current_ = *historyIndex;
  } else {
    if (!history_.empty()) history_.resize(current_ + 1);
    history_.push_back(entry);
    current_ = history_.size() - 1;
  }
  loading_ = false;
  if (auto delegate = delegate_.lock()) delegate->didFinishLoad(*this);
}

void WebView::fail(LoadError error) {
  loading_ = false;
  foundation::log("web view: load failed (" + std::to_string(error.status) + ")");
  if (auto delegate = delegate_.lock()) delegate->didFailLoadWithError(*this, error);
}

void WebView::cancelPending() {
  ++generation_;
  making_.reset();
  if (pending_) pending_->cancel();
  pending_.reset();
  loading_ = false;
}

void WebView::layoutPage() {
  const graphics::Size viewport = bounds().size;
  laidOutWidth_ = viewport.width;
  if (Page* page = pageView_->page()) page->layOut(static_cast<int>(viewport.width), static_cast<int>(viewport.height));
}

void WebView::placePage(graphics::Size size) {
  const graphics::Size viewport = bounds().size;
  const double scale = scalesPageToFit_ && size.width > viewport.width && viewport.width > 0
                           ? std::max(viewport.width / size.width, kLeastFitScale)
                           : 1;
  pageView_->setScale(scale);
  const graphics::Size shown{size.width * scale, size.height * scale};
  pageView_->setFrame({{0, 0}, shown});
  scrollView_->setContentSize(shown);
  showPart();
}

void WebView::showPart() {
  Page* page = pageView_->page();
  if (!page) return;
  const double scale = pageView_->scale();
  const graphics::Rect shown = scrollView_->bounds();
  pageView_->setShownPart(shown);
  page->show({shown.origin.x / scale, shown.origin.y / scale, shown.size.width / scale, shown.size.height / scale});
}

void WebView::handleTap(ui::GestureRecognizer& tap) {
  const Page* page = pageView_->page();
  if (!page || tap.state() != ui::GestureState::Ended) return;
  const graphics::Point at = tap.locationInView(pageView_.get());
  const double scale = pageView_->scale();
  if (const auto link = page->linkAt({at.x / scale, at.y / scale})) {
    navigate({*link, {}}, NavigationType::LinkClicked, std::nullopt);
  }
}

}  // namespace web
