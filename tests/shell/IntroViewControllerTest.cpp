/*
 * Drives the first-run guide, shown as the window's root before the tab shell takes over. The
 * guide lays out three paged intro pictures with a page control. Swiping moves the dots, and
 * dragging past the last page swaps the window's root to the shell; after that, further scrolling
 * past the end leaves the root alone. The window is set on the app before the guide starts, so the
 * hand-over has a window to act on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "shell/HXTabBarController.h"
#include "shell/IntroViewController.h"
#include "support/AppHarness.h"
#include "ShellFixture.h"

namespace {

// The first-run guide as the window's root, with the tab shell waiting.
class Guide : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    app->setWindow(h.window());
    guide->isAdvertisement = false;
    h.startRoot(guide);
  }
  // Drags from 90% to 10% of the width, about one page leftwards, in 10 steps.
  void swipeLeft() { h.pan({W * 0.9, H / 2}, {W * 0.1, H / 2}, 10); }

  std::shared_ptr<IntroViewController> guide = std::make_shared<IntroViewController>();
  // The width comes from the application frame and the height from the full screen bounds, the
  // same split the expected frames below use.
  const double W = ui::Screen::main().applicationFrame().width();
  const double H = ui::Screen::main().bounds().height();
};

TEST_F(Guide, ThreeCentredPicturesAndThreeDots) {
  auto scroll = guide->scrollView();
  ASSERT_TRUE(scroll);
  EXPECT_TRUE(scroll->isPagingEnabled());
  EXPECT_EQ(scroll->contentSize(), (graphics::Size{3 * W, H}));
  ASSERT_EQ(scroll->subviews().size() >= 3, true);
  int pictures = 0;
  for (const auto& sub : scroll->subviews()) {
    auto picture = std::dynamic_pointer_cast<ui::ImageView>(sub);
    // Only image views whose name starts with "intro" are counted (rfind at position 0 is a prefix
    // test), so any other subviews of the scroll view are skipped.
    if (!picture || picture->image().name().rfind("intro", 0) != 0) continue;
    EXPECT_EQ(picture->image().name(), "intro" + std::to_string(pictures) + ".png");
    // Each picture is full width and 1.775 widths tall, centred vertically: its top is H/2 minus
    // half its height, W*0.8875. For W=320 and H=568, the second picture is at x=320, y=284-284=0,
    // with height 568.
    EXPECT_EQ(picture->frame(), (graphics::Rect{pictures * W, H * 0.5 - W * 0.8875, W, W * 1.775}));
    ++pictures;
  }
  EXPECT_EQ(pictures, 3);
  ASSERT_TRUE(guide->pageControl);
  EXPECT_EQ(guide->pageControl->numberOfPages(), 3);
  EXPECT_EQ(guide->pageControl->currentPage(), 0);
  // The dots sit 34 points above the bottom in a 44-point frame, so the frame reaches 10 points
  // past the screen's bottom edge.
  EXPECT_EQ(guide->pageControl->frame(), (graphics::Rect{0, H - 34, W, 44}));
}

TEST_F(Guide, SwipingMovesTheDotsAndDraggingPastTheLastPageShowsTheShellOnce) {
  swipeLeft();
  h.advance(1);
  EXPECT_EQ(guide->pageControl->currentPage(), 1);
  swipeLeft();
  h.advance(1);
  EXPECT_EQ(guide->pageControl->currentPage(), 2);
  EXPECT_EQ(ui::rootViewController(*h.window()), guide);

  // On the last page, a drag of 70% of the width over 20 steps pulls past the end, which hands the
  // window over to the shell.
  h.pan({W * 0.9, H / 2}, {W * 0.2, H / 2}, 20);
  h.advance(1);
  EXPECT_EQ(ui::rootViewController(*h.window()), shell);
  // The guide has handed over: however often its scroll view reports a
  // step past the end, the home page is not shown again.
  ui::setRootViewController(*h.window(), guide);
  // This offset is half a page past the start of the last page, which would trigger the hand-over
  // again if it were not one-shot.
  guide->scrollView()->setContentOffset({2.5 * W, 0});
  EXPECT_EQ(ui::rootViewController(*h.window()), guide);
}

}  // namespace
