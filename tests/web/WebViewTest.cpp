#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <future>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/net/CurlTransfer.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ResponseCache.h"
#include "platform/pageengine/PageDocument.h"
#include "platform/pagewire/PageDrawing.h"
#include "platform/ui/FrameRenderer.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Window.h"
#include "platform/foundation/SerialThread.h"
#include "platform/web/Page.h"
#include "platform/web/PageImages.h"
#include "platform/web/PageView.h"
#include "platform/web/WebView.h"
#include "portal-sim/PortalSim.h"
#include "portal-sim/SimControl.h"
#include "support/ReaderFixture.h"

namespace {

using web::NavigationType;

// How long a page waits for the engine before showing its plain text.
const double kPlainAfter = std::chrono::duration<double>(web::Page::kPlainAfter).count();

// Writes down what the web view tells it; refuses addresses containing
// `refuse` when set.
class Recorder : public web::WebViewDelegate {
 public:
  bool shouldStartLoadWithRequest(web::WebView&, const std::string& url, NavigationType type) override {
    asked.emplace_back(url, type);
    return refuse.empty() || url.find(refuse) == std::string::npos;
  }
  void didStartLoad(web::WebView&) override { events.push_back("start"); }
  void didFinishLoad(web::WebView&) override { events.push_back("finish"); }
  void didFailLoadWithError(web::WebView&, const web::LoadError& error) override {
    events.push_back("fail " + std::to_string(error.status));
  }

  std::string refuse;
  std::vector<std::pair<std::string, NavigationType>> asked;
  std::vector<std::string> events;
};

const char* kLinksPage =
    "<html><head><title>Links</title></head><body style=\"margin:0;font-size:30px\">"
    "<div><a href=\"ad.html\">Next page</a></div>"
    "<div><a href=\"refused.html\">Refused page</a></div>"
    "<div><a href=\"mailto:desk@example.com\">Mail us</a></div>"
    "<div><a href=\"missing.html\">Missing page</a></div>"
    "</body></html>";

class WebViewTest : public harness::ReaderFixture {
 protected:
  void SetUp() override {
    ReaderFixture::SetUp();
    sim.script("/web/links.html", {.body = kLinksPage, .contentType = "text/html; charset=utf-8"});
    harness.window()->addSubview(webView);
    webView->setDelegate(recorder);
  }

  std::string url(const std::string& path) const { return sim.baseUrl() + path; }
  bool settle() {
    return harness.runUntilDoneOrIdle([&] { return !webView->isLoading(); });
  }
  void open(const std::string& address) {
    webView->loadRequest(address);
    ASSERT_TRUE(settle());
  }

  harness::AppHarness& harness = reader.harness();
  std::shared_ptr<web::WebView> webView = std::make_shared<web::WebView>(graphics::Rect{0, 0, 375, 600});
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

bool isInk(graphics::Color c) { return c.alpha > 0.5 && c.red < 0.5 && c.green < 0.5 && c.blue < 0.5; }

// Text drawn twice may differ by a step of ink at a glyph's edge.
int differingPixels(const graphics::Image& a, const graphics::Image& b) {
  int differing = 0;
  for (int y = 0; y < a.pixelHeight(); ++y) {
    for (int x = 0; x < a.pixelWidth(); ++x) {
      const graphics::Color p = a.pixelAt(x, y), q = b.pixelAt(x, y);
      differing += std::abs(p.red - q.red) + std::abs(p.green - q.green) + std::abs(p.blue - q.blue) > 0.1;
    }
  }
  return differing;
}

TEST_F(WebViewTest, AnHtmlStringWithoutBaseIsAskedForThenDrawnAndNoScriptRuns) {
  webView->loadHTMLString(
      "<html><head><title>Local</title><script>document.title = 'ran';</script></head>"
      "<body style=\"margin:0\"><div style=\"background:#ff0000;width:100px;height:50px\"></div>"
      "<p style=\"margin:0;font-size:40px;color:#000000\">WWWW</p><script>document.write('XXXX')</script></body></html>",
      "");
  EXPECT_EQ(recorder->events, std::vector<std::string>{"start"});  // the page itself comes on a later turn
  ASSERT_TRUE(settle());

  ASSERT_EQ(recorder->asked.size(), 1u);
  EXPECT_EQ(recorder->asked[0].first, "about:blank");
  EXPECT_EQ(recorder->asked[0].second, NavigationType::Other);
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"start", "finish"}));
  EXPECT_EQ(webView->title(), "Local");

  const graphics::Image shot = ui::capture(*webView, 1);
  EXPECT_EQ(shot.pixelAt(50, 25), (graphics::Color{1, 0, 0, 1}));
  int inkInText = 0, inkBelow = 0;
  for (int y = 50; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) inkInText += isInk(shot.pixelAt(x, y));
  }
  for (int y = 120; y < 600; ++y) {
    for (int x = 0; x < 375; ++x) inkBelow += isInk(shot.pixelAt(x, y));
  }
  EXPECT_GT(inkInText, 100);
  EXPECT_EQ(inkBelow, 0);  // the script's text never shows
}

