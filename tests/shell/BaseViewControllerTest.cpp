/*
 * Tests the base screen the app's screens derive from: its view frame under the status, navigation
 * and tab bars, its back and title buttons, the loading overlay, the per-screen request queue, the
 * comment count text and the comment bar at the bottom. RecordingScreen overrides the three button
 * hooks to log each call with its sender, so the tests can check which control fired which hook.
 * The comment bar tests build the bar, then raise and lower the simulated keyboard and check that
 * it turns into a taller editor with a send button and back, across screen sizes and bar states.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/RequestQueue.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/LayerAnimation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PlaceholderTextView.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "shell/BaseViewController.h"
#include "support/AppHarness.h"
#include "widgets/ColorExtend.h"

namespace {

// Formats a rectangle as "(x, y, w, h)" so frames are compared as text and a mismatch shows all
// four numbers.
std::string show(const graphics::Rect& r) {
  char text[96];
  std::snprintf(text, sizeof text, "(%g, %g, %g, %g)", r.x(), r.y(), r.width(), r.height());
  return text;
}

// Writes down the frame its view had when it loaded and every hook call,
// with the button that made it.
class RecordingScreen : public BaseViewController {
 public:
  void viewDidLoad() override {
    BaseViewController::viewDidLoad();
    // Copied right after the base class's viewDidLoad, so the tests see the frame the view had at
    // load rather than one set later.
    loadedFrame = view()->frame();
  }
  void HiddenCommentOrShare(ui::Button* sender) override { calls.push_back({"hide", sender}); }
  void gotoComment(ui::Button* sender) override { calls.push_back({"comment", sender}); }
  void shareBtnclick(ui::Button* sender) override { calls.push_back({"share", sender}); }

  graphics::Rect loadedFrame;
  // Each hook call in order with the button passed as sender; one tap on a control adds one entry.
  std::vector<std::pair<std::string, ui::Button*>> calls;
};

class BaseScreenTest : public ::testing::Test {
 protected:
  void open(bool navigationBarHidden = false) {
    nav = harness.start(screen);
    // Hidden or shown without animation, so frames can be read straight after.
    nav->setNavigationBarHidden(navigationBarHidden, false);
  }
  double W() const { return ui::Screen::main().applicationFrame().width(); }
  double H() const { return ui::Screen::main().bounds().height(); }
  // The point of the screen at the view's centre.
  graphics::Point centerOf(const ui::View& view) const {
    return view.convertPointToView({view.bounds().width() / 2, view.bounds().height() / 2}, nullptr);
  }

  harness::AppHarness harness;
  std::shared_ptr<RecordingScreen> screen = std::make_shared<RecordingScreen>();
  std::shared_ptr<ui::NavigationController> nav;
};

TEST_F(BaseScreenTest, TheViewIsTheApplicationFrameLessTheBarsAndTheTabBarUnlessPushedWithoutIt) {
  foundation::LogCapture log;
  auto stack = std::make_shared<ui::NavigationController>(std::make_shared<BaseViewController>());
  auto tabs = std::make_shared<ui::TabBarController>();
  tabs->setViewControllers({stack});
  harness.startRoot(tabs);

  auto withTabBar = std::make_shared<RecordingScreen>();
  stack->pushViewController(withTabBar, false);
  const double heightWithTabBar = withTabBar->view()->frame().height();
  auto withoutTabBar = std::make_shared<RecordingScreen>();
  withoutTabBar->setHidesBottomBarWhenPushed(true);
  stack->pushViewController(withoutTabBar, false);

  // On 375x667 the screen pushed with the tab bar loads at y 20 with height 667 - 20 - 44 - 49 =
  // 554, the one pushed without it with 603; the 49 between them is the tab bar.
  EXPECT_EQ(show(withTabBar->loadedFrame), show({0, 20, 375, 667 - 20 - 44 - 49}));
  EXPECT_EQ(show(withoutTabBar->loadedFrame), show({0, 20, 375, 667 - 20 - 44}));
  EXPECT_EQ(withoutTabBar->view()->frame().height() - heightWithTabBar, 49);
  EXPECT_EQ(withTabBar->view()->backgroundColor(), graphics::Color::white());
  EXPECT_TRUE(log.contains("647.000000"));

  // Outside a navigation stack there is no bar to leave room for.
  auto alone = std::make_shared<RecordingScreen>();
  // Asking for the view loads it; with no navigation controller only 20 and 49 come off, giving a
  // height of 598.
  alone->view();
  EXPECT_EQ(show(alone->loadedFrame), show({0, 20, 375, 667 - 20 - 49}));
}

TEST(CommentCountTextTest, CountsBelowTenThousandAreWholeAndLargerOnesInTenThousands) {
  // Counts under 10000 print as they are followed by 评, 0 reads 评论, and from 10000 up the count is
  // divided by 10000 and shown to one decimal with 万评: 12345 gives 1.2, while 2147483647 gives
  // 214748.3647, shown as 214748.4, so the last decimal is rounded rather than cut off.
  const std::pair<int, std::string> cases[] = {
      {0, "评论"},          {1, "1评"},          {9999, "9999评"},      {10000, "1.0万评"},
      {12345, "1.2万评"},   {15000, "1.5万评"},  {-3, "-3评"},         {2147483647, "214748.4万评"},
  };
  for (const auto& [count, text] : cases) EXPECT_EQ(BaseViewController::CommentCountText(count), text) << count;
}

TEST_F(BaseScreenTest, TheBackButtonPopsAtOnceAndTheTitleIsAWhiteCentredLabel) {
  harness.start(std::make_shared<BaseViewController>())->pushViewController(screen, false);
  nav = screen->navigationController();
  // The back button is the custom view of the left bar item.
  auto back = std::dynamic_pointer_cast<ui::Button>(screen->navigationItem()->leftBarButtonItem()->customView());
  ASSERT_TRUE(back);
  EXPECT_EQ(show(back->frame()), show({0, 0, 44, 44}));
  EXPECT_EQ(back->imageForState(ui::ControlState::Normal).name(), "back");
  EXPECT_EQ(back->imageForState(ui::ControlState::Highlighted).name(), "back");
  EXPECT_EQ(back->imageEdgeInsets(), (graphics::EdgeInsets{11, 5, 11, 25}));

  // setTitleText is expected to install a 200 by 44 white, centred, 18 point label as the title
  // view.
  screen->setTitleText("我的报料");
  auto title = std::dynamic_pointer_cast<ui::Label>(screen->navigationItem()->titleView());
  ASSERT_TRUE(title);
  EXPECT_EQ(title->text(), "我的报料");
  EXPECT_EQ(show(title->frame()), show({0, 0, 200, 44}));
  EXPECT_EQ(title->textColor(), graphics::Color::white());
  EXPECT_EQ(title->font().pointSize(), 18);
  EXPECT_EQ(title->textAlignment(), graphics::TextAlignment::Center);

  // Tapping back pops without animation, unlike the left title button below, whose pop is still
  // sliding after the tap.
  ASSERT_TRUE(harness.tap(back));
  EXPECT_EQ(nav->viewControllers().size(), 1u);
  EXPECT_FALSE(screen->view()->superview());  // no slide to wait for
}

TEST_F(BaseScreenTest, TitleButtonsAreMadeOnceAndOnlyTheLeftOnePops) {
  harness.start(std::make_shared<BaseViewController>())->pushViewController(screen, false);
  nav = screen->navigationController();
  auto left = screen->leftButton();
  // Asked twice, each title button returns the same object, so it is made on first use and kept.
  EXPECT_EQ(screen->leftButton(), left);
  EXPECT_EQ(show(left->frame()), show({0, 0, 44, 44}));
  EXPECT_EQ(left->backgroundImageForState(ui::ControlState::Normal).name(), "title_left_btn");
  EXPECT_EQ(left->backgroundImageForState(ui::ControlState::Highlighted).name(), "title_left_btn_sel");
  auto right = screen->rightButton();
  EXPECT_NE(right, left);
  EXPECT_EQ(screen->rightButton(), right);

  // The right button is expected to leave the stack alone; the left one pops with animation, so
  // the view stays attached until the slide has run.
  right->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
  EXPECT_EQ(nav->viewControllers().size(), 2u);
  left->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
  EXPECT_EQ(nav->viewControllers().size(), 1u);
  EXPECT_TRUE(screen->view()->superview());  // still sliding out
  harness.advance(ui::NavigationController::kTransitionDuration);
  EXPECT_FALSE(screen->view()->superview());
}

TEST_F(BaseScreenTest, ANavButtonPictureReplacesOnlyAnExistingBarButton) {
  open();
  // A 30 by 20 point picture at scale 2; the button takes its point size, not its pixel size.
  const graphics::Image picture = graphics::Image::filled(graphics::Color::black(), {30, 20}, 2);
  screen->addNavBtnWithBackgroundImage(picture, true);
  auto button = std::dynamic_pointer_cast<ui::Button>(screen->navigationItem()->leftBarButtonItem()->customView());
  ASSERT_TRUE(button);
  EXPECT_EQ(show(button->frame()), show({0, 0, 30, 20}));
  EXPECT_EQ(button->backgroundImageForState(ui::ControlState::Normal).size().width, 30);

  // With false the right side gets no button, because there was no right bar button there to
  // replace.
  screen->addNavBtnWithBackgroundImage(picture, false);
  EXPECT_FALSE(screen->navigationItem()->rightBarButtonItem());
}

TEST_F(BaseScreenTest, LoadingShowsASpinnerWithoutTextUntilHidden) {
  open();
  screen->showLoading();
  auto overlay = ui::ProgressOverlay::overlayOf(*screen->view());
  ASSERT_TRUE(overlay);
  EXPECT_TRUE(overlay->label()->isHidden());
  EXPECT_TRUE(overlay->spinner()->isAnimating());
  screen->hideLoading();
  // The overlay fades out, so it stays attached until the fade duration has passed.
  harness.advance(ui::ProgressOverlay::kFadeDuration);
  EXPECT_FALSE(ui::ProgressOverlay::overlayOf(*screen->view()));
  EXPECT_EQ(overlay->superview(), nullptr);
}

TEST_F(BaseScreenTest, EveryScreenGetsARequestQueueThatWaitsToBeStarted) {
  ASSERT_TRUE(screen->netQueue());
  EXPECT_FALSE(screen->netQueue()->isGoing());
  // Each screen has a queue of its own, not one shared between screens.
  EXPECT_NE(std::make_shared<BaseViewController>()->netQueue(), screen->netQueue());
}

// One placement of the comment bar: a screen size and whether the navigation bar is hidden.
struct BarCase {
  graphics::Size screenSize;
  bool navigationBarHidden;
};

// Builds names such as 375x667_BarShown, used both for the generated test names and for gtest's
// printing of a failing case.
std::string barCaseName(const BarCase& c) {
  return std::to_string(static_cast<int>(c.screenSize.width)) + "x" +
         std::to_string(static_cast<int>(c.screenSize.height)) + (c.navigationBarHidden ? "_BarHidden" : "_BarShown");
}
void PrintTo(const BarCase& c, std::ostream* out) { *out << barCaseName(c); }

class CommentBarTest : public ::testing::TestWithParam<BarCase> {};

TEST_P(CommentBarTest, TheBarIsBuiltAtTheBottomWithItsLook) {
  // A harness of its own for each case, sized to the case's screen.
  harness::AppHarness harness(GetParam().screenSize);
  auto screen = std::make_shared<RecordingScreen>();
  harness.start(screen)->setNavigationBarHidden(GetParam().navigationBarHidden, false);
  screen->createCommentViewWithCommentCount(12345);
  const double W = GetParam().screenSize.width, H = GetParam().screenSize.height;

  auto big = screen->bigBtn();
  // A dimming button covering the whole screen, hidden until the editor opens.
  EXPECT_EQ(show(big->frame()), show({0, 0, W, H}));
  EXPECT_TRUE(big->isHidden());
  EXPECT_EQ(big->backgroundColor(), graphics::Color::black());
  EXPECT_EQ(big->alpha(), 0.5);

  auto bar = screen->commentView();
  // With the bar hidden the comment bar sits at the screen bottom, 45 tall and one point wider on
  // each side; with it shown, y is H - 109, the same H - 64 - 45 the keyboard test uses, and x
  // starts at 0 instead of -1.
  EXPECT_EQ(show(bar->frame()), GetParam().navigationBarHidden ? show({-1, H - 45, W + 2, 45})
                                                               : show({0, H - 109, W + 2, 45}));
  EXPECT_EQ(bar->backgroundColor(), getColor("f3f3f3"));
  EXPECT_EQ(bar->layer().borderWidth(), 0.5);
  EXPECT_EQ(bar->layer().borderColor(), getColor("cecece"));
  const auto& siblings = screen->view()->subviews();
  ASSERT_GE(siblings.size(), 2u);
  // The dimming button comes just before the bar as the two topmost subviews, so it covers the
  // page but not the bar.
  EXPECT_EQ(siblings[siblings.size() - 2], big);
  EXPECT_EQ(siblings.back(), bar);

  auto field = screen->commentTextView();
  EXPECT_EQ(field->superview(), bar.get());
  // On a 375 wide screen the field spans 10 to 247, the count button 252 to 324 and the share
  // button 329 to 362, leaving 5 points between each pair.
  EXPECT_EQ(show(field->frame()), show({10, 7, W - 138, 31}));
  EXPECT_EQ(field->placeholder(), "我来说两句...");
  EXPECT_EQ(field->font().pointSize(), 16);
  EXPECT_EQ(field->backgroundColor(), graphics::Color::white());
  EXPECT_EQ(field->layer().borderColor(), getColor("d2d2d2"));
  EXPECT_EQ(field->layer().cornerRadius(), 1);
  EXPECT_FALSE(field->scrollsToTop());

  auto count = screen->commentBtn();
  EXPECT_EQ(show(count->frame()), show({W - 123, 7, 72, 31}));
  EXPECT_EQ(count->currentTitle(), "1.2万评");
  EXPECT_EQ(count->currentTitleColor(), getColor("5d90de"));
  EXPECT_EQ(count->layer().borderWidth(), 1);

  auto share = screen->shareBtn();
  EXPECT_EQ(show(share->frame()), show({W - 46, 7, 33, 31}));
  EXPECT_EQ(share->currentImage().name(), "share");
  EXPECT_EQ(share->imageEdgeInsets(), (graphics::EdgeInsets{7, 7, 7, 7}));
  EXPECT_EQ(share->layer().borderColor(), getColor("d2d2d2"));
  // The send button doesn't exist until the keyboard first opens the editor.
  EXPECT_FALSE(screen->sendBtn());

  // Every part of the bar is on screen, at its bottom.
  const graphics::Rect onScreen = bar->convertRectToView(bar->bounds(), nullptr);
  // The bar's bottom reaches the screen bottom in every case, with the navigation bar shown or
  // hidden.
  EXPECT_EQ(onScreen.maxY(), H);
}

INSTANTIATE_TEST_SUITE_P(BarPlaces, CommentBarTest,
                         ::testing::Values(BarCase{harness::kScreen375x667, false},
                                           BarCase{harness::kScreen375x667, true},
                                           BarCase{harness::kScreen320x480, false},
                                           BarCase{harness::kScreen414x736, true}),
                         [](const ::testing::TestParamInfo<BarCase>& info) { return barCaseName(info.param); });

TEST_F(BaseScreenTest, TheKeyboardLiftsTheBarIntoAnEditorAndTakesItBack) {
  open();
  screen->createCommentViewWithCommentCount(0);
  EXPECT_EQ(screen->commentBtn()->currentTitle(), "评论");
  auto bar = screen->commentView();
  auto field = screen->commentTextView();
  const double k = ui::Keyboard::heightForScreenWidth(W());
  // The frames below rely on this keyboard height for a 375 wide screen.
  ASSERT_EQ(k, 216);

  ASSERT_TRUE(harness.tap(field));
  ASSERT_TRUE(ui::Keyboard::shared().isVisible());
  EXPECT_TRUE(screen->isWriteingComment);
  // The 138 tall editor sits just above the keyboard: on a 667 high screen, y is 667 - 64 - 138 -
  // 216 = 249.
  EXPECT_EQ(show(bar->frame()), show({-1, H() - 64 - 138 - k, W() + 2, 138}));
  EXPECT_EQ(bar->frame().y(), H() - 64 - 138 - 216);
  EXPECT_EQ(show(field->frame()), show({12, 8, W() - 16, 72}));
  auto slide = bar->layer().animationForKey("position");
  ASSERT_TRUE(slide);
  // The bar moves by an animation on its position lasting 0.25 seconds.
  EXPECT_EQ(slide->duration, 0.25);
  EXPECT_TRUE(screen->commentBtn()->isHidden());
  EXPECT_TRUE(screen->shareBtn()->isHidden());
  EXPECT_FALSE(screen->bigBtn()->isHidden());
  auto send = screen->sendBtn();
  ASSERT_TRUE(send);
  EXPECT_FALSE(send->isHidden());
  EXPECT_EQ(send->superview(), bar.get());
  // The send button's right and bottom edges fall 10 points inside the editor: x W - 92 plus 82 is
  // W - 10, and y 92 plus 36 is 128 of 138.
  EXPECT_EQ(show(send->frame()), show({W() - 92, 92, 82, 36}));
  EXPECT_EQ(send->currentTitle(), "发表");
  EXPECT_EQ(send->currentTitleColor(), graphics::Color::white());
  EXPECT_EQ(send->backgroundColor(), getColor("2791dc"));
  EXPECT_EQ(send->layer().cornerRadius(), 5);
  EXPECT_TRUE(send->clipsToBounds());
  // The editor sits right on the keyboard.
  EXPECT_EQ(bar->convertRectToView(bar->bounds(), nullptr).maxY(), ui::Keyboard::shared().frame().y());

  harness.hideKeyboard();
  // Waits out the 0.25 second slide so the bar is back in its resting place.
  harness.advance(0.25);
  EXPECT_FALSE(screen->isWriteingComment);
  EXPECT_EQ(show(bar->frame()), show({-1, H() - 64 - 45, W() + 2, 45}));
  EXPECT_EQ(show(field->frame()), show({10, 7, W() - 138, 31}));
  EXPECT_TRUE(send->isHidden());
  EXPECT_TRUE(screen->bigBtn()->isHidden());
  EXPECT_FALSE(screen->commentBtn()->isHidden());
  EXPECT_FALSE(screen->shareBtn()->isHidden());

  // Retitled so the next opening can be seen resetting the title and reusing this button rather
  // than adding a second one.
  send->setTitle("发送中", ui::ControlState::Normal);
  harness.showKeyboard();
  EXPECT_EQ(screen->sendBtn(), send);
  EXPECT_FALSE(send->isHidden());
  EXPECT_EQ(send->currentTitle(), "发表");
  int sendButtons = 0;
  for (const auto& v : bar->subviews())
    if (auto b = std::dynamic_pointer_cast<ui::Button>(v); b && b->currentTitle() == "发表") ++sendButtons;
  EXPECT_EQ(sendButtons, 1);
}

TEST_F(BaseScreenTest, WithTheNavigationBarHiddenTheEditorRisesFromTheScreenBottom) {
  open(true);
  screen->createCommentViewWithCommentCount(3);
  harness.showKeyboard();
  // With no navigation bar the 64 point offset drops out: y is H - 138 - 216.
  EXPECT_EQ(show(screen->commentView()->frame()), show({-1, H() - 138 - 216, W() + 2, 138}));
  harness.hideKeyboard();
  EXPECT_EQ(show(screen->commentView()->frame()), show({-1, H() - 45, W() + 2, 45}));
}

TEST_F(BaseScreenTest, EachControlOfTheBarCallsItsHook) {
  open();
  screen->createCommentViewWithCommentCount(7);
  // Index 2 of the bar's subviews is expected to be the share button's touch area, from the share
  // button's left edge to W and the bar's full 45 high.
  auto area = screen->commentView()->subviews().at(2);  // the share button's wider touch area
  ASSERT_EQ(show(area->frame()), show({W() - 46, 0, 46, 45}));

  ASSERT_TRUE(harness.tap(screen->commentBtn()));
  ASSERT_TRUE(harness.tap(screen->shareBtn()));
  // At (42, 2) of the area the tap is right of the 33 wide share button and above its top at 7,
  // yet it still calls the share hook, with the area as sender.
  harness.tapAt(area->convertPointToView({42, 2}, nullptr));  // outside the share button's box
  harness.showKeyboard();
  harness.advance(0.25);  // the bar takes no touches while it moves
  ASSERT_TRUE(harness.tap(screen->sendBtn()));
  // A tap on the dimming button above the editor calls the hide hook.
  harness.tapAt(screen->bigBtn()->convertPointToView({W() / 2, 100}, nullptr));  // the dimmed page above the editor

  // The send button calls the comment hook, the same one as the count button.
  const std::vector<std::pair<std::string, ui::Button*>> expected = {
      {"comment", screen->commentBtn().get()},
      {"share", screen->shareBtn().get()},
      {"share", static_cast<ui::Button*>(area.get())},
      {"comment", screen->sendBtn().get()},
      {"hide", screen->bigBtn().get()},
  };
  EXPECT_EQ(screen->calls, expected);
}

TEST_F(BaseScreenTest, ScreensWithoutABarOnlyTrackTheKeyboardAndStopWhenGone) {
  open();
  harness.showKeyboard();
  // Without a comment bar the keyboard still sets isWriteingComment, but no send button is made.
  EXPECT_TRUE(screen->isWriteingComment);
  EXPECT_FALSE(screen->sendBtn());
  harness.hideKeyboard();
  EXPECT_FALSE(screen->isWriteingComment);

  auto gone = std::make_shared<RecordingScreen>();
  gone->view();
  std::weak_ptr<RecordingScreen> watch = gone;
  gone.reset();
  // The screen is destroyed once its last shared pointer is dropped.
  EXPECT_TRUE(watch.expired());
  harness.showKeyboard();  // no screen left to tell
  // The remaining screen still reacts, and raising the keyboard doesn't reach the destroyed one.
  EXPECT_TRUE(screen->isWriteingComment);
}

}  // namespace
