/*
 * Exercises KeshAlertView on the 320-point harness screen. Each test builds a dialog with
 * dialogWithTitle, then lays it out or shows it. The checks cover the frames layout() reports, the
 * button styles and the dimming window that show() puts up one run-loop turn later. They also
 * cover the show and hide animations for each type and how taps reach the handlers. Weak pointers
 * check that hiding lets the dialog be freed.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "support/AppHarness.h"
#include "widgets/ColorExtend.h"
#include "widgets/KeshAlertView.h"
#include "widgets/KeshWindow.h"

namespace {

// Filters the application's windows by dynamic cast so that only KeshWindow instances count; an
// empty result means no alert is up.
std::vector<std::shared_ptr<KeshWindow>> alertWindows() {
  std::vector<std::shared_ptr<KeshWindow>> found;
  for (auto& w : ui::Application::shared().windows())
    if (auto kesh = std::dynamic_pointer_cast<KeshWindow>(w)) found.push_back(kesh);
  return found;
}

// The transform a block animation of the layer last moved to, and its length.
ui::Transform3D animatedTransform(const ui::View& view, double* duration = nullptr) {
  auto animation = view.layer().animationForKey("transform");
  if (!animation || !animation->toValue) return {};
  if (duration) *duration = animation->duration;
  return std::get<ui::Transform3D>(*animation->toValue);
}

// The 320-point screen, where the panel centres on whole points; on wider
// ones the integral frame may grow it by a point.
class KeshAlertViewTest : public ::testing::Test {
 protected:
  // The 320×568 screen puts the main window's centre at (160, 284), which the expected panel
  // frames are built on.
  harness::AppHarness h{harness::kScreen320x568};

  // Shown and settled; the caller keeps no other hold on it than `alert`.
  void showSettled(const std::shared_ptr<KeshAlertView>& alert, int type = 0) {
    // One unit of harness time lets the show animation finish, so the checks see the panel at
    // rest.
    alert->showWithAnimation(type);
    h.advance(1);
  }
};

TEST_F(KeshAlertViewTest, LaysOutTitleSubtitleAndButtonRowByWhatIsThere) {
  struct Case {
    const char* name;
    std::string title;
    std::string subtitle;
    std::vector<std::string> buttons;
  };
  const Case cases[] = {
      {"no title", "", "网络不太给力，请稍后再试", {"确定"}},
      {"no subtitle", "提示", "", {"确定"}},
      {"no buttons", "提示", "网络不太给力", {}},
      {"nothing", "", "", {}},
  };
  // Without a title, the title rect collapses to height 0 at y 17 and the subtitle starts at 35.
  // With one, the title starts at 27 and the subtitle 10 below it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto alert = KeshAlertView::dialogWithTitle(c.title, c.subtitle, c.buttons);
    alert->layoutSubviews();
    const auto& l = alert->layout();
    if (c.title.empty()) {
      EXPECT_EQ(l.titleRect, (graphics::Rect{17, 17, 256, 0}));
      EXPECT_EQ(l.imageRect.size, (graphics::Size{0, 0}));
    } else {
      EXPECT_DOUBLE_EQ(l.titleRect.minY(), 27);
      EXPECT_GT(l.titleRect.height(), 2);
      // The title's left edge plus half its width less 10 lands on 140, the panel's centre, so the
      // title is centred as if it were 10 points narrower.
      EXPECT_NEAR(l.titleRect.minX() + (l.titleRect.width() - 10) / 2, 140, 1e-9);
      // The tip image is a square of the title's height just left of it.
      EXPECT_EQ(l.imageRect, (graphics::Rect{l.titleRect.minX() - l.titleRect.height(), 27, l.titleRect.height(),
                                             l.titleRect.height()}));
    }
    const double top = c.title.empty() ? 35 : l.titleRect.maxY();
    EXPECT_DOUBLE_EQ(l.subtitleRect.minY(), c.subtitle.empty() ? top : top + 10);
    EXPECT_EQ(l.subtitleRect.height() == 0, c.subtitle.empty());
    EXPECT_DOUBLE_EQ(l.buttonRect.minY(), l.subtitleRect.maxY() + 46.5);
    EXPECT_DOUBLE_EQ(l.buttonRect.height(), c.buttons.empty() ? 0 : 36);
    // The panel ends 15 below the row, which without buttons is 61.5 below the subtitle.
    const double height = l.buttonRect.maxY() + 15;
    // With no buttons the row has height 0, so the panel's bottom is 46.5 + 15 = 61.5 below the
    // subtitle.
    if (c.buttons.empty()) {
      EXPECT_DOUBLE_EQ(height, l.subtitleRect.maxY() + 61.5);
    }
    // Centred in the main window, on whole points.
    const graphics::Rect expected = graphics::Rect{160 - 140, 284 - height / 2, 280, height}.integral();
    EXPECT_EQ(alert->blerView()->frame(), expected);
    EXPECT_EQ(alert->titleLable()->frame(), l.titleRect);
    EXPECT_EQ(alert->subTitleLable()->frame(), l.subtitleRect);
  }
}

TEST_F(KeshAlertViewTest, OneButtonIsHalfWideAndCentredTwoShareTheRow) {
  auto one = KeshAlertView::dialogWithTitle("提示", "内容", {"确定"});
  one->layoutSubviews();
  const graphics::Rect b = one->buttons()[0]->frame();
  EXPECT_NEAR(b.width(), 123, 1);
  EXPECT_NEAR(b.midX(), 140, 0.5);
  EXPECT_EQ(b, (graphics::Rect{(280 - 123) / 2.0, one->layout().buttonRect.minY(), 123, 36}.integral()));
  EXPECT_EQ(one->buttons()[0]->superview(), one->blerView().get());

  auto two = KeshAlertView::dialogWithTitle("提示", "内容", {"取消", "确定"});
  two->layoutSubviews();
  const double rowY = two->layout().buttonRect.minY();
  // Two 120-point buttons leave 17-point margins and a 6-point gap: the first spans 17 to 137, and
  // the second spans 143 to 263, which is 17 short of 280.
  EXPECT_EQ(two->buttons()[0]->frame(), (graphics::Rect{17, rowY, 120, 36}.integral()));
  EXPECT_EQ(two->buttons()[1]->frame(), (graphics::Rect{143, rowY, 120, 36}.integral()));
  EXPECT_TRUE(ui::hasFlag(two->buttons()[1]->autoresizingMask(), ui::Autoresizing::FlexibleBottomMargin));
}

TEST_F(KeshAlertViewTest, ButtonColoursFollowTheTitleAsTheyWereWhenAdded) {
  auto alert = KeshAlertView::dialogWithTitle("提示", std::nullopt, {"取消", "确定", "关闭"});
  alert->setButtonAntherTextColor(getColor("00ff00"));
  alert->addButtonWithTitle("好的");
  // Button 1 takes the accent colour and the others the default. setButtonAntherTextColor affects
  // only the button added after it, so the fourth is green while the first three keep their
  // colours.
  const graphics::Color expected[] = {getColor("222334"), getColor("ea5c1e"), getColor("222334"), getColor("00ff00")};
  ASSERT_EQ(alert->buttons().size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const auto& button = alert->buttons()[i];
    EXPECT_EQ(button->titleColorForState(ui::ControlState::Normal), expected[i]);
    EXPECT_EQ(button->layer().borderColor(), expected[i]);
    EXPECT_EQ(button->layer().borderWidth(), 1);
    EXPECT_EQ(button->layer().cornerRadius(), 5);
    EXPECT_EQ(button->titleLabel()->font().pointSize(), 18);
  }
  // A subtitle passed as nullopt is stored as empty text.
  EXPECT_EQ(alert->subtitle().text, "");
}

TEST_F(KeshAlertViewTest, APressedButtonShowsTheLightBackgroundAndGreyTitle) {
  auto alert = KeshAlertView::dialogWithTitle("提示", "内容", {"确定"});
  const auto& button = alert->buttons()[0];
  // Highlighted and selected both show the same light background image, whose top-left pixel has a
  // red component near 0xd9.
  for (auto state : {ui::ControlState::Highlighted, ui::ControlState::Selected}) {
    button->setHighlighted(state == ui::ControlState::Highlighted);
    button->setSelected(state == ui::ControlState::Selected);
    const graphics::Image background = button->currentBackgroundImage();
    ASSERT_FALSE(background.isNull());
    EXPECT_EQ(background.pixelData(), alert->imageLightForBtn().pixelData());
    const graphics::Color pixel = background.pixelAt(0, 0);
    EXPECT_NEAR(pixel.red, 0xd9 / 255.0, 0.01);
  }
  button->setSelected(false);
  button->setHighlighted(true);
  // The same grey title colour is used both when the button is highlighted and when it is
  // disabled.
  EXPECT_EQ(button->currentTitleColor(), getColor("7d7d7d"));
  button->setHighlighted(false);
  button->setEnabled(false);
  EXPECT_EQ(button->currentTitleColor(), getColor("7d7d7d"));
}

TEST_F(KeshAlertViewTest, ShowsInADimmingWindowAboveTheAlertLevelAndLeavesNothingBehind) {
  auto alert = KeshAlertView::dialogWithTitle("提示", "内容", {"确定"});
  std::weak_ptr<KeshAlertView> weak = alert;
  alert->show();
  alert.reset();  // the caller may let go: the window keeps it
  EXPECT_TRUE(alertWindows().empty()) << "the window shows one turn later";
  h.advance(1);
  auto windows = alertWindows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_TRUE(windows[0]->isKeyWindow());
  // The alert window sits one level above the alert level and becomes key. Its dimming view is its
  // first subview at half opacity, and the panel is added last, on top.
  EXPECT_EQ(windows[0]->windowLevel(), ui::Window::kLevelAlert + 1);
  EXPECT_DOUBLE_EQ(windows[0]->backVIEW()->alpha(), 0.5);
  EXPECT_EQ(windows[0]->subviews().front(), windows[0]->backVIEW());
  ASSERT_FALSE(weak.expired());
  EXPECT_EQ(weak.lock()->blerView()->superview(), windows[0].get());
  EXPECT_EQ(windows[0]->subviews().back(), weak.lock()->blerView());
  windows.clear();

  // Tapping the only button with no will-disappear handler hides the dialog. The harness window is
  // then key again, and the dialog is freed.
  ASSERT_TRUE(h.tapText("确定"));
  h.advance(1);
  EXPECT_TRUE(alertWindows().empty());
  EXPECT_TRUE(h.window()->isKeyWindow());
  EXPECT_TRUE(weak.expired()) << "clean-up breaks the alert-window cycle";
}

TEST_F(KeshAlertViewTest, EveryAnimationTypeShowsAndHidesBackToARestingPanel) {
  // The range runs one past each end, to -1 and 7, which the next test shows animate as type 0.
  for (int type = -1; type <= 7; ++type) {
    SCOPED_TRACE(type);
    auto alert = KeshAlertView::dialogWithTitle("提示", "内容", {"确定"});
    showSettled(alert, type);
    const auto& panel = alert->blerView();
    // The flips come to rest turned by 0° in perspective.
    ui::Transform3D rest;
    // Types 2 and 3 keep the perspective term m34 = -0.002 at rest; every other type rests at
    // identity.
    if (type == 2 || type == 3) rest.m34 = -0.002;
    EXPECT_EQ(panel->layer().transform(), rest);
    EXPECT_DOUBLE_EQ(panel->alpha(), 1);
    ASSERT_EQ(alertWindows().size(), 1u);
    bool hidden = false;
    alert->hideWithCompletionBlock([&] { hidden = true; });
    h.advance(1);
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(alertWindows().empty());
    EXPECT_EQ(alert->window(), nullptr);
    EXPECT_TRUE(panel->layer().transform().isIdentity());
    EXPECT_DOUBLE_EQ(panel->alpha(), 1);
    EXPECT_TRUE(h.window()->isKeyWindow());
  }
}

TEST_F(KeshAlertViewTest, UnknownTypesAnimateAsTypeZeroAndStayStored) {
  for (int type : {7, -1}) {
    SCOPED_TRACE(type);
    auto alert = KeshAlertView::dialogWithTitle("提示", "内容", {"确定"});
    alert->showWithAnimation(type);
    const auto& panel = alert->blerView();
    double duration = 0;
    // Type 0's show scales to 1.1 over 0.17 s and its hide to 1.1 over 0.1 s. Out-of-range types
    // use these animations, while animationType() still returns the value passed in.
    EXPECT_EQ(animatedTransform(*panel, &duration), ui::Transform3D::makeScale(1.1, 1.1, 1));
    EXPECT_DOUBLE_EQ(duration, 0.17);
    h.advance(1);
    EXPECT_EQ(alert->animationType(), type);
    alert->hide();
    EXPECT_EQ(animatedTransform(*panel, &duration), ui::Transform3D::makeScale(1.1, 1.1, 1));
    EXPECT_DOUBLE_EQ(duration, 0.1);
    h.advance(1);
  }
}

TEST_F(KeshAlertViewTest, SlidesStartTheirHideWithAFivePointMoveRight) {
  for (int type : {5, 6}) {
    SCOPED_TRACE(type);
    auto alert = KeshAlertView::dialogWithTitle("提示", "内容", {"确定"});
    showSettled(alert, type);
    alert->hide();
    double duration = 0;
    // The slide hide first nudges the panel 5 points right in 0.1 s, then sends it 400 points
    // away: left for type 5, right for type 6.
    EXPECT_EQ(animatedTransform(*alert->blerView(), &duration), ui::Transform3D::makeTranslation(5, 0, 0));
    EXPECT_DOUBLE_EQ(duration, 0.1);
    h.advance(0.1);
    EXPECT_EQ(animatedTransform(*alert->blerView()), ui::Transform3D::makeTranslation(type == 5 ? -400 : 400, 0, 0));
    h.advance(1);
  }
}

TEST_F(KeshAlertViewTest, FlipsTurnInPerspectiveAboutTheirAxis) {
  for (int type : {2, 3}) {
    SCOPED_TRACE(type);
    auto alert = KeshAlertView::dialogWithTitle("提示", "内容", {"确定"});
    alert->showWithAnimation(type);
    const auto& layer = alert->blerView()->layer();
    // The flips lift the layer to z 100 and start turned -25 degrees, about the vertical axis for
    // type 2 or the horizontal axis for type 3, with the perspective applied after the turn.
    EXPECT_EQ(layer.zPosition(), 100);
    ui::Transform3D perspective;
    perspective.m34 = -0.002;
    const double angle = -25 * std::numbers::pi / 180;
    const ui::Transform3D turned =
        type == 2 ? ui::Transform3D::makeRotation(angle, 0, 1, 0) : ui::Transform3D::makeRotation(angle, 1, 0, 0);
    EXPECT_EQ(animatedTransform(*alert->blerView()), turned.concat(perspective));
    h.advance(1);
    alert->hide();
    h.advance(1);
  }
}

TEST_F(KeshAlertViewTest, TapsCallTheWillDisappearHandlerFirstAndThenStayOnScreen) {
  auto alert = KeshAlertView::dialogWithTitle("提示", "内容", {"取消", "确定"});
  std::vector<std::string> calls;
  alert->setHandlerWillDisapearblock(
      [&](int index, KeshAlertView&) { calls.push_back("will " + std::to_string(index)); });
  alert->setHandlerBlock([&](int index, KeshAlertView&) { calls.push_back("block " + std::to_string(index)); });
  showSettled(alert);
  ASSERT_TRUE(h.tapText("确定"));
  h.advance(1);
  // With a will-disappear handler set, a tap calls it and then the ordinary handler with the
  // button's index. The dialog stays up until hide() is called.
  EXPECT_EQ(calls, (std::vector<std::string>{"will 1", "block 1"}));
  EXPECT_EQ(alertWindows().size(), 1u);
  alert->hide();
  h.advance(1);
  EXPECT_TRUE(alertWindows().empty());
}

TEST_F(KeshAlertViewTest, WithoutAWillDisappearHandlerATapReportsAndHides) {
  auto alert = KeshAlertView::dialogWithTitle("提示", "内容", {"取消", "确定"});
  std::vector<int> taps;
  alert->setHandlerBlock([&](int index, KeshAlertView&) { taps.push_back(index); });
  showSettled(alert);
  ASSERT_TRUE(h.tapText("取消"));
  h.advance(1);
  // Without that handler, the tap on the first button reports index 0 and the dialog hides itself.
  EXPECT_EQ(taps, std::vector<int>{0});
  EXPECT_TRUE(alertWindows().empty());
}

TEST_F(KeshAlertViewTest, TapsBesideThePanelHideOnlyWhenAllowed) {
  for (bool allowed : {true, false}) {
    SCOPED_TRACE(allowed);
    auto alert = KeshAlertView::dialogWithTitle("提示", "这是一段说明文字", {"确定"});
    alert->setNonForceUserOpt(allowed);
    int calls = 0;
    alert->setHandlerBlock([&](int, KeshAlertView&) { ++calls; });
    showSettled(alert);
    // The subtitle's centre lies inside the panel, while (10, 30) is left of the panel's x of 20
    // and so falls on the dimming view.
    h.tapAt(ui::TouchSynthesizer::screenCenter(*alert->subTitleLable()));
    h.advance(1);
    EXPECT_EQ(alertWindows().size(), 1u) << "a tap inside the panel does nothing";
    h.tapAt({10, 30});
    h.advance(1);
    EXPECT_EQ(alertWindows().empty(), allowed);
    // Neither tap calls the handler, whether or not the outside tap hides the dialog. A dialog
    // that stays up is hidden by hand so no window is left for the next case.
    EXPECT_EQ(calls, 0);
    if (!allowed) {
      alert->hide();
      h.advance(1);
    }
  }
}

TEST_F(KeshAlertViewTest, TitlesSetAfterCreationAreShown) {
  auto alert = KeshAlertView::dialogWithTitle("旧标题", "旧内容", {"确定"});
  alert->setTitle(graphics::AttributedText::plain("新标题", graphics::Font::named("Arial-BoldMT", 18)));
  alert->setSubtitle(graphics::AttributedText::plain("新内容", graphics::Font::named("ArialMT", 15)));
  showSettled(alert);
  EXPECT_TRUE(h.findText("新标题"));
  EXPECT_TRUE(h.findText("新内容"));
  EXPECT_FALSE(h.findText("旧标题"));
  alert->hide();
  h.advance(1);
}

TEST_F(KeshAlertViewTest, AHideBeforeTheWindowComesUpLeavesNoWindow) {
  auto alert = KeshAlertView::dialogWithTitle("提示", "内容", {"确定"});
  std::weak_ptr<KeshAlertView> weak = alert;
  alert->show();
  alert->hide();
  alert.reset();
  // Hiding before the run-loop turn that would put up the window means no window ever appears, and
  // the dialog is still freed.
  h.advance(0);
  EXPECT_TRUE(alertWindows().empty());
  h.advance(1);
  EXPECT_TRUE(alertWindows().empty());
  EXPECT_TRUE(h.window()->isKeyWindow());
  EXPECT_TRUE(weak.expired());
}

class MainWindowDelegate : public ui::ApplicationDelegate {
 public:
  // Names a given window as the application's main window, so the test can check where the key
  // goes on hide.
  explicit MainWindowDelegate(std::shared_ptr<ui::Window> window) : window_(std::move(window)) {}
  std::shared_ptr<ui::Window> mainWindow() const override { return window_; }

 private:
  std::shared_ptr<ui::Window> window_;
};

TEST_F(KeshAlertViewTest, TheKeyGoesBackToTheMainWindowTheAppNames) {
  auto main = std::make_shared<ui::Window>();
  main->setHidden(false);
  ui::Application::shared().setDelegate(std::make_shared<MainWindowDelegate>(main));
  auto alert = KeshAlertView::dialogWithTitle("提示", "内容", {"确定"});
  showSettled(alert);
  ASSERT_FALSE(main->isKeyWindow());
  alert->hide();
  h.advance(1);
  // On hide, the key goes to the window the delegate names.
  EXPECT_TRUE(main->isKeyWindow());
}

TEST_F(KeshAlertViewTest, PressingImageShowsLeftOfTheTitle) {
  auto alert = KeshAlertView::dialogWithTitle("提示", "内容");
  alert->setPressingImage(graphics::Image::named("alert_tip_icon"));
  alert->layoutSubviews();
  // The pressing image goes into tipImageV, which is framed at the layout's image rect, the square
  // just left of the title.
  EXPECT_EQ(alert->tipImageV()->image().name(), "alert_tip_icon");
  EXPECT_EQ(alert->tipImageV()->frame(), alert->layout().imageRect);
}

}  // namespace