TEST_F(WebViewTest, ATappedLinkLoadsTheNextPageAndBackAndForwardWalkTheHistory) {
  open(url("web/links.html"));
  EXPECT_EQ(webView->title(), "Links");
  EXPECT_FALSE(webView->canGoBack());
  recorder->events.clear();

  // The first link's line is at the top of the page; tap it where it is drawn.
  harness.tapAt(webView->convertPointToView({30, 15}, nullptr));
  ASSERT_TRUE(settle());
  EXPECT_EQ(recorder->asked.back(), std::make_pair(url("web/ad.html"), NavigationType::LinkClicked));
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"start", "finish"}));
  EXPECT_EQ(webView->url(), url("web/ad.html"));
  EXPECT_EQ(webView->title(), "澜屿网");
  EXPECT_EQ(sim.requestsTo("/web/ad.html").size(), 1u);

  ASSERT_TRUE(webView->canGoBack());
  webView->goBack();
  ASSERT_TRUE(settle());
  EXPECT_EQ(recorder->asked.back(), std::make_pair(url("web/links.html"), NavigationType::BackForward));
  EXPECT_EQ(webView->url(), url("web/links.html"));
  EXPECT_FALSE(webView->canGoBack());
  ASSERT_TRUE(webView->canGoForward());

  webView->goForward();
  ASSERT_TRUE(settle());
  EXPECT_EQ(webView->url(), url("web/ad.html"));
  EXPECT_FALSE(webView->canGoForward());
}

TEST_F(WebViewTest, LoadedPagesGoIntoTheSharedResponseCacheAndFailuresDoNot) {
  auto& cache = net::ResponseCache::shared();
  open(url("web/ad.html"));
  ASSERT_TRUE(harness.runUntil([&] { return cache.lookup(url("web/ad.html")).has_value(); }));
  EXPECT_GT(cache.diskSize(), 0u);

  sim.script("/web/gone.html", {.status = 404, .body = "gone", .contentType = "text/html"});
  open(url("web/gone.html"));
  ASSERT_TRUE(harness.runUntilRoadIdle());
  EXPECT_FALSE(cache.lookup(url("web/gone.html")).has_value());

  cache.removeAll();
  EXPECT_EQ(cache.diskSize(), 0u);
}

TEST_F(WebViewTest, WhatThePolicyRefusesAndWhatIsNotWebLoadNothing) {
  open(url("web/links.html"));
  recorder->refuse = "refused";
  recorder->events.clear();
  sim.clearRequests();

  ASSERT_TRUE(webView->followLink("Refused page"));
  ASSERT_TRUE(webView->followLink("mailto:desk@example.com"));  // by its address
  webView->loadRequest("ftp://127.0.0.1:" + std::to_string(sim.port()) + "/web/ad.html");
  webView->loadRequest("not an address");
  EXPECT_EQ(net::HttpClient::shared().requestsInFlight(), 0u);
  ASSERT_TRUE(harness.runUntilRoadIdle());

  const std::vector<std::pair<std::string, NavigationType>> lastAsked(recorder->asked.end() - 4, recorder->asked.end());
  EXPECT_EQ(lastAsked[0], std::make_pair(url("web/refused.html"), NavigationType::LinkClicked));
  EXPECT_EQ(lastAsked[1], std::make_pair(std::string("mailto:desk@example.com"), NavigationType::LinkClicked));
  EXPECT_TRUE(recorder->events.empty());
  EXPECT_TRUE(sim.requests().empty());
  EXPECT_EQ(webView->url(), url("web/links.html"));
  EXPECT_FALSE(webView->canGoBack());
  EXPECT_FALSE(webView->followLink("No such link"));
}

TEST_F(WebViewTest, FailedLoadsReportTheirErrorAndKeepThePageShown) {
  open(url("web/links.html"));
  recorder->events.clear();

  ASSERT_TRUE(webView->followLink("Missing page"));
  ASSERT_TRUE(settle());
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"start", "fail 404"}));
  EXPECT_EQ(webView->url(), url("web/links.html"));

  portalsim::PortalSim gone;
  const int port = gone.start();
  gone.stop();
  recorder->events.clear();
  open("http://127.0.0.1:" + std::to_string(port) + "/web/ad.html");
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"start", "fail 0"}));
  EXPECT_FALSE(webView->canGoBack());
}

TEST_F(WebViewTest, APagePastTheAnswerCapFailsAndIsNeverShownCut) {
  open(url("web/links.html"));
  recorder->events.clear();
  std::string big = "<html><body><p>开头</p>";
  big.resize(net::CurlTransfer::kMaxAnswerBytes + 1, 'x');
  sim.script("/web/big.html", {.body = big, .contentType = "text/html; charset=utf-8"});
  webView->loadRequest(url("web/big.html"));
  ASSERT_TRUE(harness.runUntil([&] { return !webView->isLoading(); }, 60));  // ten megabytes on a busy machine
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"start", "fail 0"}));
  EXPECT_EQ(webView->url(), url("web/links.html"));
}

// No picture is under way and the page is not being laid out again.
bool picturesSettled(const web::WebView& webView);
std::shared_ptr<web::PageView> pageViewOf(const web::WebView& webView);

