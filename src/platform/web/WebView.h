#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/View.h"
#include "platform/web/WebViewDelegate.h"

namespace net {
class HttpRequest;
}
namespace ui {
class GestureRecognizer;
class ScrollView;
}  // namespace ui

namespace web {

class Page;
class PageView;

// A page of the web inside the app: fetched over http(s) or given as an
// HTML string, laid out and drawn by the layout engine in a scroll view.
// No script ever runs. Every load asks the delegate's policy first; after
// the policy allows it, an address that is not http(s) still loads nothing.
// A page that fails to load leaves the page shown before. A page is made,
// read and laid out on a thread of its own (Page), never on the main loop,
// and one that a newer load or the view's going overtakes meanwhile is
// dropped; a page laid out again (a picture in, a new width) shows its last
// layout, links and all, until the next is in. A load finishes when its
// page first shows, as laid out or, when the engine is late, as plain text
// (Page::kPlainAfter). The page is told what shows of it at each scroll,
// and fetches the pictures near that (PageImages). A tap on a link, or
// followLink, is a "link clicked" load. While the view is out of the
// window (covered by a screen pushed over it), its pages give their
// processes back and keep what they show (Page::setOutOfSight). Main
// thread only.
class WebView : public ui::View {
 public:
  // The least a page is shrunk to fit: its text at half its size, the
  // 12 to 16 pixels of the pages the app shows at 6 to 8 points, is still
  // read without zooming, as a phone's web view keeps it. One line wider
  // than twice the view (an address, a line of code, a table's cell)
  // would otherwise shrink the whole page to nothing readable.
  static constexpr double kLeastFitScale = 0.5;

  explicit WebView(const graphics::Rect& frame = {});
  ~WebView() override;

  void setDelegate(std::weak_ptr<WebViewDelegate> delegate) { delegate_ = std::move(delegate); }

  void loadRequest(const std::string& url);
  // An empty base leaves relative links as written (the policy sees them so).
  void loadHTMLString(const std::string& html, const std::string& baseUrl);
  // The same for HTML that takes making (outside markup to clean): made
  // off the main loop, just before the page is read there.
  void loadHTML(std::function<std::string()> makeHtml, const std::string& baseUrl);
  bool isLoading() const { return loading_; }
  // Every page this view shows, fetched or given, is made through the
  // filter first, off the main loop: a screen of the portal's pages has
  // them cleaned as the portal's other HTML is.
  void setPageFilter(std::function<std::string(const std::string&)> filter) { filter_ = std::move(filter); }

  bool canGoBack() const;
  void goBack();
  bool canGoForward() const;
  void goForward();

  // A page wider than the view is shrunk to its width, down to
  // kLeastFitScale, and scrolls sideways past it.
  bool scalesPageToFit() const { return scalesPageToFit_; }
  void setScalesPageToFit(bool scales);
  double pageScale() const;
  // Shown in place of a picture of the page that is not there: until it
  // arrives, while it is decoded again, or when it cannot be had. Set
  // before the first page shows.
  void setPicturePlaceholder(graphics::Image placeholder);

  const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
  // The page shown: its address ("about:blank" for an HTML string without
  // a base; empty before the first page) and its title.
  std::string url() const;
  std::string title() const;

  // Follows the page's first link with this text or address, as a tap
  // would; false when the page has no such link.
  bool followLink(const std::string& textOrHref);

  void layoutSubviews() override;

 protected:
  // Out of the window, the page shown and the one being made rest.
  void didMoveToWindow() override;

 private:
  struct Entry {
    std::string url;
    std::function<std::string()> html;  // makes an HTML string's own text
  };

  // Redirects are followed here (the HTTP client does not), each asking the
  // policy again as part of the same load, up to a limit that stops loops.
  static constexpr int kMaxRedirects = 10;

  // Asks the policy and starts the load; a refused one leaves no trace.
  void navigate(const Entry& entry, NavigationType type, std::optional<std::size_t> historyIndex);
  bool allows(const Entry& entry, NavigationType type);
  void fetch(const Entry& entry, std::optional<std::size_t> historyIndex, int redirectsLeft);
  // Has the page made on its thread, then shows it, unless another load
  // has begun meanwhile.
  void commit(std::function<std::string()> html, const Entry& entry, std::optional<std::size_t> historyIndex);
  // What the page shows is new: the load's page first shown, or the page
  // shown laid out again.
  void pageShown(Page& page, const Entry& entry, std::optional<std::size_t> historyIndex);
  void show(std::shared_ptr<Page> page, const Entry& entry, std::optional<std::size_t> historyIndex);
  void fail(LoadError error);
  void cancelPending();
  void layoutPage();
  // Sizes the page view and the scroll view to the page laid out.
  void placePage(graphics::Size pageSize);
  // Tells the page the part of it that shows.
  void showPart();
  void handleTap(ui::GestureRecognizer& tap);

  std::weak_ptr<WebViewDelegate> delegate_;
  std::function<std::string(const std::string&)> filter_;
  std::shared_ptr<ui::ScrollView> scrollView_;
  std::shared_ptr<PageView> pageView_;
  std::shared_ptr<net::HttpRequest> pending_;
  std::uint64_t generation_ = 0;
  // The load's page being made; its going stops the making.
  std::shared_ptr<Page> making_;
  bool loading_ = false;
  bool scalesPageToFit_ = false;
  double laidOutWidth_ = -1;
  std::vector<Entry> history_;
  std::size_t current_ = 0;  // index into history_ when it is not empty
};

}  // namespace web
