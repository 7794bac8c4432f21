/*
 * Tests the screen that shows a web page under its own title bar, run through the reader fixture
 * against a scripted local server that serves three pages linked in a chain. Each test opens the
 * page the way other screens do and waits on the web view's loading state and address. It then
 * checks the layout, the 返回 button walking back through the web history before popping the screen,
 * the 关闭 button popping from any depth, and which addresses are refused, escaped or ignored after
 * the first load.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/web/WebView.h"
#include "portal-sim/PortalSim.h"
#include "shell/AdHtml5ViewController.h"
#include "support/ReaderFixture.h"

namespace {

// Prints a rectangle as "(x, y, w, h)" so a frame mismatch shows all four numbers in the failure;
// %g keeps whole numbers free of trailing decimals.
std::string show(const graphics::Rect& r) {
  char text[96];
  std::snprintf(text, sizeof text, "(%g, %g, %g, %g)", r.x(), r.y(), r.width(), r.height());
  return text;
}

// Three pages, each linking to the next.
std::string linkedPage(const std::string& title, const std::string& next) {
  // An empty next leaves the link out, so the last page is a dead end; each link reads 下一页, which
  // goThreeDeep follows by its text.
  return "<html><head><title>" + title + "</title></head><body style=\"font-size:30px\"><h1>" + title +
         "</h1>" + (next.empty() ? "" : "<p><a href=\"" + next + "\">下一页</a></p>") + "</body></html>";
}

class AdHtml5Test : public harness::ReaderFixture {
 protected:
  void SetUp() override {
    ReaderFixture::SetUp();
    const char* type = "text/html; charset=utf-8";
    // All three pages are scripted before the root screen starts, so they are ready when the web
    // view first asks for them.
    sim.script("/web/one.html", {.body = linkedPage("一", "two.html"), .contentType = type});
    sim.script("/web/two.html", {.body = linkedPage("二", "three.html"), .contentType = type});
    sim.script("/web/three.html", {.body = linkedPage("三", ""), .contentType = type});
    nav = harness.start(std::make_shared<BaseViewController>());
  }

  // Opened as the other screens open it: address set, pushed without the tab bar.
  void open(const std::string& url) {
    page->setUrl(url);
    page->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(page, true);
    // Waits out the push slide so the page is on screen before a test touches it.
    harness.advance(ui::NavigationController::kTransitionDuration);
  }
  std::string address(const std::string& name) const { return sim.baseUrl() + "web/" + name; }
  // Waits until the web view has stopped loading with the named page's full address as its URL, so
  // a link still in flight doesn't count.
  bool shows(const std::string& name) {
    return harness.runUntilDoneOrIdle(
        [&] { return !page->webView()->isLoading() && page->webView()->url() == address(name); });
  }
  // Opens the first page and follows its links down to the third.
  void goThreeDeep() {
    open(address("one.html"));
    ASSERT_TRUE(shows("one.html"));
    ASSERT_TRUE(page->webView()->followLink("下一页"));
    ASSERT_TRUE(shows("two.html"));
    ASSERT_TRUE(page->webView()->followLink("下一页"));
    ASSERT_TRUE(shows("three.html"));
  }
  // After the pop's slide, checks that only the root is left on the stack and the page's view has
  // been taken off screen.
  bool left() {
    harness.advance(ui::NavigationController::kTransitionDuration);
    return nav->viewControllers().size() == 1 && !page->view()->superview();
  }

  harness::AppHarness& harness = reader.harness();
  std::shared_ptr<ui::NavigationController> nav;
  // Made with the fixture, so each test works on one page object that open pushes.
  std::shared_ptr<AdHtml5ViewController> page = std::make_shared<AdHtml5ViewController>();
};

TEST_F(AdHtml5Test, ThePageFillsTheScreenUnderItsOwnTitleBar) {
  open(address("one.html"));
  ASSERT_TRUE(shows("one.html"));
  const double W = ui::Screen::main().applicationFrame().width(), H = ui::Screen::main().bounds().height();
  // With W 375 and H 667 the web view is expected at (0, 0, 375, 603): full width from the view's
  // own origin, 64 points short of the screen height.
  EXPECT_EQ(show(page->webView()->frame()), show({0, 0, W, H - 64}));
  EXPECT_EQ(page->webView()->superview(), page->view().get());
  EXPECT_TRUE(page->webView()->scalesPageToFit());

  auto item = page->navigationItem();
  EXPECT_TRUE(item->hidesBackButton());
  EXPECT_FALSE(item->leftBarButtonItem());  // no back button of the base screen
  auto bar = item->titleView();
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->frame().height(), 44);  // the bar fits its width between its margins
  ASSERT_EQ(bar->subviews().size(), 3u);
  auto arrow = std::dynamic_pointer_cast<ui::Button>(bar->subviews()[0]);
  auto back = std::dynamic_pointer_cast<ui::Button>(bar->subviews()[1]);
  auto close = std::dynamic_pointer_cast<ui::Button>(bar->subviews()[2]);
  ASSERT_TRUE(arrow && back && close);
  EXPECT_EQ(show(arrow->frame()), show({5, 0, 44, 44}));
  EXPECT_EQ(arrow->imageForState(ui::ControlState::Normal).name(), "back");
  EXPECT_EQ(arrow->imageForState(ui::ControlState::Highlighted).name(), "back");
  EXPECT_EQ(arrow->imageEdgeInsets(), (graphics::EdgeInsets{11, 5, 11, 25}));
  // The word button starts at 28, inside the arrow's 5 to 49, so the two overlap by 21 points; the
  // close button follows at 70, 6 points after the word ends at 64.
  EXPECT_EQ(show(back->frame()), show({28, 0, 36, 44}));
  EXPECT_EQ(back->currentTitle(), "返回");
  EXPECT_EQ(back->titleLabel()->font().pointSize(), 15);
  EXPECT_EQ(show(close->frame()), show({70, 0, 36, 44}));
  EXPECT_EQ(close->currentTitle(), "关闭");
  EXPECT_EQ(close->titleLabel()->font().pointSize(), 15);
  EXPECT_EQ(close->backgroundColor(), graphics::Color::clear());
}

TEST_F(AdHtml5Test, BackWalksThePageHistoryThenLeaves) {
  goThreeDeep();
  ASSERT_TRUE(harness.tapText("返回"));
  EXPECT_TRUE(shows("two.html"));
  ASSERT_TRUE(harness.tapText("返回"));
  EXPECT_TRUE(shows("one.html"));
  EXPECT_EQ(nav->viewControllers().size(), 2u);

  ASSERT_TRUE(harness.tapText("返回"));
  EXPECT_TRUE(page->view()->superview());  // leaving with a slide
  EXPECT_TRUE(left());
}

TEST_F(AdHtml5Test, TheArrowGoesBackLikeTheWord) {
  goThreeDeep();
  auto arrow = page->navigationItem()->titleView()->subviews()[0];
  ASSERT_TRUE(harness.tap(arrow));
  EXPECT_TRUE(shows("two.html"));
}

TEST_F(AdHtml5Test, CloseLeavesFromAnyDepth) {
  goThreeDeep();
  ASSERT_TRUE(harness.tapText("关闭"));
  EXPECT_TRUE(left());
}

TEST_F(AdHtml5Test, CloseLeavesAPageThatNeverLoaded) {
  open("");
  ASSERT_TRUE(harness.tapText("关闭"));
  EXPECT_TRUE(left());
}

TEST_F(AdHtml5Test, OnlyWebAddressesLoad) {
  const std::string port = std::to_string(sim.port());
  const std::string refused[] = {
      "", "not an address", "file:///etc/passwd", "javascript:alert(1)",
      "ftp://127.0.0.1:" + port + "/web/one.html", "data:text/html,<p>hi</p>", "http://",
  };
  for (const auto& url : refused) {
    auto refusedPage = std::make_shared<AdHtml5ViewController>();
    refusedPage->setUrl(url);
    // Pushed without animation, since only the loading state and the pop are checked here.
    nav->pushViewController(refusedPage, false);
    ASSERT_TRUE(harness.runUntilRoadIdle());
    EXPECT_FALSE(refusedPage->webView()->isLoading()) << url;
    EXPECT_EQ(refusedPage->webView()->url(), "") << url;
    // "返回" with no history leaves.
    ASSERT_TRUE(harness.tapText("返回")) << url;
    harness.advance(ui::NavigationController::kTransitionDuration);
    EXPECT_EQ(nav->viewControllers().size(), 1u) << url;
  }
  // None of the refused addresses reached the server.
  EXPECT_TRUE(sim.requests().empty());
}

TEST_F(AdHtml5Test, AddressesAreEscapedBeforeLoading) {
  // The path is scripted in its percent-escaped UTF-8 form, so the page is found only if the
  // Chinese characters and the space are escaped before the request goes out.
  sim.script("/web/%E6%B4%BB%E5%8A%A8%20page.html",
             {.body = linkedPage("活动", ""), .contentType = "text/html; charset=utf-8"});
  open(sim.baseUrl() + "web/活动 page.html");
  ASSERT_TRUE(harness.runUntilDoneOrIdle([&] { return !page->webView()->isLoading(); }));
  ASSERT_EQ(sim.requests().size(), 1u);
  EXPECT_EQ(sim.requests()[0].path, "/web/%E6%B4%BB%E5%8A%A8%20page.html");
  EXPECT_EQ(page->webView()->title(), "活动");
}

TEST_F(AdHtml5Test, ALaterAddressIsNotLoaded) {
  open(address("one.html"));
  ASSERT_TRUE(shows("one.html"));
  // A new address on a page that has already loaded is expected to change nothing: the web view
  // stays on the first page and the second is never requested.
  page->setUrl(address("two.html"));
  ASSERT_TRUE(harness.runUntilRoadIdle());
  EXPECT_EQ(page->webView()->url(), address("one.html"));
  EXPECT_TRUE(sim.requestsTo("/web/two.html").empty());
}

}  // namespace
