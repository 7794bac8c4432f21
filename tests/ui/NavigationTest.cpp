/*
 * Checks the navigation controller: the order of appearance callbacks for animated and instant
 * pushes and pops, including a pop while a slide is still running; the frames of screens under the
 * bar; the back button, which goes through the overridable pop; and the bar's layout and its
 * appearance settings. Every ViewControllerRecorder appends its calls, prefixed by its name, to
 * one shared log. drain empties the log and returns what it held. CountingNavigation counts the
 * push and pop calls that reach its overrides.
 */
#include <gtest/gtest.h>

#include "ViewControllerRecorder.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"

using Calls = std::vector<std::string>;
using graphics::Rect;

namespace {

// All screens share one log, so their calls interleave in the order they happen.
std::shared_ptr<ViewControllerRecorder> screen(const std::string& name, const std::shared_ptr<Calls>& log) {
  return std::make_shared<ViewControllerRecorder>(name, log);
}

// Adds to push and pop as a subclass of the app does.
class CountingNavigation : public ui::NavigationController {
 public:
  using NavigationController::NavigationController;
  // Counts, then defers to the base, so navigation behaves as usual.
  void pushViewController(std::shared_ptr<ui::ViewController> controller, bool animated) override {
    ++pushes;
    NavigationController::pushViewController(std::move(controller), animated);
  }
  std::shared_ptr<ui::ViewController> popViewControllerAnimated(bool animated) override {
    ++pops;
    return NavigationController::popViewControllerAnimated(animated);
  }
  int pushes = 0;
  int pops = 0;
};

}  // namespace

TEST(Navigation, PushAndPopCallAppearanceInOrderOnceTheSlideIsOver) {
  harness::AppHarness app(harness::kScreen320x480);
  auto log = std::make_shared<Calls>();
  auto a = screen("a", log);
  auto navigation = app.start(a);
  EXPECT_EQ(drain(log), (Calls{"a.didLoad", "a.willAppear", "a.didAppear"}));
  // The top 64 points are the 20-point status bar and the 44-point navigation bar, so the screen
  // gets 480 − 64 = 416.
  EXPECT_EQ(a->view()->frame(), Rect(0, 64, 320, 416));

  auto b = screen("b", log);
  navigation->pushViewController(b, true);
  // An animated push makes the will- calls and loads the new screen at once. The did- calls wait
  // for the slide.
  EXPECT_EQ(drain(log), (Calls{"a.willDisappear", "b.didLoad", "b.willAppear"}));
  EXPECT_EQ(b->navigationController(), navigation);
  EXPECT_EQ(navigation->topViewController(), b);
  // 0.01 s before the slide ends nothing has been called. The next 0.02 s crosses the end.
  app.advance(ui::NavigationController::kTransitionDuration - 0.01);
  EXPECT_TRUE(log->empty());
  app.advance(0.02);
  EXPECT_EQ(drain(log), (Calls{"a.didDisappear", "b.didAppear"}));
  // The covered screen's view leaves the hierarchy once the slide is over.
  EXPECT_EQ(a->view()->superview(), nullptr);
  EXPECT_EQ(b->view()->frame(), Rect(0, 64, 320, 416));

  // A second push before the first slide ends finishes the first at once.
  auto c = screen("c", log);
  navigation->pushViewController(c, true);
  // Discards the start of c's slide, so the next check sees only what the pop causes.
  drain(log);
  auto popped = navigation->popViewControllerAnimated(true);
  EXPECT_EQ(popped, c);
  // The pop first finishes c's running push (b.didDisappear, c.didAppear), then starts its own
  // slide.
  EXPECT_EQ(drain(log), (Calls{"b.didDisappear", "c.didAppear", "c.willDisappear", "b.willAppear"}));
  // The popped screen is detached at once, even though its slide is still running.
  EXPECT_EQ(c->navigationController(), nullptr);
  app.advance(ui::NavigationController::kTransitionDuration);
  EXPECT_EQ(drain(log), (Calls{"c.didDisappear", "b.didAppear"}));
  EXPECT_EQ(c->view()->superview(), nullptr);

  // Without animation all four calls come at once: both will- calls, then both did- calls.
  navigation->pushViewController(c, false);
  EXPECT_EQ(drain(log), (Calls{"b.willDisappear", "c.willAppear", "b.didDisappear", "c.didAppear"}));
  auto gone = navigation->popToRootViewControllerAnimated(false);
  // Returned in stack order. Only c, the visible one, gets appearance calls; b does not.
  EXPECT_EQ(gone, (std::vector<std::shared_ptr<ui::ViewController>>{b, c}));
  EXPECT_EQ(drain(log), (Calls{"c.willDisappear", "a.willAppear", "c.didDisappear", "a.didAppear"}));
  // At the root a pop does nothing and returns nullptr.
  EXPECT_EQ(navigation->popViewControllerAnimated(false), nullptr);
}