// A picture hidden in a style under math or svg is never fetched; a flood
// of pictures is fetched only near what shows; the costly shapes of markup
// are laid out, the link past them found.
TEST_F(WebViewTest, HostilePagesOfTheSimulatorLoadAndShowTheirTextAfterTheHostilePart) {
  const std::pair<const char*, const char*> kinds[] = {
      {"deephtml", "深处之后"},   {"errorhtml", nullptr},       {"tablehtml", nullptr},
      {"tablenest", "嵌套表格之后"}, {"floodhtml", nullptr},      {"mathhtml", nullptr},
      {"svgtablehtml", "行组之后"}, {"classhtml", "类名之后"},     {"bracehtml", "括号之后"},
      {"svgstylehtml", "图形样式之后"}, {"descendanthtml", "后代之后"}, {"siblinghtml", "兄弟之后"},
      {"floathtml", "浮动之后"},   {"ruleshtml", "规则之后"},     {"densehtml", "密字之后"},
      {"widehtml", "宽行之后"}, {"romanhtml", "罗马数字之后"}};
  for (const auto& [kind, link] : kinds) {
    SCOPED_TRACE(kind);
    sim.script("/api/mobile/agreement", *portalsim::failureAnswer({.kind = kind}));
    recorder->events.clear();
    open(url("api/mobile/agreement"));
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"start", "finish"}));
    EXPECT_GT(webView->scrollView()->contentSize().height, 0);
    ASSERT_TRUE(harness.runUntilDoneOrIdle([&] { return picturesSettled(*webView); }));
    EXPECT_FALSE(pageViewOf(*webView)->page()->isPlain());
    if (link) EXPECT_TRUE(pageViewOf(*webView)->page()->findLink(link)) << link;
  }
  EXPECT_TRUE(sim.requestsTo("/outside/mark.png").empty());
  EXPECT_TRUE(sim.requestsTo("/outside/back.png").empty());
  EXPECT_EQ(sim.requestsTo("/media/banner.png").size(), 1u);  // the math page's own
  const std::size_t flood = sim.requestsTo("/media/list_1.jpg").size();
  EXPECT_GT(flood, 0u);
  EXPECT_LE(flood, 2 * web::PageImages::kNear);
}

// A page whose bytes are not what they are taken for shows its text, with
// U+FFFD for what does not decode, rather than nothing.
TEST_F(WebViewTest, APageOfBytesThatDoNotDecodeShowsItsText) {
  const struct {
    const char* kind;
    const char* title;
    std::vector<std::string> paragraphs;  // the links, one a paragraph
  } pages[] = {
      {"badbytehtml", "Three paragraphs",
       {"The first paragraph", "The second \uFFFD paragraph", "The third paragraph"}},
      {"gbkhtml", "GBK page", {"first paragraph", "second paragraph", "third paragraph"}},
      {"cuthtml", "截断的一字",
       {"第一段：岚州地铁二号线东延段今日开通，沿线新增六座车站。",
        "第二段：市民王女士说，以前每天早上要换\uFFFD两次公交。",
        "第三段：东延段全长十二公里，是今年全市重点民生项目之一。"}},
      {"strayhtml", "Stray bytes", {"要\uFFFD闻", "天\uFFFD气", "财\uFFFD经版"}},
  };
  for (const auto& page : pages) {
    SCOPED_TRACE(page.kind);
    sim.script("/api/mobile/agreement", *portalsim::failureAnswer({.kind = page.kind}));
    recorder->events.clear();
    open(url("api/mobile/agreement"));
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"start", "finish"}));
    EXPECT_EQ(webView->title(), page.title);
    ASSERT_TRUE(harness.runUntilDoneOrIdle([&] { return picturesSettled(*webView); }));
    for (const std::string& paragraph : page.paragraphs) {
      EXPECT_TRUE(pageViewOf(*webView)->page()->findLink(paragraph)) << paragraph;
    }
  }
}

TEST_F(WebViewTest, RedirectsAreFollowedAsOneLoadThatAsksThePolicyAgain) {
  sim.script("/web/moved.html", {.status = 302, .body = "", .contentType = "text/html", .headers = {{"Location", "ad.html"}}});
  sim.script("/web/away.html", {.status = 301, .body = "", .contentType = "text/html", .headers = {{"Location", "refused.html"}}});
  recorder->refuse = "refused";

  open(url("web/moved.html"));
  EXPECT_EQ(recorder->asked.back(), std::make_pair(url("web/ad.html"), NavigationType::Other));
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"start", "finish"}));
  EXPECT_EQ(webView->url(), url("web/ad.html"));

  recorder->events.clear();
  open(url("web/away.html"));
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"start", "fail 301"}));
  EXPECT_TRUE(sim.requestsTo("/web/refused.html").empty());
  EXPECT_EQ(webView->url(), url("web/ad.html"));
}

TEST_F(WebViewTest, AWidePageIsScaledToFitAndItsPicturesAreFetched) {
  sim.script("/web/wide.html",
             {.body = "<body style=\"margin:0\"><div style=\"width:750px;height:100px\"></div>"
                      "<img src=\"/media/banner.png\"></body>",
              .contentType = "text/html"});
  open(url("web/wide.html"));
  EXPECT_DOUBLE_EQ(webView->pageScale(), 1.0);  // not asked to fit
  EXPECT_EQ(webView->scrollView()->contentSize().width, 750);

  webView->setScalesPageToFit(true);
  EXPECT_DOUBLE_EQ(webView->pageScale(), 0.5);
  EXPECT_EQ(webView->scrollView()->contentSize().width, 375);

  const double before = webView->scrollView()->contentSize().height;
  ASSERT_TRUE(harness.runUntil([&] { return webView->scrollView()->contentSize().height > before; }));
  EXPECT_EQ(sim.requestsTo("/media/banner.png").size(), 1u);
}

