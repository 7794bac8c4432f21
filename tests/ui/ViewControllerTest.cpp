/*
 * Checks the order of a screen's life-cycle calls. Each screen writes "name.call" entries into one
 * log per test, and `drain` empties that log after each step so every expectation sees only the
 * calls from that step. The tests cover loading the view once, the responder chain, setting and
 * clearing a window's root, an embedded child, memory warnings, and modal presentation with its
 * timing.
 */
#include <gtest/gtest.h>

#include "ViewControllerRecorder.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"

using Calls = std::vector<std::string>;

namespace {

// Every screen built here writes into the log it is given, so the calls of several screens come
// out in one order.
std::shared_ptr<ViewControllerRecorder> screen(const std::string& name, const std::shared_ptr<Calls>& log) {
  return std::make_shared<ViewControllerRecorder>(name, log);
}

}  // namespace

TEST(ViewController, LoadsItsViewOnceAndStandsInTheResponderChain) {
  auto log = std::make_shared<Calls>();
  auto a = screen("a", log);
  EXPECT_FALSE(a->isViewLoaded());
  // The first call to `view()` loads the view; the second call must return the same view and log
  // `didLoad` only once.
  auto& view = a->view();
  EXPECT_EQ(a->view(), view);
  EXPECT_EQ(drain(log), Calls{"a.didLoad"});
  EXPECT_EQ(view->nextResponder(), a.get());

  auto window = std::make_shared<ui::Window>();
  ui::setRootViewController(*window, a);
  EXPECT_EQ(a->nextResponder(), window.get());
  EXPECT_EQ(drain(log), (Calls{"a.willAppear", "a.didAppear"}));
  // Clearing the root takes the screen out of the window, which sends its disappear calls.
  ui::setRootViewController(*window, nullptr);
  EXPECT_EQ(drain(log), (Calls{"a.willDisappear", "a.didDisappear"}));
}

TEST(ViewController, EmbeddedChildGetsNoAppearanceCallsAndForgetsAGoneParent) {
  harness::AppHarness app;
  auto log = std::make_shared<Calls>();
  auto parent = screen("parent", log);
  auto child = screen("child", log);
  parent->addChildViewController(child);
  parent->view()->addSubview(child->view());
  app.startRoot(parent);
  // The child is loaded, but only the parent gets appear calls, because the child was added as an
  // embedded child.
  EXPECT_EQ(drain(log), (Calls{"parent.didLoad", "child.didLoad", "parent.willAppear", "parent.didAppear"}));
  EXPECT_EQ(child->parentViewController(), parent);

  // A memory warning reaches the children too.
  parent->sendMemoryWarning();
  EXPECT_EQ(drain(log), (Calls{"parent.memoryWarning", "child.memoryWarning"}));

  ui::setRootViewController(*app.window(), nullptr);
  // With the window no longer holding the parent, dropping this last reference must leave the
  // child's parent pointer empty.
  parent.reset();
  EXPECT_EQ(child->parentViewController(), nullptr);
  EXPECT_EQ(drain(log), (Calls{"parent.willDisappear", "parent.didDisappear"}));
}

TEST(ViewController, ModalPresentationCoversTheWindowAndDismissesWithCompletion) {
  harness::AppHarness app;
  auto log = std::make_shared<Calls>();
  auto a = screen("a", log);
  auto navigation = app.start(a);
  drain(log);

  auto b = screen("b", log);
  bool presented = false;
  a->presentViewController(b, true, [&] { presented = true; });
  // The outermost container presents; the will-calls come at once.
  EXPECT_EQ(b->presentingViewController(), navigation);
  EXPECT_EQ(navigation->presentedViewController(), b);
  EXPECT_EQ(drain(log), (Calls{"a.willDisappear", "b.didLoad", "b.willAppear"}));
  EXPECT_EQ(b->view()->frame(), app.window()->bounds());
  // Just before the presentation duration ends, the completion has not run yet; the extra 0.02
  // seconds passes the end.
  app.advance(ui::ViewController::kPresentationDuration - 0.01);
  EXPECT_FALSE(presented);
  app.advance(0.02);
  EXPECT_TRUE(presented);
  EXPECT_EQ(drain(log), (Calls{"a.didDisappear", "b.didAppear"}));
  EXPECT_TRUE(navigation->view()->isHidden());

  // A presented screen dismisses the presentation it belongs to.
  bool dismissed = false;
  // Dismissing without animation runs the completion and all four calls before this returns.
  b->dismissViewController(false, [&] { dismissed = true; });
  EXPECT_TRUE(dismissed);
  EXPECT_EQ(drain(log), (Calls{"b.willDisappear", "a.willAppear", "b.didDisappear", "a.didAppear"}));
  EXPECT_EQ(navigation->presentedViewController(), nullptr);
  EXPECT_EQ(b->presentingViewController(), nullptr);
  EXPECT_EQ(b->view()->superview(), nullptr);
  EXPECT_FALSE(navigation->view()->isHidden());
}
