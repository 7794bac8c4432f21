/*
 * Tests the script runner's core steps against a bare app showing StepsScreen, with no steps from
 * the driver's app. `run` returns "" when a step passes, otherwise its error, or "failed" when a
 * step fails without giving one. The tests cover whole versus partial text matches, focusing an
 * input by its placeholder, scrolling rows that have not been made yet into sight, and making a
 * dump fail when its output cannot be written.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "lanxi-drive/ScriptRunner.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/PlaceholderTextView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "support/AppHarness.h"

using graphics::Rect;

namespace {

// A two-line caption, a text field and a text view with placeholders, a
// long table and, beside it, a scroll view with a label far down.
class StepsScreen : public ui::ViewController, public ui::TableViewDataSource {
 public:
  // The table is 467 points tall and shows only a few of its 300 rows. The scroll view's content
  // is 2000 points tall, with a label at y 1800 that starts out of sight.
  void viewDidLoad() override {
    caption = std::make_shared<ui::Label>(Rect(10, 70, 200, 40));
    caption->setText("第一行\n第二行");
    field = std::make_shared<ui::TextField>(Rect(10, 120, 160, 30));
    field->setPlaceholder("手机号");
    textView = std::make_shared<ui::PlaceholderTextView>(Rect(180, 120, 180, 60));
    textView->setPlaceholder("说点什么");
    table = std::make_shared<ui::TableView>(Rect(0, 200, 250, 467));
    scroll = std::make_shared<ui::ScrollView>(Rect(250, 200, 125, 467));
    scroll->setContentSize({125, 2000});
    auto deep = std::make_shared<ui::Label>(Rect(0, 1800, 120, 30));
    deep->setText("深处");
    scroll->addSubview(deep);
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{caption, field, textView, table, scroll})
      view()->addSubview(v);
  }
  void viewDidAppear(bool animated) override {
    ui::ViewController::viewDidAppear(animated);
    // The table gets its rows only once the screen has appeared, and they are made as they come
    // into sight.
    table->setDataSource(std::static_pointer_cast<StepsScreen>(shared_from_this()));
    table->reloadData();
  }
  // Rows are numbered 1 to 300, so row 301 never exists.
  int numberOfRowsInSection(ui::TableView&, int) override { return 300; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& indexPath) override {
    // Cells are reused, so only the rows that are showing exist as views. `findText` cannot see
    // row 250 until the table has been scrolled to it.
    auto cell = tableView.dequeueReusableCellWithIdentifier("row");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
    cell->textLabel()->setText("第" + std::to_string(indexPath.row + 1) + "行");
    return cell;
  }

  std::shared_ptr<ui::Label> caption;
  std::shared_ptr<ui::TextField> field;
  std::shared_ptr<ui::PlaceholderTextView> textView;
  std::shared_ptr<ui::TableView> table;
  std::shared_ptr<ui::ScrollView> scroll;
};

// Takes what it is given until it is flushed, and then fails, as a full
// disk or a pipe whose reader has gone does.
class FailsWhenFlushed : public std::streambuf {
 protected:
  // Writes and single characters are accepted, but flushing returns -1, so the failure only shows
  // when the stream is flushed.
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  int sync() override { return -1; }
};

class ScriptSteps : public ::testing::Test {
 protected:
  void SetUp() override { app.start(screen); }

  // The step's error, "" when it passed.
  std::string run(const std::string& line) {
    std::string error;
    return runner.step(line, error) ? std::string() : (error.empty() ? "failed" : error);
  }

  harness::AppHarness app;
  // Kept by the test so it can reach the screen's views directly.
  std::shared_ptr<StepsScreen> screen = std::make_shared<StepsScreen>();
  std::ostringstream report, out;
  // Built without a driver step function, so only the runner's own steps exist.
  ScriptRunner runner{report, out};
};

TEST_F(ScriptSteps, ExpectPartFindsPiecesOfATextAndExpectNotFailsWhileItShows) {
  struct Row {
    const char* line;
    bool passes;
  };
  // `expect` needs the whole text, so one line of the two-line caption fails while `expect-part`
  // finds it. `expect-not` also fails on a placeholder that is showing.
  for (const Row& row : {Row{"expect 第二行", false}, Row{"expect-part 第二行", true},
                         Row{"expect-part 第九行", false}, Row{"expect-part", false}, Row{"expect-not 第二行", true},
                         Row{"expect-not 手机号", false},
                         Row{"expect-not", false}}) {
    SCOPED_TRACE(row.line);
    EXPECT_EQ(run(row.line).empty(), row.passes);
  }
  // A hidden caption counts as not showing, for both steps.
  screen->caption->setHidden(true);
  EXPECT_EQ(run("expect-not 第一行"), "");
  EXPECT_EQ(run("expect-part 第一行"), "does not show");
}

TEST_F(ScriptSteps, TapPlaceholderFocusesItsInputEvenOnceTextHidesThePlaceholder) {
  ASSERT_EQ(run("tap placeholder 手机号"), "");
  EXPECT_TRUE(screen->field->isFirstResponder());
  ASSERT_EQ(run("type 138"), "");
  // Once text is typed, the placeholder is no longer drawn, so tapping it by text fails. `tap
  // placeholder` still finds its input.
  EXPECT_NE(run("tap text 手机号"), "");  // the placeholder no longer shows
  ASSERT_EQ(run("tap placeholder 说点什么"), "");
  EXPECT_TRUE(screen->textView->isFirstResponder());
  ASSERT_EQ(run("type 好"), "");
  ASSERT_EQ(run("tap placeholder 手机号"), "");
  EXPECT_TRUE(screen->field->isFirstResponder());
  // Switching focus between the two inputs keeps what was typed into each.
  EXPECT_EQ(screen->field->text(), "138");
  EXPECT_EQ(screen->textView->text(), "好");
  // A label's text is not a placeholder.
  EXPECT_EQ(run("tap placeholder 第一行"), "nothing shows it");
}

TEST_F(ScriptSteps, ScrolltoBringsRowsNotYetMadeAndViewsOutOfSightIntoSightBothWays) {
  EXPECT_EQ(app.findText("第250行"), nullptr);
  ASSERT_EQ(run("scrollto 第250行"), "");
  EXPECT_EQ(run("expect 第250行"), "");
  EXPECT_EQ(app.findText("第3行"), nullptr);
  // Reaching row 3 means scrolling back up from row 250.
  ASSERT_EQ(run("scrollto 第3行"), "");  // to the end, then back up
  EXPECT_EQ(run("expect 第3行"), "");
  EXPECT_EQ(screen->scroll->contentOffset().y, 0);  // only the table moved

  ASSERT_EQ(run("scrollto 深处"), "");
  const double y = screen->scroll->contentOffset().y;
  // The label's middle, at 1815, must be inside the 467-point view: the offset must be more than
  // 1348 and less than 1815.
  EXPECT_GT(y, 1800 + 30 / 2 - 467);
  EXPECT_LT(y, 1800 + 30 / 2);

  // Only 300 rows exist, so the search finds no row 301 and fails.
  EXPECT_EQ(run("scrollto 第301行"), "not in the content");
  EXPECT_EQ(run("scrollto 手机号"), "");  // already shows: nothing moves
}

// A view tree that cannot be written fails its step, whether it goes to a
// file or to standard output, rather than passing with nothing written.
TEST_F(ScriptSteps, DumpFailsWhenItsTreeCannotBeWritten) {
  // `-` writes the tree to the runner's standard output stream.
  ASSERT_EQ(run("dump -"), "");
  EXPECT_NE(out.str().find("第一行"), std::string::npos);

  FailsWhenFlushed full;
  std::ostream fullOut(&full);
  ScriptRunner toFull{report, fullOut};
  std::string error;
  // The write itself succeeds, and only the flush reports the failure.
  EXPECT_FALSE(toFull.step("dump -", error));
  EXPECT_EQ(error, "cannot write standard output");
  // /dev/full fails on write and the missing folder fails on open. Each error names the target.
  EXPECT_EQ(run("dump /dev/full"), "cannot write /dev/full");
  EXPECT_EQ(run("dump /no/such/folder/tree.json"), "cannot write /no/such/folder/tree.json");
}

}  // namespace