// A page's base moves its relative addresses only within the page's own
// origin: one naming another host would send its pictures there.
TEST_F(WebViewTest, ABaseOfAnotherHostIsNotFollowedAndOneOfThePagesOwnIs) {
  struct Row {
    const char* base;
    const char* picture;
    const char* asked;
  };
  for (const Row& row : {Row{"http://127.0.0.1:1/elsewhere/", "/media/focus_1.jpg", "/media/focus_1.jpg"},
                         Row{"HTTP://LOCALHOST.INVALID/", "/media/focus_2.jpg", "/media/focus_2.jpg"},
                         Row{"/media/", "avatar_2.png", "/media/avatar_2.png"}}) {
    SCOPED_TRACE(row.base);
    sim.script("/web/based.html", {.body = std::string("<html><head><base href=\"") + row.base +
                                           "\"></head><body><img src=\"" + row.picture + "\"></body></html>",
                                   .contentType = "text/html"});
    open(url("web/based.html"));
    EXPECT_TRUE(harness.runUntil([&] { return !sim.requestsTo(row.asked).empty(); }));
  }
}

// A page is read and laid out on a thread of its own while the main loop
// turns; what it shows is what the engine draws, its picture (in memory
// from the first showing) in its first layout.
TEST_F(WebViewTest, APageMadeOnItsThreadShowsWhatTheEngineDraws) {
  std::string more;
  while (more.size() < 40 * 1024) more += "more words below ";
  const std::string html =
      "<body style=\"margin:0;font-size:30px\"><p style=\"color:#000000\">Made off the loop</p>"
      "<img src=\"/media/banner.png\"><div><a href=\"ad.html\">Next page</a></div><p>" + more + "</p></body>";
  webView->loadHTMLString(html, url("web/"));
  ASSERT_TRUE(settle());
  ASSERT_TRUE(harness.runUntil([] { return ui::ImageLoader::shared().loadsUnderWay() == 0; }));
  recorder->events.clear();

  auto images = std::make_shared<web::PageImages>(nullptr);
  web::PageDocument direct(html, url("web/"));
  for (const std::string& wanted : direct.pictures().takeWanted()) images->want(wanted);
  images->fetchNear();  // the picture is in memory
  for (const auto& [picture, size] : images->arrivedSince(0)) direct.pictures().arrived(picture, size);
  const graphics::Size expected = direct.layout(375, 600);
  bool turned = false;
  webView->loadHTMLString(html, url("web/"));
  foundation::dispatchMain([&] { turned = webView->isLoading(); });
  ASSERT_TRUE(settle());
  EXPECT_TRUE(turned);
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"start", "finish"}));
  EXPECT_EQ(webView->scrollView()->contentSize(), expected);
  EXPECT_GT(expected.height, 100);  // the text, the picture and the link

  graphics::Canvas canvas({375, 600}, 1);
  canvas.fillRect({0, 0, 375, 600}, graphics::Color::white());
  direct.drawing().draw(canvas, {0, 0, 375, 600}, [&](const std::string& url) { return images->image(url); }, 0, 1e12);
  const graphics::Image want = canvas.takeImage();
  const graphics::Image got = ui::capture(*webView, 1);
  int ink = 0;
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 375; ++x) ink += isInk(got.pixelAt(x, y));
  }
  EXPECT_EQ(differingPixels(got, want), 0);
  EXPECT_GT(ink, 100);
  EXPECT_EQ(webView->followLink("Next page"), true);
}

// A page still being made when its view goes, or when a newer load starts,
// is dropped when it is done: nothing shows it and nothing is told.
TEST_F(WebViewTest, APageSupersededWhileBeingMadeIsDropped) {
  std::string deep = "<a href=\"deep.html\">Deep</a>";
  for (int i = 0; i < 20000; ++i) deep += "<b>";
  webView->loadHTMLString(deep, "");
  webView->loadHTMLString("<a href=\"second.html\">Second</a>", "");
  ASSERT_TRUE(settle());
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"start", "start", "finish"}));
  EXPECT_FALSE(webView->followLink("Deep"));

  auto leaving = std::make_shared<web::WebView>(graphics::Rect{0, 0, 375, 600});
  auto told = std::make_shared<Recorder>();
  leaving->setDelegate(told);
  harness.window()->addSubview(leaving);
  leaving->loadHTMLString(deep, "");
  std::weak_ptr<web::WebView> gone = leaving;
  leaving->removeFromSuperview();
  leaving.reset();
  EXPECT_TRUE(gone.expired());

  // Another view's page of the same size, asked for later, is done after it.
  recorder->events.clear();
  webView->loadHTMLString(deep, "");
  ASSERT_TRUE(settle());
  ASSERT_TRUE(harness.runUntilRoadIdle());
  EXPECT_EQ(told->events, std::vector<std::string>{"start"});
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"start", "finish"}));
  EXPECT_FALSE(webView->followLink("Second"));
  EXPECT_TRUE(webView->followLink("Deep"));
}

// Far past what is read and laid out on the main loop.
std::string largePage(const std::string& top) {
  std::string more;
  while (more.size() < 40 * 1024) more += "<span>more words below</span> ";
  return "<body style=\"margin:0;font-size:30px\">" + top + "<p>" + more + "</p></body>";
}

std::shared_ptr<web::PageView> pageViewOf(const web::WebView& webView) {
  for (const auto& view : webView.scrollView()->subviews()) {
    if (auto page = std::dynamic_pointer_cast<web::PageView>(view)) return page;
  }
  return nullptr;
}