TEST(Navigation, BackButtonPopsThroughTheOverridablePop) {
  harness::AppHarness app;
  auto log = std::make_shared<Calls>();
  auto a = screen("a", log);
  a->setTitle("首页");
  // Built directly with a as root and started through startRoot, so the app's own navigation
  // controller is not used.
  auto navigation = std::make_shared<CountingNavigation>(a);
  app.startRoot(navigation);
  auto b = screen("b", log);
  navigation->pushViewController(b, false);
  EXPECT_EQ(navigation->pushes, 1);
  // Advancing by zero lets the bar update for the new top item.
  app.advance(0);

  // The default back button carries the title of the screen below.
  auto back = navigation->navigationBar()->backButton();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->currentTitle(), "首页");
  ASSERT_TRUE(app.tap(back));
  // The tap went through the overridden pop, which counted it.
  EXPECT_EQ(navigation->pops, 1);
  app.advance(ui::NavigationController::kTransitionDuration);
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
  // At the root there is nothing to go back to, so there is no back button.
  EXPECT_EQ(navigation->navigationBar()->backButton(), nullptr);

  // A screen that hides the back button (and has no left view) shows none.
  b = screen("b", log);
  b->navigationItem()->setHidesBackButton(true);
  navigation->pushViewController(b, false);
  app.advance(0);
  EXPECT_EQ(navigation->navigationBar()->backButton(), nullptr);
}

TEST(Navigation, BarLaysOutTheTopItemAndTakesTheAppearanceWhenItFirstShows) {
  harness::AppHarness app(harness::kScreen375x667);
  // Set before start, so the bar takes it when it first shows.
  ui::NavigationBar::appearance().titleTextAttributes = {graphics::Font::boldSystemFont(21), graphics::Color::white()};
  auto log = std::make_shared<Calls>();
  auto a = screen("a", log);
  a->setTitle("标题");
  auto left = std::make_shared<ui::Button>(Rect(0, 0, 44, 44));
  auto right = std::make_shared<ui::Button>(Rect(0, 0, 30, 30));
  a->navigationItem()->setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(left));
  a->navigationItem()->setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(right));
  auto navigation = app.start(a);
  auto bar = navigation->navigationBar();
  EXPECT_EQ(bar->frame(), Rect(0, 20, 375, 44));
  // x is the 16-point margin. y is 0 because the 44-point button fills the bar's height.
  EXPECT_EQ(left->frame(), Rect(16, 0, 44, 44));
  // Centred vertically: (44 − 30) / 2 = 7.
  EXPECT_EQ(right->frame(), Rect(375 - 16 - 30, 7, 30, 30));
  auto title = std::dynamic_pointer_cast<ui::Label>(app.findText("标题"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->font(), graphics::Font::boldSystemFont(21));
  EXPECT_EQ(title->textColor(), graphics::Color::white());
  EXPECT_NEAR(title->frame().midX(), 375 / 2.0, 1e-9);

  // A title view takes the title's place; a later appearance setting only
  // reaches bars that show after it: the last one set before a bar shows wins.
  auto titleView = std::make_shared<ui::View>(Rect(60, 0, 200, 44));
  a->navigationItem()->setTitleView(titleView);
  ui::NavigationBar::appearance().titleTextAttributes = {graphics::Font::systemFont(18), std::nullopt};
  app.advance(0);
  // The bar centres the title view whatever its x: (375 − 200) / 2 = 87.5.
  EXPECT_EQ(titleView->frame(), Rect(87.5, 0, 200, 44));
  EXPECT_EQ(app.findText("标题"), nullptr);
  // The bar already on screen keeps the bold 21 it took when it first showed.
  EXPECT_EQ(bar->titleTextAttributes().font, graphics::Font::boldSystemFont(21));
  auto modal = std::make_shared<ui::NavigationController>(screen("m", log));
  a->presentViewController(modal, false);
  EXPECT_EQ(modal->navigationBar()->titleTextAttributes().font, graphics::Font::systemFont(18));

  // Hiding the bar gives the top screen the whole view.
  modal->setNavigationBarHidden(true, false);
  // The screen also takes the 20-point status bar strip, starting at y 0.
  EXPECT_EQ(modal->topViewController()->view()->frame(), Rect(0, 0, 375, 667));
  EXPECT_TRUE(modal->navigationBar()->isHidden());
}
