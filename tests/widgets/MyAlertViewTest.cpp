/*
 * Checks the popup list widget. A fixture builds the popup from button titles, attaches a delegate
 * and shows it on the window. A recording delegate notes each callback along with whether the
 * popup was still attached at that moment. This shows that a chosen row is reported before the
 * popup closes, while a touch beside the list closes it first and reports cancel afterwards.
 * Further tests cover an empty title list, a delegate that overrides nothing, and the list's size
 * and placement.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"
#include "widgets/MyAlertView.h"

namespace {

// Answers both operations and notes what it heard, and whether the popup
// was still on the screen at that moment.
class RecordingDelegate : public MyAlertViewDelegate {
 public:
  void myAlertView(MyAlertView& alertView, long index) override {
    calls.push_back("row " + std::to_string(index) + (alertView.superview() ? " shown" : " gone"));
  }
  void myAlertViewCancel(MyAlertView& alertView) override {
    calls.push_back(std::string("cancel") + (alertView.superview() ? " shown" : " gone"));
  }
  std::vector<std::string> calls;
};

class MyAlertViewTest : public ::testing::Test {
 protected:
  harness::AppHarness h;

  std::shared_ptr<MyAlertView> showPopup(std::vector<std::string> titles,
                                         std::shared_ptr<MyAlertViewDelegate> delegate) {
    auto popup = MyAlertView::initWithButtonTitles(std::move(titles));
    popup->setDelegate(std::move(delegate));
    popup->show();
    h.advance(0);
    return popup;
  }
};

TEST_F(MyAlertViewTest, ChoosingARowReportsItAndCloses) {
  auto delegate = std::make_shared<RecordingDelegate>();
  auto popup = showPopup({"拍照", "从相册选择", "取消"}, delegate);
  // show() attaches the popup directly to the window.
  EXPECT_EQ(popup->superview(), static_cast<ui::View*>(h.window().get()));
  EXPECT_DOUBLE_EQ(popup->backgroundView()->alpha(), 0.5);
  ASSERT_TRUE(h.tapText("从相册选择"));
  h.advance(1);
  EXPECT_EQ(delegate->calls, std::vector<std::string>{"row 1 shown"});
  EXPECT_EQ(popup->superview(), nullptr);
}

TEST_F(MyAlertViewTest, AnEmptyListShowsOneEmptyRowThatReportsZero) {
  auto delegate = std::make_shared<RecordingDelegate>();
  auto popup = showPopup({}, delegate);
  // With no titles the table still shows a single row.
  auto cells = popup->table()->visibleCells();
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0]->textLabel()->text(), "");
  EXPECT_EQ(cells[0]->selectionStyle(), ui::TableViewCellSelectionStyle::Gray);
  ASSERT_TRUE(h.tap(cells[0]));
  h.advance(1);
  EXPECT_EQ(delegate->calls, std::vector<std::string>{"row 0 shown"});
  EXPECT_EQ(popup->superview(), nullptr);
}

TEST_F(MyAlertViewTest, ADelegateWithoutTheOperationsStillCloses) {
  // The base delegate overrides nothing, so this checks that closing does not depend on the
  // callbacks.
  auto chosen = showPopup({"确定"}, std::make_shared<MyAlertViewDelegate>());
  ASSERT_TRUE(h.tapText("确定"));
  // Closing happens at once: no time is advanced before the check.
  EXPECT_EQ(chosen->superview(), nullptr);

  auto cancelled = showPopup({"确定"}, std::make_shared<MyAlertViewDelegate>());
  // The point (10, 30) is left of the list, whose x starts at (375 − 200) / 2 = 87.5.
  h.tapAt({10, 30});
  EXPECT_EQ(cancelled->superview(), nullptr);
}

TEST_F(MyAlertViewTest, ATouchBesideTheListCancelsAfterClosing) {
  auto delegate = std::make_shared<RecordingDelegate>();
  std::weak_ptr<MyAlertView> weak = showPopup({"确定"}, delegate);
  h.tapAt({10, 30});
  EXPECT_EQ(delegate->calls, std::vector<std::string>{"cancel gone"});
  // Nothing but the window held the popup, so it is freed when it closes.
  EXPECT_TRUE(weak.expired());
}

TEST_F(MyAlertViewTest, TheListIsAsTallAsItsRowsUpToTheScreen) {
  struct Case {
    std::size_t rows;
    double height;
  };
  // Rows are 44 high. Three rows give 132, centred at y = (667 − 132) / 2 = 267.5. No titles still
  // give one row, 44 high. Thirty rows would need 1320 and are capped at the 667-point screen.
  for (Case c : {Case{3, 132}, Case{0, 44}, Case{30, 667}}) {
    SCOPED_TRACE(c.rows);
    auto popup = MyAlertView::initWithButtonTitles(std::vector<std::string>(c.rows, "选项"));
    // The frame is set when the popup is created, so show() is not needed here.
    EXPECT_EQ(popup->table()->frame(), (graphics::Rect{87.5, (667 - c.height) / 2, 200, c.height}));
    EXPECT_FALSE(popup->table()->bounces());
    // The background sits below the table in subview order.
    EXPECT_EQ(popup->subviews()[0], popup->backgroundView());
    EXPECT_EQ(popup->subviews()[1], popup->table());
  }
}

}  // namespace