// Work for a screen that went stops: a page still being made when it is
// let go goes at once, its thread is left behind and reads nothing more,
// asks for none of its pictures and never shows.
TEST_F(WebViewTest, APageLetGoWhileBeingMadeIsNeitherReadNorShown) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> making{false};
  bool shown = false;
  const std::string html = largePage("<img src=\"" + url("media/banner.png") + "\">");
  auto page = web::Page::make(
      [&making, released, html] {
        making = true;
        released.wait();
        return html;
      },
      url("web/large.html"), {375, 600}, [&shown](web::Page&) { shown = true; });
  ASSERT_TRUE(harness.runUntil([&] { return making.load(); }));
  const std::weak_ptr<web::Page> gone = page;
  page.reset();
  EXPECT_TRUE(gone.expired());
  EXPECT_EQ(foundation::serialThreadsAtWork(), 0u);  // left behind: nobody waits for it
  release.set_value();
  harness.advance(kPlainAfter);
  ASSERT_TRUE(harness.runUntilAllIdle());
  EXPECT_FALSE(shown);
  EXPECT_TRUE(sim.requestsTo("/media/banner.png").empty());
}

bool picturesSettled(const web::WebView& webView) {
  return !webView.isLoading() && ui::ImageLoader::shared().loadsUnderWay() == 0 &&
         !pageViewOf(webView)->page()->isLayingOut();
}

// A page shown is laid out again on its thread when its picture comes in
// late: until that layout is in, the last one shows, its links answering.
TEST_F(WebViewTest, APageShownShowsItsLastLayoutWhileLaidOutAgain) {
  // The picture is held until the page shows.
  sim.script("/media/banner.png", *portalsim::failureAnswer({.kind = "delay"}));
  webView->loadHTMLString(largePage("<p><a href=\"ad.html\">Next page</a></p><img src=\"/media/banner.png?late\">"), url("web/"));
  ASSERT_TRUE(settle());
  const web::Page* page = pageViewOf(*webView)->page();
  ASSERT_TRUE(page->isLoadingImages());
  const double before = webView->scrollView()->contentSize().height;
  const graphics::Image drawn = ui::capture(*webView);

  // The turn the picture comes in lays nothing out.
  sim.clearScripts();
  ASSERT_TRUE(harness.runUntil([&] { return !page->isLoadingImages(); }));
  EXPECT_TRUE(page->isLayingOut());
  EXPECT_EQ(webView->scrollView()->contentSize().height, before);
  EXPECT_EQ(differingPixels(ui::capture(*webView), drawn), 0);
  EXPECT_TRUE(page->findLink("Next page"));

  ASSERT_TRUE(harness.runUntil([&] { return webView->scrollView()->contentSize().height > before; }));
  EXPECT_EQ(pageViewOf(*webView)->page(), page);
  EXPECT_EQ(page->size(), webView->scrollView()->contentSize());
  EXPECT_NE(differingPixels(ui::capture(*webView), drawn), 0);  // the picture shows
  EXPECT_EQ(sim.requestsTo("/media/banner.png").size(), 1u);
  EXPECT_TRUE(webView->followLink("Next page"));
}

// A page whose engine does not finish shows its text, read plainly, once
// kPlainAfter has passed, and the load finishes with it; the reader can
// follow no link in it, and can leave: nothing waits for the engine. One
// whose engine then finishes shows the engine's layout in its place.
TEST_F(WebViewTest, APageTheEngineIsLateWithShowsItsPlainTextMeanwhile) {
  auto release = std::make_shared<std::promise<void>>();
  std::shared_future<void> released = release->get_future().share();
  web::Page::holdEngineForTests([released](web::PageProcess*) { released.wait(); });
  const std::string html =
      "<html><head><title>标题</title><style>p{color:red}</style></head><body style=\"margin:0\">"
      "<h1>岚汐报事</h1><p>第一段 &amp; more</p><script>hidden()</script><img width=\"100\" height=\"50\" src=\"x.png\">"
      "<p><a href=\"ad.html\">Next page</a></p></body></html>";
  webView->loadHTMLString(html, url("web/"));
  harness.advance(kPlainAfter / 2);
  EXPECT_TRUE(webView->isLoading());
  EXPECT_EQ(recorder->events, std::vector<std::string>{"start"});

  harness.advance(kPlainAfter / 2);
  ASSERT_TRUE(settle());
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"start", "finish"}));
  const web::Page* page = pageViewOf(*webView)->page();
  EXPECT_TRUE(page->isPlain());
  EXPECT_GT(webView->scrollView()->contentSize().height, 100);
  int ink = 0;
  const graphics::Image shot = ui::capture(*webView, 1);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 375; ++x) ink += isInk(shot.pixelAt(x, y));
  }
  EXPECT_GT(ink, 100);
  EXPECT_FALSE(webView->followLink("Next page"));

  release->set_value();
  ASSERT_TRUE(harness.runUntil([&] { return !page->isPlain(); }));
  EXPECT_EQ(webView->title(), "标题");
  EXPECT_TRUE(webView->followLink("Next page"));
  ASSERT_TRUE(settle());

  // Left while the engine reads: the view goes at once.
  release = std::make_shared<std::promise<void>>();
  released = release->get_future().share();
  web::Page::holdEngineForTests([released](web::PageProcess*) { released.wait(); });
  webView->loadHTMLString(html, url("web/"));
  harness.advance(kPlainAfter);
  ASSERT_TRUE(settle());
  EXPECT_TRUE(pageViewOf(*webView)->page()->isPlain());
  std::weak_ptr<web::WebView> gone = webView;
  webView->removeFromSuperview();
  webView.reset();
  EXPECT_TRUE(gone.expired());
  EXPECT_EQ(foundation::serialThreadsAtWork(), 0u);
  web::Page::holdEngineForTests(nullptr);
  release->set_value();
  ASSERT_TRUE(harness.runUntilAllIdle());
}

