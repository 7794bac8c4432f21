/*
 * Tests the alert view: a tapped button's index reaches the delegate together with the alert's
 * tag, the alert shows on an alert-level key window and goes away when tapped, its buttons lay out
 * in a row or in a column, and localized strings fall back in a fixed order. Each alert case
 * starts its own app harness and a fresh screen, so no alert or key window carries over from one
 * case to the next.
 */
#include <gtest/gtest.h>

#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/LocalizedString.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"

namespace {

// Records each tap as the alert's tag paired with the button index, so one comparison checks both
// which alert was tapped and which button.
struct Taps : ui::AlertViewDelegate {
  std::vector<std::pair<int, int>> seen;  // (tag, index)
  void clickedButtonAtIndex(ui::AlertView& alert, int index) override { seen.emplace_back(alert.tag(), index); }
};

}  // namespace

TEST(Alert, TappedButtonIndexReachesTheDelegateAndTheAlertCloses) {
  struct Case {
    std::vector<std::string> others;
    std::string tapped;
    int index;
  };
  // The cancel title is always index 0 and the other titles follow from 1 in order: with others
  // {一, 二}, tapping 二 gives 2 and tapping 暂不更新 gives 0.
  for (const Case& c : {Case{{"立刻更新"}, "立刻更新", 1}, Case{{"立刻更新"}, "暂不更新", 0},
                        Case{{"一", "二"}, "二", 2}, Case{{"一", "二"}, "暂不更新", 0}}) {
    SCOPED_TRACE(c.tapped);
    // Built anew and destroyed on every pass, so each case starts from its own window.
    harness::AppHarness app;
    app.start(std::make_shared<ui::ViewController>());
    auto taps = std::make_shared<Taps>();
    {
      // The caller lets go; the alert keeps itself while it shows.
      auto alert =
          std::make_shared<ui::AlertView>("有新版本啦", "修复了问题", taps, "暂不更新", c.others);
      alert->setTag(39030);
      alert->show();
      EXPECT_EQ(alert->cancelButtonIndex(), 0);
      EXPECT_EQ(alert->buttonTitleAtIndex(c.index), c.tapped);
    }
    // Only the alert's own hold keeps it alive here, because the local pointer went out of scope
    // above.
    ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(ui::Application::shared().keyWindow()->windowLevel(), ui::Window::kLevelAlert);
    ASSERT_TRUE(app.tapText(c.tapped));
    EXPECT_EQ(taps->seen, (std::vector<std::pair<int, int>>{{39030, c.index}}));
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    // After the tap, key status is back on the harness's window and the title text is gone from
    // the screen.
    EXPECT_EQ(ui::Application::shared().keyWindow(), app.window());
    EXPECT_EQ(app.findText("有新版本啦"), nullptr);
  }
}

// Cancel plus one other title puts both buttons on one row with cancel on the left; with two
// others they stack top-down as index 1, 2 and then 0.
TEST(Alert, TwoButtonsShareARowAndMoreStackWithCancelLast) {
  harness::AppHarness app;
  app.start(std::make_shared<ui::ViewController>());
  // An empty delegate: the alert has no one to tell of a tap.
  auto row = std::make_shared<ui::AlertView>("", "确定吗", std::weak_ptr<ui::AlertViewDelegate>(), "取消",
                                             std::vector<std::string>{"好"});
  row->show();
  auto& pair = row->buttonViews();
  EXPECT_EQ(pair[0]->frame().y(), pair[1]->frame().y());
  EXPECT_LT(pair[0]->frame().x(), pair[1]->frame().x());
  // Closed at once, without animation, before the second alert shows.
  row->dismissWithClickedButtonIndex(0, false);

  auto column = std::make_shared<ui::AlertView>("标题", "", std::weak_ptr<ui::AlertViewDelegate>(), "取消",
                                                std::vector<std::string>{"一", "二"});
  column->show();
  auto& buttons = column->buttonViews();
  EXPECT_LT(buttons[1]->frame().y(), buttons[2]->frame().y());
  EXPECT_LT(buttons[2]->frame().y(), buttons[0]->frame().y());
  // Without a delegate a tap only closes it.
  ASSERT_TRUE(app.tap(buttons[1]));
  EXPECT_FALSE(column->isVisible());
}

// An installed entry wins over the shipped one; a key found in neither comes back as the given
// default, or else as the key itself.
TEST(Alert, LocalizedStringFallsBackToTheDefaultThenTheKey) {
  ui::setLocalizedStrings({{"报料", "Tips"}});
  EXPECT_EQ(ui::localizedString("报料"), "Tips");
  EXPECT_EQ(ui::localizedString("新闻"), "新闻");
  EXPECT_EQ(ui::localizedString("新闻", "News"), "News");
  ui::setLocalizedStrings({});
  EXPECT_EQ(ui::localizedString("报料"), "报料");
  // Under any installed table lies the one the app ships.
  EXPECT_EQ(ui::localizedString("Cancle"), "取消");
  ui::setLocalizedStrings({{"Cancle", "Cancel"}});
  EXPECT_EQ(ui::localizedString("Cancle"), "Cancel");
  // Emptied again so later tests see only the shipped table.
  ui::setLocalizedStrings({});
}
