/*
 * Tests the about page and the rules page it opens, against the portal simulator sim, through
 * ReaderFixture's harness h. open pushes a fresh AboutViewController onto a started stack.
 * openRules finds the rules button by its background image's name, taps it, waits out the push,
 * and returns the top screen as a RuleViewController, or null. The tests check the version label,
 * frames, the requests sim saw, and how the rules web view loads, follows links and reports a page
 * it cannot load.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "mine/AboutViewController.h"
#include "mine/RuleViewController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/web/WebView.h"
#include "portal-sim/SimControl.h"
#include "shell/BaseViewController.h"
#include "support/FindView.h"
#include "support/ReaderFixture.h"

namespace {

constexpr const char* kRulesPath = "/api/mobile/agreement";

// What the rules page says when it cannot be loaded.
std::shared_ptr<ui::Label> failureNote(RuleViewController& rules) {
  // The note exists even when the page loads, because tests dereference it to check that it is
  // hidden.
  return harness::firstOf<ui::Label>(rules, [](const ui::Label& l) { return l.text() == "页面加载失败"; });
}

class AboutAndRules : public harness::ReaderFixture {
 protected:
  void open() {
    stack = h.start(std::make_shared<BaseViewController>());
    about = std::make_shared<AboutViewController>();
    stack->pushViewController(about, false);
    h.advance(0);
  }
  // The rules page, opened from the about page's button.
  std::shared_ptr<RuleViewController> openRules() {
    auto button = h.find<ui::Button>([](const ui::Button& b) {
      return b.backgroundImageForState(ui::ControlState::Normal).name() == "aboutManagermentRule";
    });
    // Null when the button is not found or the tap does not land, so callers ASSERT on it.
    if (!button || !h.tap(button)) return nullptr;
    h.advance(ui::NavigationController::kTransitionDuration);
    return std::dynamic_pointer_cast<RuleViewController>(stack->topViewController());
  }

  std::shared_ptr<ui::NavigationController> stack;
  std::shared_ptr<AboutViewController> about;
};

TEST_F(AboutAndRules, TheVersionIsTheBuildsShortVersion) {
  open();
  EXPECT_NE(h.findText("关于我们"), nullptr);
  auto version = h.find<ui::Label>([](const ui::Label& l) { return l.text().rfind("V", 0) == 0; });
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version->text(), "V1.3.5");
  // The label is fixed text: the test requires it to differ from "V" followed by kLocalVersion.
  EXPECT_NE(version->text(), std::string("V") + AppDelegate::kLocalVersion);
  EXPECT_EQ(version->frame(), (graphics::Rect{205, 148, 100, 50}));
  // Showing the about page asks the portal for nothing.
  EXPECT_TRUE(sim.requests().empty());
}

TEST_F(AboutAndRules, TheRulesComeFromThePortalAndOnlyWebLinksAreFollowed) {
  open();
  auto rules = openRules();
  ASSERT_NE(rules, nullptr);
  EXPECT_NE(h.findText("管理规定"), nullptr);
  ASSERT_TRUE(h.runUntilDoneOrIdle([&] { return !rules->webView()->url().empty() && !rules->webView()->isLoading(); }));
  EXPECT_EQ(rules->webView()->url(), sim.apiBaseUrl() + "mobile/agreement");
  // The web view fills the 667-point screen less 64 points at the top.
  EXPECT_EQ(rules->webView()->frame(), (graphics::Rect{0, 0, 375, 667 - 64}));
  EXPECT_EQ(sim.requestsTo(kRulesPath).size(), 1u);
  EXPECT_TRUE(failureNote(*rules)->isHidden());

  // A phone link goes nowhere; a web link loads.
  ASSERT_TRUE(rules->webView()->followLink("电话报料"));
  // After the phone link, the URL is still the agreement page.
  ASSERT_TRUE(h.runUntilRoadIdle());
  EXPECT_EQ(rules->webView()->url(), sim.apiBaseUrl() + "mobile/agreement");
  ASSERT_TRUE(rules->webView()->followLink("澜屿网"));
  ASSERT_TRUE(h.runUntil([&] { return rules->webView()->url() == sim.baseUrl() + "web/ad.html"; }));

  // Back to the about page at once, without animation.
  auto back = rules->navigationItem()->leftBarButtonItem()->customView();
  // The back button is a custom view. One tap puts the about page on top at once, with no clock
  // advance.
  ASSERT_TRUE(h.tap(back));
  EXPECT_EQ(stack->topViewController(), about);
}

// The portal's page is cleaned as its articles are: a picture hidden in a
// style under math, which the page engine would read as a picture, is not
// fetched; the page's own picture is.
TEST_F(AboutAndRules, TheRulesPageIsCleanedAndFetchesNothingItHides) {
  // failureAnswer gives an optional answer, dereferenced here to script the rules path.
  sim.script(kRulesPath, *portalsim::failureAnswer({.kind = "mathhtml"}));
  open();
  auto rules = openRules();
  ASSERT_NE(rules, nullptr);
  // Waiting until loading is done, the banner is fetched and no image loads remain makes it
  // meaningful that mark.png was never asked for.
  ASSERT_TRUE(h.runUntil([&] {
    return !rules->webView()->isLoading() && !sim.requestsTo("/media/banner.png").empty() &&
           ui::ImageLoader::shared().loadsUnderWay() == 0;
  }));
  EXPECT_TRUE(failureNote(*rules)->isHidden());
  EXPECT_TRUE(sim.requestsTo("/outside/mark.png").empty());
}

TEST_F(AboutAndRules, ARulesPageThatCannotBeLoadedSaysSo) {
  // Both a bad status and a dropped connection must show the note and leave the web view with no
  // URL.
  for (const char* kind : {"status", "drop"}) {
    SCOPED_TRACE(kind);
    sim.script(kRulesPath, *portalsim::failureAnswer({.kind = kind}));
    open();
    auto rules = openRules();
    ASSERT_NE(rules, nullptr);
    ASSERT_TRUE(h.runUntil([&] { return !failureNote(*rules)->isHidden(); }));
    EXPECT_NE(h.findText("页面加载失败"), nullptr);
    EXPECT_TRUE(rules->webView()->url().empty());
  }
}

}  // namespace