// A large page laid out off the main loop is laid out again at the width
// the view took meanwhile; one that a newer page replaced meanwhile is not
// shown again, and one whose view has gone is let go.
TEST_F(WebViewTest, ALargePageLaidOutOffTheMainLoopYieldsToWhatCameMeanwhile) {
  webView->loadHTMLString(largePage("<p><a href=\"first.html\">First</a></p>"), "");
  ASSERT_TRUE(settle());
  for (const double width : {300.0, 250.0}) {
    webView->setFrame({0, 0, width, 600});
    webView->layoutIfNeeded();
  }
  ASSERT_TRUE(harness.runUntil([&] { return webView->scrollView()->contentSize().width == 250; }));
  ASSERT_TRUE(harness.runUntilRoadIdle());
  EXPECT_EQ(webView->scrollView()->contentSize().width, 250);
  EXPECT_EQ(pageViewOf(*webView)->page()->laidOutWidth(), 250);

  webView->setFrame({0, 0, 200, 600});
  webView->layoutIfNeeded();
  webView->loadHTMLString("<a href=\"second.html\">Second</a>", "");
  ASSERT_TRUE(settle());
  ASSERT_TRUE(harness.runUntilRoadIdle());
  EXPECT_TRUE(webView->followLink("Second"));
  EXPECT_FALSE(webView->followLink("First"));
  EXPECT_EQ(pageViewOf(*webView)->page()->laidOutWidth(), 200);

  auto leaving = std::make_shared<web::WebView>(graphics::Rect{0, 0, 375, 600});
  harness.window()->addSubview(leaving);
  leaving->loadHTMLString(largePage(""), "");
  ASSERT_TRUE(harness.runUntilDoneOrIdle([&] { return !leaving->isLoading(); }));
  leaving->setFrame({0, 0, 300, 600});
  leaving->layoutIfNeeded();
  std::weak_ptr<web::WebView> gone = leaving;
  leaving->removeFromSuperview();
  leaving.reset();
  EXPECT_TRUE(gone.expired());
  ASSERT_TRUE(harness.runUntilRoadIdle());
}

// The numbers (the "n" of each address) of the pictures the simulator was
// asked for.
std::set<int> picturesAsked(const portalsim::PortalSim& sim) {
  std::set<int> asked;
  for (const auto& request : sim.requestsTo("/media/list_1.jpg")) asked.insert(std::stoi(request.queryField("n")));
  return asked;
}

std::set<int> range(int from, int to) {
  std::set<int> numbers;
  for (int n = from; n < to; ++n) numbers.insert(n);
  return numbers;
}

// A page of 200 pictures, one every 100 pixels, fetches those near what
// shows, a few at once, and the rest as the reader scrolls near them; a
// page that goes lets go of its pictures under way and fetches no more.
TEST_F(WebViewTest, APageFetchesThePicturesNearWhatShowsAFewAtOnce) {
  std::string html = "<body style=\"margin:0\">";
  for (int n = 0; n < 200; ++n) {
    html += "<div style=\"height:100px\"><img width=\"10\" height=\"10\" src=\"/media/list_1.jpg?n=" +
            std::to_string(n) + "\"></div>";
  }
  auto& loader = ui::ImageLoader::shared();
  const auto pictures = [&] { return picturesAsked(sim).size(); };
  const auto settled = [&] { return picturesSettled(*webView); };
  sim.script("/media/list_1.jpg", *portalsim::failureAnswer({.kind = "delay"}));
  webView->loadHTMLString(html + "</body>", url("web/"));
  ASSERT_TRUE(settle());
  ASSERT_TRUE(harness.runUntil([&] { return pictures() == web::PageImages::kAtOnce; }));
  EXPECT_EQ(loader.loadsUnderWay(), web::PageImages::kAtOnce);

  // What shows (600 pixels) and two screens below it, ahead of the scroll.
  sim.clearScripts();
  ASSERT_TRUE(harness.runUntil([&] { return settled() && pictures() == 18; }));
  EXPECT_EQ(picturesAsked(sim), range(0, 18));

  // Then what shows there, two screens below and a screen above.
  webView->scrollView()->setContentOffset({0, 10000});
  ASSERT_TRUE(harness.runUntil([&] { return settled() && pictures() == 18 + 24; }));
  std::set<int> expected = range(0, 18);
  expected.merge(range(94, 118));
  EXPECT_EQ(picturesAsked(sim), expected);

  sim.script("/media/list_1.jpg", *portalsim::failureAnswer({.kind = "delay"}));
  webView->scrollView()->setContentOffset({0, 15000});
  ASSERT_TRUE(harness.runUntil([&] { return loader.downloadsRunning() == web::PageImages::kAtOnce; }));
  webView->removeFromSuperview();
  webView.reset();
  EXPECT_EQ(loader.loadsUnderWay(), 0u);
  EXPECT_EQ(loader.downloadsRunning(), 0u);
  EXPECT_EQ(loader.downloadsWaiting(), 0u);
}

// Ink pixels in a band of rows.
int inkIn(const graphics::Image& image, int top, int bottom) {
  int ink = 0;
  for (int y = top; y < bottom && y < image.pixelHeight(); ++y)
    for (int x = 0; x < image.pixelWidth(); ++x) ink += isInk(image.pixelAt(x, y));
  return ink;
}

