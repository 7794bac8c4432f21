/*
 * Tests the swipe-back stack used on each tab of the app's shell: each push keeps a picture of the
 * whole shell, and a drag from the left slides the top screen right over that picture. Released
 * more than 50 points along, the screen is popped; otherwise it springs back. The fixture drives
 * drags as a pressed, moved and lifted finger along one height, and pushes screens animated,
 * waiting one second after each. The last test checks the bar picture chosen by system version and
 * the shared title look that each stack sets when it loads.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "graphics/Pixels.h"
#include "platform/foundation/Log.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarButton.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "shell/BaseNavigationController.h"
#include "shell/HXNavigationController.h"
#include "shell/HXTabBarController.h"
#include "support/AppHarness.h"
#include "ShellFixture.h"
#include "widgets/ColorExtend.h"

namespace {

// Every drag runs along this height, so only x varies.
constexpr double kRow = 300;  // the height the drags run at

// The app's shell on the harness window, with the app delegate that owns it.
class SwipeBack : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    h.startRoot(shell);
  }

  // The stack on the tab the shell has selected.
  std::shared_ptr<HXNavigationController> stack() { return tab(shell->selectedIndex()); }

  std::shared_ptr<ui::ViewController> push(std::size_t screens = 1) {
    std::shared_ptr<ui::ViewController> screen;
    for (std::size_t i = 0; i < screens; ++i) {
      screen = std::make_shared<ui::ViewController>();
      stack()->pushViewController(screen, true);
      // Waits out each push's slide before the next push or drag.
      h.advance(1);
    }
    return screen;
  }

  // A finger that goes down at x, moves 10 points so the pan begins there
  // (the drag's start), then on by dx.
  void touchDown(double x) {
    h.press({x, kRow});
    // With the 10 point hysteresis, touchDown(40) begins the pan at 50, the x that startTouch
    // records.
    moveTo(x + ui::PanGestureRecognizer::kHysteresis);
  }
  void moveTo(double x) { h.move({x, kRow}); }
  void lift() { h.release(); }
  void drag(double dx, double from = 40) {
    touchDown(from);
    const double start = from + ui::PanGestureRecognizer::kHysteresis;
    // The finger ends dx points right of where the pan began: drag(50) presses at 40, begins at 50
    // and lifts at 100.
    moveTo(start + dx);
    lift();
  }

  double navigationX() { return stack()->view()->frame().x(); }
  double width() { return ui::Screen::main().applicationFrame().width(); }

};

TEST_F(SwipeBack, ReleasedWithin50PointsSpringsBackAndBeyondPopsWithoutASecondAnimation) {
  struct Case {
    double dx;
    bool pops;
  };
  // 50 is the longest drag that springs back and 51 the shortest that pops.
  for (const Case c : {Case{50, false}, Case{51, true}}) {
    SCOPED_TRACE(c.dx);
    auto root = stack()->viewControllers().front();
    auto top = push();
    ASSERT_EQ(stack()->screenShotsList.size(), 1u);

    drag(c.dx);
    EXPECT_TRUE(stack()->isMoving) << "stays moving until the slide ends";
    // Either way the slide lasts kSlideDuration and leaves the stack at x 0.
    h.advance(HXNavigationController::kSlideDuration);

    EXPECT_FALSE(stack()->isMoving);
    EXPECT_EQ(navigationX(), 0);
    if (c.pops) {
      EXPECT_EQ(stack()->viewControllers().size(), 1u);
      EXPECT_TRUE(stack()->screenShotsList.empty());
      EXPECT_EQ(stack()->backgroundView, nullptr);
      // Popped without animation: both screens have finished their
      // appearance change the moment the slide ends.
      EXPECT_EQ(root->appearanceState(), ui::AppearanceState::Appeared);
      EXPECT_EQ(top->appearanceState(), ui::AppearanceState::Disappeared);
    } else {
      EXPECT_EQ(stack()->viewControllers().size(), 2u);
      EXPECT_EQ(stack()->screenShotsList.size(), 1u);
      ASSERT_NE(stack()->backgroundView, nullptr);
      EXPECT_TRUE(stack()->backgroundView->isHidden());
      EXPECT_NE(stack()->backgroundView->superview(), nullptr) << "kept for the next drag";
      // Popped by hand so the next case starts again from the root alone.
      stack()->popViewControllerAnimated(false);
      h.advance(1);
    }
  }
}

TEST_F(SwipeBack, TheDragShowsThePictureOfTheScreenBelowAndFollowsTheFingerWithinTheScreen) {
  push();
  touchDown(40);
  auto background = stack()->backgroundView;
  ASSERT_NE(background, nullptr);
  EXPECT_FALSE(background->isHidden());
  EXPECT_EQ(background->superview(), shell->view().get());
  ASSERT_NE(stack()->lastScreenShotView, nullptr);
  EXPECT_EQ(stack()->lastScreenShotView->superview(), background.get());
  EXPECT_EQ(stack()->lastScreenShotView->image().size(), shell->view()->bounds().size);
  EXPECT_EQ(stack()->startTouch.x, 50);

  // The stack moves by how far the finger is from startTouch, here 90 - 50 = 40, clamped to 0 on
  // the left and to the screen width on the right.
  moveTo(90);
  EXPECT_EQ(navigationX(), 40);
  moveTo(20);  // left of the start
  EXPECT_EQ(navigationX(), 0);
  moveTo(50 + width() + 100);  // past the screen's width
  EXPECT_EQ(navigationX(), width());
  lift();
  h.advance(1);
  EXPECT_EQ(stack()->viewControllers().size(), 1u);
}

TEST_F(SwipeBack, PlacingTheDragScalesThePictureAndLightensTheMask) {
  push();
  auto nav = stack();
  // Fresh views set directly, so moveViewWithX can be checked without a drag having made them.
  nav->lastScreenShotView = std::make_shared<ui::ImageView>();
  nav->blackMask = std::make_shared<ui::View>();
  struct Case {
    float x;
    double placed, scale, alpha;
  };
  const double w = width();  // 375
  // x is clamped into 0 to w, and the picture's scale and the mask's alpha follow the placed x as
  // 0.95 + x / 6400 and 0.4 - x / 800: 160 gives 0.975 and 0.2, 320 gives 1.0 and 0, and -30
  // behaves as 0.
  for (const Case c : {Case{0, 0, 0.95, 0.4}, Case{160, 160, 0.975, 0.2}, Case{320, 320, 1.0, 0.0},
                       Case{-30, 0, 0.95, 0.4}, Case{500, w, w / 6400 + 0.95, 0.4 - w / 800}}) {
    SCOPED_TRACE(c.x);
    nav->moveViewWithX(c.x);
    EXPECT_DOUBLE_EQ(navigationX(), c.placed);
    EXPECT_DOUBLE_EQ(nav->view()->frame().y(), 0);
    EXPECT_DOUBLE_EQ(nav->lastScreenShotView->transform().a, c.scale);
    EXPECT_DOUBLE_EQ(nav->lastScreenShotView->transform().d, c.scale);
    EXPECT_NEAR(nav->blackMask->alpha(), c.alpha, 1e-12);
  }
}

TEST_F(SwipeBack, PushesOnEveryTabKeepAPictureOfTheWholeShell) {
  foundation::LogCapture log;
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // Each tab is picked by tapping its tab bar button, so every tab's own stack is checked.
    ASSERT_TRUE(h.tap(shell->tabBar()->buttons().at(i)));
    ASSERT_EQ(shell->selectedIndex(), i);
    push(2);
    ASSERT_EQ(stack()->screenShotsList.size(), 2u);
    const graphics::Image& shot = stack()->screenShotsList.back();
    EXPECT_EQ(shot.size(), shell->view()->bounds().size);
    EXPECT_EQ(shot.scale(), ui::Screen::main().scale());
    // The tab bar is in the picture.
    EXPECT_TRUE(colorNear(shot.pixelAt(shot.pixelWidth() / 2, shot.pixelHeight() - 1), getColor("34adff")));
    // An animated pop and an instant pop each drop one picture, keeping the list one shorter than
    // the stack.
    stack()->popViewControllerAnimated(true);
    h.advance(1);
    EXPECT_EQ(stack()->screenShotsList.size(), 1u);
    stack()->popViewControllerAnimated(false);
    EXPECT_TRUE(stack()->screenShotsList.empty());
    EXPECT_EQ(stack()->popViewControllerAnimated(false), nullptr) << "the root stays";
    EXPECT_TRUE(stack()->screenShotsList.empty());
  }
  EXPECT_TRUE(log.contains("HXNavigationController:push viewController"));
}

// Cut back to its root, the stack keeps no picture of the screens gone: the
// next push's drag shows the root, and the pictures' memory is let go.
TEST_F(SwipeBack, AStackCutBackToItsRootLetsGoOfThePicturesUnderTheScreensGone) {
  push(2);
  ASSERT_EQ(stack()->screenShotsList.size(), 2u);
  stack()->popToRootViewControllerAnimated(false);
  EXPECT_TRUE(stack()->screenShotsList.empty());
  push();
  ASSERT_EQ(stack()->screenShotsList.size(), 1u);
  touchDown(40);
  ASSERT_TRUE(stack()->lastScreenShotView);
  // The same pixel data: the drag shows the picture taken over the root, not one left from the
  // screens popped.
  EXPECT_EQ(stack()->lastScreenShotView->image().pixelData(), stack()->screenShotsList.front().pixelData());
  lift();
}

TEST_F(SwipeBack, NothingHappensOnTheRootOrWhileDraggingBackIsOff) {
  // On the root alone a drag doesn't even create the background view.
  drag(120);
  h.advance(1);
  EXPECT_EQ(stack()->backgroundView, nullptr);
  EXPECT_FALSE(stack()->isMoving);

  push();
  // With canDragBack off the same drag leaves the stack and its position unchanged.
  stack()->canDragBack = false;
  drag(120);
  h.advance(1);
  EXPECT_EQ(stack()->viewControllers().size(), 2u);
  EXPECT_EQ(navigationX(), 0);
}

TEST_F(SwipeBack, AddGesLeavesOneRecognizerSoOneDragPopsOneScreen) {
  auto nav = stack();
  // Removed first so the stack starts with no pan recognizer, then addGes is called twice.
  nav->view()->removeGestureRecognizer(nav->recognizer);
  nav->addGes();
  nav->addGes();
  std::size_t pans = 0;
  for (auto& r : nav->view()->gestureRecognizers())
    if (dynamic_cast<ui::PanGestureRecognizer*>(r.get())) ++pans;
  EXPECT_EQ(pans, 1u);
  EXPECT_EQ(nav->view()->gestureRecognizers().back(), nav->recognizer);

  push(2);
  drag(80);
  h.advance(1);
  // Three screens less one: a single drag pops a single screen, and the picture list shrinks to
  // match.
  EXPECT_EQ(nav->viewControllers().size(), 2u);
  EXPECT_EQ(nav->screenShotsList.size(), 1u);
}

TEST_F(SwipeBack, ADragStartedWhileTheLastOneSlidesOutIsIgnored) {
  push(2);
  drag(80);
  ASSERT_TRUE(stack()->isMoving);
  // The sliding view takes no touches, so the second drag comes through a
  // pan of another view that drives the same handler, as the detail
  // screens' pans do.
  auto probe = std::make_shared<ui::View>(ui::Screen::main().bounds());
  auto pan = std::make_shared<ui::PanGestureRecognizer>();
  std::weak_ptr<HXNavigationController> nav = stack();
  pan->addTarget([nav](ui::GestureRecognizer& sender) {
    if (auto n = nav.lock()) n->paningGestureReceive(sender);
  });
  probe->addGestureRecognizer(pan);
  h.window()->addSubview(probe);
  const graphics::Point startBefore = stack()->startTouch;

  // The second drag begins at 100 through the probe; startTouch keeping its earlier value shows
  // the handler ignored it.
  drag(80, 100);
  EXPECT_EQ(stack()->startTouch, startBefore);
  h.advance(1);
  // Only the first drag's pop took place.
  EXPECT_EQ(stack()->viewControllers().size(), 2u);
  EXPECT_EQ(stack()->screenShotsList.size(), 1u);
  EXPECT_FALSE(stack()->isMoving);
  EXPECT_EQ(navigationX(), 0);
}

TEST(ModalBar, PictureFollowsTheSystemVersionAndTheLastStackLoadedSetsTheTitleLook) {
  harness::AppHarness h;
  struct Case {
    const char* version;
    const char* picture;
  };
  // 10.3 sorts before 7.0 as text, so expecting the taller picture for it checks that the version
  // is compared as a number.
  for (const Case c : {Case{"6.1", "navBar_ short _back"}, Case{"7.0", "navBar_height_back"},
                       Case{"10.3", "navBar_height_back"}}) {
    SCOPED_TRACE(c.version);
    ui::Screen::main().setSystemVersion(c.version);
    auto modal = std::make_shared<BaseNavigationController>(std::make_shared<ui::ViewController>());
    modal->view();
    EXPECT_EQ(modal->navigationBar()->barBackgroundImage().name(), c.picture);
  }
  // Read from the shared bar appearance, which each stack type sets when its view loads.
  const auto titleLook = [] { return ui::NavigationBar::appearance().titleTextAttributes; };
  EXPECT_EQ(titleLook().font, graphics::Font::systemFont(18));
  EXPECT_EQ(titleLook().color, graphics::Color::white());

  auto tabStack = std::make_shared<HXNavigationController>(std::make_shared<ui::ViewController>());
  tabStack->view();
  // Loading a tab stack changes the shared look to bold 21 point and tints its bar 34adff.
  EXPECT_EQ(titleLook().font, graphics::Font::boldSystemFont(21));
  EXPECT_EQ(tabStack->navigationBar()->barTintColor(), getColor("34adff"));

  // A bar shown now takes the look of the last stack loaded.
  h.start(std::make_shared<ui::ViewController>());
  auto modal = std::make_shared<BaseNavigationController>(std::make_shared<ui::ViewController>());
  modal->view();
  h.window()->rootView()->addSubview(modal->view());
  // The modal stack loaded last, so its 18 point look is the one its bar shows.
  EXPECT_EQ(modal->navigationBar()->titleTextAttributes().font, graphics::Font::systemFont(18));
}

}  // namespace
