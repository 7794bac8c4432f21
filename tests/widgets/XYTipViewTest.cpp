/*
 * Tests XYTipView, a shared toast shown in a window of its own. Queued toasts show one after
 * another for their durations and then fade. The box is taller whenever an icon name is given. The
 * title drops from bold 16 to bold 13 unless it fits the 150-point box on one line. Taps pass
 * through to the screen beneath, and the key window returns to the app once the last toast ends.
 * The fixture reads the toast through sharedInstance and the harness clock. Because that instance
 * outlives each test, the destructor drains its queue.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"
#include "widgets/XYTipView.h"

namespace {

graphics::Font bold(double size) { return graphics::Font::boldSystemFont(size); }

// Width of the text on a single unbounded line, used to pick titles that fit or overflow the box.
double oneLineWidth(const std::string& text, const graphics::Font& font) {
  return graphics::measureText(text, font, {graphics::kUnlimited, graphics::kUnlimited}).width;
}

class XYTipViewTest : public ::testing::Test {
 protected:
  // The 600 one-second steps cap the wait, so a toast that never ends cannot hang teardown.
  ~XYTipViewTest() override {
    // The toast lives for the whole process: let every queued toast finish
    // so the next test starts with an idle one.
    for (int i = 0; i < 600 && tipView->tipping(); ++i) h.advance(1);
  }

  // The title the reader sees now: the toast's window and box are not
  // transparent at this moment of the fade.
  std::string shownTitle() const {
    const auto& window = tipView->tipWindow();
    // A hidden or all but transparent window counts as showing nothing.
    if (window->isHidden() || window->alpha() < 0.01) return "";
    // The presentation layer gives the opacity partway through a fade, not the animation's end
    // value.
    if (tipView->layer().presentation(foundation::now()).opacity < 0.01) return "";
    return tipView->titleLabel()->text();
  }

  // A toast that is fully shown reads 0.9 here, per the checks below.
  double shownOpacity() const { return tipView->layer().presentation(foundation::now()).opacity; }

  harness::AppHarness h;
  std::shared_ptr<XYTipView> tipView = XYTipView::sharedInstance();
};

TEST_F(XYTipViewTest, QueuedToastsShowOneAfterAnotherForTheirDurationAndFade) {
  XYTipView::showWithIconName(std::nullopt, "收藏成功", 1);
  XYTipView::showWithIconName(std::nullopt, "已发送", 2);
  XYTipView::showWithIconName("favorited_icon", "重复评论", 1.5);
  // The toast window sits two levels above alerts and takes the key window.
  EXPECT_EQ(tipView->tipWindow()->windowLevel(), ui::Window::kLevelAlert + 2);
  EXPECT_TRUE(tipView->tipWindow()->isKeyWindow());

  // Expected timeline: 收藏成功 0–1 + fade to 1.5; 已发送 1.5–3.5 + fade to
  // 4.0; 重复评论 4.0–5.5 + fade to 6.0.
  struct Moment {
    double at;
    const char* title;
    bool fading;
  };
  // Each moment lies 0.05 from a switch point or midway through a fade: 1.25 is halfway through
  // the first toast's 1.0 to 1.5 fade.
  const Moment moments[] = {
      {0.0, "收藏成功", false}, {0.95, "收藏成功", false}, {1.25, "收藏成功", true}, {1.55, "已发送", false},
      {3.45, "已发送", false},  {3.75, "已发送", true},    {4.05, "重复评论", false}, {5.45, "重复评论", false},
      {5.75, "重复评论", true},
  };
  double now = 0;
  for (const Moment& m : moments) {
    // Advancing by the difference keeps the harness clock equal to m.at.
    h.advance(m.at - now);
    now = m.at;
    EXPECT_EQ(shownTitle(), m.title) << "at " << m.at;
    if (m.fading) {
      EXPECT_LT(shownOpacity(), 0.9) << "at " << m.at;
      EXPECT_GT(shownOpacity(), 0.0) << "at " << m.at;
    } else {
      EXPECT_DOUBLE_EQ(shownOpacity(), 0.9) << "at " << m.at;
    }
    // Exact comparison holds because now is assigned from the same literal.
    if (now == 0.95) {
      // A request made while a toast shows only joins the queue.
      XYTipView::showWithIconName(std::nullopt, "已取消收藏", 0.5);
      EXPECT_EQ(tipView->titleLabel()->text(), "收藏成功");
      // The three are 已发送, 重复评论 and this new one, so the toast on screen is not counted in the
      // queue.
      EXPECT_EQ(tipView->tipModelQueue().size(), 3u);
    }
  }
  // 重复评论 finishes fading at 6.0, so the late 0.5-second toast shows at 6.05; by 7.05 it has also
  // faded, ending at 7.0.
  h.advance(6.05 - now);
  EXPECT_EQ(shownTitle(), "已取消收藏");
  h.advance(1.0);
  EXPECT_EQ(shownTitle(), "");
  EXPECT_FALSE(tipView->tipping());
  EXPECT_DOUBLE_EQ(tipView->tipWindow()->alpha(), 0);
  EXPECT_TRUE(tipView->tipModelQueue().empty());
}

TEST_F(XYTipViewTest, BoxIsTallerWithAnIconNameEvenWhenThePictureIsMissing) {
  const graphics::Image real = graphics::Image::named("favorited_icon");
  struct Case {
    std::optional<std::string> iconName;
    double boxHeight;
  };
  // The box is 150 wide and 70 tall without an icon name, 100 with one, even when no picture of
  // that name exists.
  const Case cases[] = {{std::nullopt, 70}, {"no_such_picture", 100}, {"favorited_icon", 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iconName.value_or("(none)"));
    XYTipView::showWithIconName(c.iconName, "收藏成功", 1);
    // A zero advance lets layout run.
    h.advance(0);
    // A missing picture counts as zero size, so its frame collapses to a point at x 75.
    const graphics::Size image = c.iconName == "favorited_icon" ? real.size() : graphics::Size{};
    EXPECT_EQ(tipView->frame().size, (graphics::Size{150, c.boxHeight}));
    EXPECT_EQ(tipView->center(), (graphics::Point{375.0 / 2, 667.0 / 2}));
    EXPECT_EQ(tipView->iconView()->image().name(), c.iconName.value_or(""));
    // The icon is centred across the box 15 from the top; the label starts 20 below the picture's
    // height and spans the box width.
    EXPECT_EQ(tipView->iconView()->frame(), (graphics::Rect{(150 - image.width) / 2, 15, image.width, image.height}));
    EXPECT_EQ(tipView->titleLabel()->frame(),
              (graphics::Rect{0, image.height + 20, 150, tipView->labelHeight()}));
    // 1 second shown plus 0.5 of fade, so the next case starts with an idle toast.
    h.advance(1.5);
    ASSERT_FALSE(tipView->tipping());
  }
  // Two lines of the small font, measured on one character.
  EXPECT_DOUBLE_EQ(tipView->labelHeight(),
                   2 * graphics::measureText("王", bold(13), {graphics::kUnlimited, graphics::kUnlimited}).height);
  EXPECT_EQ(tipView->backgroundColor(), (graphics::Color{38.0 / 255, 38.0 / 255, 38.0 / 255, 1}));
  EXPECT_EQ(tipView->layer().cornerRadius(), 4);
  EXPECT_EQ(tipView->titleLabel()->textColor(), graphics::Color::white());
  EXPECT_EQ(tipView->titleLabel()->textAlignment(), graphics::TextAlignment::Center);
}

TEST_F(XYTipViewTest, TitleTakesTheLargeFontOnlyWhenItFitsTheBoxOnOneLine) {
  const std::string shortTitle = "收藏成功";
  // Wider than the 150-point box in bold 16, yet narrower than the screen
  // allows: it must still go small, or the box would cut it.
  const std::string mediumTitle = "评论内容不能少于五个字";
  const std::string longTitle = "网络连接失败，请检查您的网络设置后再试一次，或者稍后重新发表您的评论内容";
  ASSERT_LT(oneLineWidth(shortTitle, bold(16)), 150);
  ASSERT_GT(oneLineWidth(mediumTitle, bold(16)), 150);
  // Fitting within maxWidth less 40 shows that it is the box, not the screen, that forces the
  // small font.
  ASSERT_LT(oneLineWidth(mediumTitle, bold(16)), tipView->maxWidth() - 40);

  struct Case {
    std::string title;
    double fontSize;
  };
  const Case cases[] = {{shortTitle, 16}, {mediumTitle, 13}, {longTitle, 13}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    XYTipView::showWithIconName(std::nullopt, c.title, 1);
    h.advance(0);
    const auto& label = *tipView->titleLabel();
    EXPECT_EQ(label.font(), bold(c.fontSize));
    // Two lines in every case, whatever the font.
    EXPECT_EQ(label.numberOfLines(), 2);
    // What the label draws stays within its box: at most two lines.
    const graphics::Size drawn = graphics::measureText(label.displayedText(), {label.bounds().width(), graphics::kUnlimited},
                                                       label.textOptions());
    // 0.01 absorbs rounding in the measure.
    EXPECT_LE(drawn.height, label.bounds().height() + 0.01);
    h.advance(1.5);
  }
  // Text left over after two lines is cut with the label's own truncation.
  EXPECT_EQ(tipView->titleLabel()->lineBreakMode(), graphics::LineBreakMode::TruncateTail);
}

// A screen covered by one button that counts its taps.
class ButtonScreen : public ui::ViewController {
 public:
  int taps = 0;

 protected:
  void viewDidLoad() override {
    // The whole screen, so the toast's box lies over it.
    auto button = std::make_shared<ui::Button>(view()->bounds());
    // Flexible width and height keep the button covering the view if the view is resized.
    button->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    button->setTitle("按钮", ui::ControlState::Normal);
    button->addTarget([this](ui::Control&) { ++taps; }, ui::ControlEvent::TouchUpInside);
    view()->addSubview(button);
  }
};

TEST_F(XYTipViewTest, TapsReachTheScreenBeneathWhileAToastShows) {
  auto screen = std::make_shared<ButtonScreen>();
  h.start(screen);
  XYTipView::showWithIconName("favorited_icon", "收藏成功", 1);
  h.advance(0.2);
  ASSERT_EQ(shownTitle(), "收藏成功");
  const graphics::Point boxCentre{375.0 / 2, 667.0 / 2};
  ASSERT_EQ(tipView->center(), boxCentre);
  // A tap at the toast's centre must reach the button beneath.
  h.tapAt(boxCentre);
  EXPECT_EQ(screen->taps, 1);
}

// An app delegate that names its own window as the main one.
class MainWindowDelegate : public ui::ApplicationDelegate {
 public:
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
  std::shared_ptr<ui::Window> mainWindow() const override { return window; }
};

TEST_F(XYTipViewTest, MainWindowIsKeyAgainAfterTheLastToast) {
  ASSERT_TRUE(h.window()->isKeyWindow());
  XYTipView::showWithIconName(std::nullopt, "已发送", 1);
  XYTipView::showWithIconName(std::nullopt, "重复评论", 1);
  EXPECT_TRUE(tipView->tipWindow()->isKeyWindow());
  h.advance(2);
  // The first toast shows 0 to 1 and fades to 1.5; the second shows from 1.5 to 2.5, so at 2 it is
  // still up.
  EXPECT_TRUE(tipView->tipWindow()->isKeyWindow()) << "the second toast still shows";
  // At 3.1 the second toast's fade, ending at 3.0, is over.
  h.advance(1.1);
  EXPECT_FALSE(tipView->tipping());
  EXPECT_TRUE(h.window()->isKeyWindow());

  // Once the app delegate names its main window, that one takes the key.
  auto delegate = std::make_shared<MainWindowDelegate>();
  delegate->window->makeKeyAndVisible();
  // The harness window is made key again, so the check below shows the key going to the delegate's
  // window and not back to the previous key window.
  h.window()->makeKeyWindow();
  ui::Application::shared().setDelegate(delegate);
  XYTipView::showWithIconName(std::nullopt, "已发送", 1);
  // 1 second shown, 0.5 of fade, and a margin.
  h.advance(1.6);
  EXPECT_FALSE(tipView->tipping());
  EXPECT_TRUE(delegate->window->isKeyWindow());
}

}  // namespace