// A screen of small Chinese text is more than one frame's work: the frames
// after it paint on what it left until all of the screen shows, and again
// after a scroll; the frames drawn over kept ones then show what a picture
// drawn anew shows.
TEST_F(WebViewTest, ADensePageShowsWholeAfterAFewFramesAndAfterAScroll) {
  constexpr double kScale = 3;  // the largest phone's
  sim.script("/web/ad.html", *portalsim::failureAnswer({.kind = "densehtml"}));
  open(url("web/ad.html"));
  ASSERT_TRUE(pageViewOf(*webView)->page());
  ASSERT_TRUE(harness.runUntilDoneOrIdle([&] { return picturesSettled(*webView); }));
  ASSERT_GT(webView->scrollView()->contentSize().height, 1200);
  ui::FrameRenderer renderer;
  for (const double top : {0.0, 600.0}) {
    SCOPED_TRACE(top);
    webView->scrollView()->setContentOffset({0, top});
    int frames = 0;
    do {
      renderer.render(*webView, kScale);
    } while (++frames < 60 && ui::drawsInPartInTree(*webView));
    EXPECT_GT(frames, 1);
    EXPECT_LT(frames, 60);
    const graphics::Image& frame = renderer.lastFrame();
    EXPECT_GT(inkIn(frame, 450 * kScale, 600 * kScale), 1000);  // the bottom quarter
    EXPECT_EQ(differingPixels(frame, ui::capture(*webView, kScale)), 0);
  }
}

// A line that cannot break (an address, a line of code, a table's cell)
// leaves a page shrunk to fit at a scale its text reads at, and the reader
// scrolls sideways to the rest of it.
TEST_F(WebViewTest, AWideLineKeepsThePageReadableAndScrollsSideways) {
  const auto run = [](const std::string& piece, std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += piece;
    return text;
  };
  const std::pair<const char*, std::string> pages[] = {
      {"address", "<p>地址 https://lanxi.example/web/ad.html?from=" + run("lanxi0123456789", 3000) + "</p>"},
      {"pre", "<pre>" + run("var news = lanxi.read(page, 1); ", 5120) + "</pre>"},
      {"table cell", "<table><tr><td>格</td><td>" + run("wide-cell-", 2000) + "</td></tr></table>"},
      {"widehtml", ""},
  };
  webView->setScalesPageToFit(true);
  sim.script("/web/ad.html", *portalsim::failureAnswer({.kind = "widehtml"}));
  for (const auto& [name, body] : pages) {
    SCOPED_TRACE(name);
    if (body.empty()) {
      open(url("web/ad.html"));
    } else {
      webView->loadHTMLString("<body style=\"font-size:16px\"><p>岚汐报事 今日要闻</p>" + body + "</body>", url("web/"));
      ASSERT_TRUE(settle());
    }
    EXPECT_DOUBLE_EQ(webView->pageScale(), web::WebView::kLeastFitScale);
    EXPECT_GT(webView->scrollView()->contentSize().width, 2 * 375);
    EXPECT_GT(inkIn(ui::captureWhole(*webView), 0, 100), 100);  // the first line reads

    harness.pan({300, 300}, {60, 300});
    harness.advance(2);
    const graphics::Point offset = webView->scrollView()->contentOffset();
    EXPECT_GT(offset.x, 150);
    EXPECT_NEAR(offset.y, 0, 1);
    webView->scrollView()->setContentOffset({0, 0});
  }
}

bool isWhite(graphics::Color c) { return c.red > 0.95 && c.green > 0.95 && c.blue > 0.95; }

// Each picture the page's drawing places in view: the page's part of it
// that shows.
std::vector<graphics::Rect> picturesShown(const web::Page& page, const graphics::Rect& shown) {
  std::vector<graphics::Rect> parts;
  for (const auto& [url, area] : page.drawing()->pictureAreas()) {
    if (area.intersects(shown)) parts.push_back(area.intersection(shown));
  }
  return parts;
}

// Whether each picture in view shows in the frame of the view at the
// scale: the middle of its part in view is not the page's white.
bool picturesShow(const web::Page& page, const graphics::Rect& shown, const graphics::Image& frame, double scale) {
  bool all = true;
  for (const graphics::Rect& part : picturesShown(page, shown)) {
    const graphics::Color c = frame.pixelAt(static_cast<int>(part.midX() * scale),
                                            static_cast<int>((part.midY() - shown.y()) * scale));
    all = all && !isWhite(c);
  }
  return all;
}

// Chinese characters at 8 pixels, each another: more than a frame draws
// of a screen.
std::string denseText(int characters) {
  std::string text;
  for (char32_t c = 0x4E00; c < 0x4E00 + static_cast<char32_t>(characters); ++c) {
    text += static_cast<char>(0xE0 | (c >> 12));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
  return text;
}

// A page of camera photos read to its end, a screen at a time, holds the
// decoded pixels of those near what shows only, within the page's budget,
// while each photo in view shows, a tall one whose top is far above too;
// the page shows its photos twice, and one is let go between.
// Back in the tall one's middle, and at the page's top, the photos there
// are decoded again from the disk, not fetched: at the top, the text shows
// at once, painted into the page's tiles as the frames go on, and the
// photo once it is back, in the tiles painted without it; the page is not
// laid out again.
TEST_F(WebViewTest, APageOfPhotosHoldsThoseNearWhatShowsWithinItsBudget) {
  constexpr int kPhotos = 16;
  std::string html = "<body style=\"margin:0\">";
  for (int shown = 0; shown < 2 * kPhotos; ++shown) {
    const int n = shown % kPhotos;
    html += "<p>岚汐记者现场拍摄 " + std::to_string(shown) +
            "</p><img style=\"display:block;width:100%\" src=\"/media/photo.jpg?n=" + std::to_string(n) + "\">";
    if (shown == 0) html += "<p style=\"font-size:4px;margin:0\">" + denseText(5000) + "</p>";
    // Four screens tall: its top is far above what shows while it shows.
    if (shown == kPhotos / 2) html += "<img style=\"display:block;width:100%;height:2400px\" src=\"/media/photo.jpg?n=tall\">";
  }
  html += "<p>照片之后</p></body>";
  sim.script("/media/photo.jpg", *portalsim::failureAnswer({.kind = "photojpeg"}));
  webView->loadHTMLString(html, url("web/"));
  ASSERT_TRUE(settle());
  const web::Page* page = pageViewOf(*webView)->page();
  const std::size_t budget = web::PageImages::budgetBytes();
  const double height = webView->bounds().size.height;
  for (double top = 0;; top += height) {
    SCOPED_TRACE(top);
    webView->scrollView()->setContentOffset({0, top});
    ASSERT_TRUE(harness.runUntilDoneOrIdle([&] { return picturesSettled(*webView); }));
    EXPECT_GT(page->pictureBytes(), 0u);
    EXPECT_LE(page->pictureBytes(), budget);
    EXPECT_TRUE(picturesShow(*page, {0, top, 375, height}, ui::captureWhole(*webView, 1), 1));
    if (top + height >= webView->scrollView()->contentSize().height) break;
  }
  const std::size_t fetched = sim.requestsTo("/media/photo.jpg").size();
  EXPECT_EQ(fetched, kPhotos + 1u);
  const auto drawing = page->drawing();

  // A longer page would have pushed them out of the loader's memory too.
  ui::ImageLoader::shared().clearMemory();
  graphics::Rect tall;
  for (const auto& [url, area] : drawing->pictureAreas()) {
    if (url.ends_with("n=tall")) tall = area;
  }
  ASSERT_EQ(tall.height(), 2400);
  const graphics::Rect middle{0, tall.midY(), 375, height};
  webView->scrollView()->setContentOffset(middle.origin);
  ASSERT_TRUE(harness.runUntilDoneOrIdle([&] { return picturesSettled(*webView); }));
  EXPECT_TRUE(picturesShow(*page, middle, ui::captureWhole(*webView, 1), 1));

  webView->scrollView()->setContentOffset({0, 0});
  const graphics::Rect shown{0, 0, 375, height};
  ASSERT_EQ(picturesShown(*page, shown).size(), 1u);
  constexpr double kScale = 3;
  ui::FrameRenderer renderer;
  // Frame after frame, before the photo is back.
  int frames = 0;
  do {
    renderer.render(*webView, kScale);
  } while (++frames < 60 && ui::drawsInPartInTree(*webView));
  EXPECT_GT(frames, 1);
  EXPECT_GT(inkIn(renderer.lastFrame(), 400 * kScale, 600 * kScale), 1000);
  EXPECT_FALSE(picturesShow(*page, shown, renderer.lastFrame(), kScale));

  ASSERT_TRUE(harness.runUntilDoneOrIdle([&] { return picturesSettled(*webView); }));
  frames = 0;
  do {
    renderer.render(*webView, kScale);
  } while (++frames < 60 && ui::drawsInPartInTree(*webView));
  EXPECT_TRUE(picturesShow(*page, shown, renderer.lastFrame(), kScale));
  EXPECT_EQ(differingPixels(renderer.lastFrame(), ui::captureWhole(*webView, kScale)), 0);
  EXPECT_EQ(page->drawing(), drawing);
  EXPECT_EQ(sim.requestsTo("/media/photo.jpg").size(), fetched);
  EXPECT_LE(page->pictureBytes(), budget);
}

// A page covered by a screen pushed over it holds none of its pictures'
// pixels, and fetches none, as the reader cannot see them; shown again,
// those near what shows come back from the loader's caches, not the
// portal, and the page is not laid out again.
TEST_F(WebViewTest, ACoveredPageHoldsNoPicturesAndShowsThemAgainWhenUncovered) {
  std::string html = "<body style=\"margin:0\">";
  for (int n = 0; n < 6; ++n) {
    html += "<p>岚汐记者现场拍摄 " + std::to_string(n) +
            "</p><img style=\"display:block;width:100%\" src=\"/media/photo.jpg?n=" + std::to_string(n) + "\">";
  }
  html += "</body>";
  sim.script("/media/photo.jpg", *portalsim::failureAnswer({.kind = "photojpeg"}));
  webView->loadHTMLString(html, url("web/"));
  ASSERT_TRUE(settle());
  ASSERT_TRUE(harness.runUntilDoneOrIdle([&] { return picturesSettled(*webView); }));
  const web::Page* page = pageViewOf(*webView)->page();
  const auto drawing = page->drawing();
  const std::size_t fetched = sim.requestsTo("/media/photo.jpg").size();
  ASSERT_GT(page->pictureBytes(), 0u);

  webView->removeFromSuperview();
  EXPECT_EQ(page->pictureBytes(), 0u);
  webView->scrollView()->setContentOffset({0, 600});
  ASSERT_TRUE(harness.runUntilRoadIdle());
  EXPECT_EQ(page->pictureBytes(), 0u);

  harness.window()->addSubview(webView);
  ASSERT_TRUE(harness.runUntilDoneOrIdle([&] { return picturesSettled(*webView); }));
  const graphics::Rect shown{0, 600, 375, webView->bounds().size.height};
  EXPECT_GT(page->pictureBytes(), 0u);
  EXPECT_TRUE(picturesShow(*page, shown, ui::captureWhole(*webView, 1), 1));
  EXPECT_EQ(page->drawing(), drawing);
  EXPECT_EQ(sim.requestsTo("/media/photo.jpg").size(), fetched);
}
}  // namespace
