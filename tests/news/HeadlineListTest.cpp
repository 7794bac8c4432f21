/*
 * Drives the headline screen, FocusViewController, inside a navigation stack against the simulated
 * portal. It checks how the columns become table sections, which taps open which item screen, how
 * cached columns paint before the portal's answer, and how pulls and failures end the loading. The
 * Headlines fixture starts the screen with open(), and answered() then waits for a finished,
 * non-empty load; the tests call them in that order before touching the table. Scripts given to
 * sim shape the answers to the focus-list path, and clearing them lets a held answer go.
 */
#include <gtest/gtest.h>

#include "model/SrvFeaturesData.h"
#include "news/BigPicTableViewCell.h"
#include "news/FocusTwoPictureTableViewCell.h"
#include "news/FocusViewController.h"
#include "news/LanternViewController.h"
#include "news/NewsDetailViewController.h"
#include "news/NewsTab.h"
#include "news/PicAndStringTableViewCell.h"
#include "news/ThreePicturesTableViewCell.h"
#include "platform/ui/Label.h"
#include "portal-sim/SimControl.h"
#include "widgets/PagedList.h"

using namespace newstab;

namespace {

// Path of the focus-list request; the scripts and the request counts below are keyed by it.
constexpr const char* kFocusPath = "/api/focus/getfocuslist";

class Headlines : public harness::ReaderFixture {
 protected:
  // Pushes the screen onto a new navigation stack kept in stack, then advances the harness by zero
  // so work queued by the start runs before the test looks.
  void open() {
    stack = h.start(screen);
    h.advance(0);
  }
  // Needs both conditions: a cached paint fills the data while loading is still true, so data
  // alone would not mean the portal has answered.
  bool answered() {
    return h.runUntil([&] { return !screen->isLoading() && !screen->data().empty(); });
  }
  ui::TableView& table() const { return *screen->tableView(); }
  // Scrolls the row to the top of the table and lays the table out, so the row is in view and laid
  // out when its cell is asked for.
  std::shared_ptr<ui::TableViewCell> cellAt(const ui::IndexPath& path) {
    table().setContentOffset({0, table().rectForRowAtIndexPath(path).y()});
    table().layoutIfNeeded();
    return table().cellForRowAtIndexPath(path);
  }
  // Taps a point of the row, in the row's own coordinates.
  void tapRowAt(const ui::IndexPath& path, graphics::Point point) {
    auto cell = cellAt(path);
    ASSERT_TRUE(cell);
    h.tapAt(cell->convertPointToView(point, nullptr));
  }
  // The top of the stack as an item screen, or null when the top is anything else.
  std::shared_ptr<NewsItemViewController> opened() {
    return std::dynamic_pointer_cast<NewsItemViewController>(stack->topViewController());
  }
  // Pops without animation and advances one unit so the stack is back at the headline screen
  // before the next tap.
  void back() {
    stack->popViewControllerAnimated(false);
    h.advance(1);
  }

  // Made with the fixture, so each test starts from a fresh screen that open() then pushes.
  std::shared_ptr<FocusViewController> screen = std::make_shared<FocusViewController>();
  std::shared_ptr<ui::NavigationController> stack;
};

}  // namespace

// Checks the six sample columns in order: their headings, row counts, 30-point headers, 1-point
// footers and first-row heights at width 375, then what the partly filled last rows of the picture
// columns show.
TEST_F(Headlines, EachColumnHasTheRowsOfItsStyleUnderItsHeading) {
  open();
  ASSERT_TRUE(answered());
  const double w = 375;
  // Worked heights at w = 375: style 3 gives 345 * 15 / 29 + 30 ≈ 208.45, style 1 gives 167.5 *
  // 103 / 140 + 20 ≈ 143.23, style 2 gives 106.33 * 0.75 + 30 = 109.75. Two pictures per style-1
  // row turn five items into three rows, and three per style-2 row turn four items into two.
  struct Column {
    const char* heading;
    int rows;
    double height;
  } columns[] = {
      {"焦点图", 4, (w - 30) * 15 / 29 + 30},               // style 3: a row an item
      {"民生关注", 3, (w - 40) / 2 * 103 / 140 + 20},        // style 1, five items
      {"城市建设", 2, (w - 56) / 3 * 0.75 + 30},             // style 2, four items
      {"本地要闻", 3, 70},                                   // style 0: a row an item
      {"新版栏目", 0, 0},                                    // a style of no layout
      {"暂无内容", 0, 0},                                    // no items
  };
  ASSERT_EQ(table().numberOfSections(), 6);
  for (int s = 0; s < 6; ++s) {
    SCOPED_TRACE(columns[s].heading);
    EXPECT_EQ(screen->data()[s]->column_name, columns[s].heading);
    EXPECT_EQ(table().numberOfRowsInSection(s), columns[s].rows);
    EXPECT_EQ(table().rectForHeaderInSection(s).height(), 30);
    EXPECT_EQ(table().rectForFooterInSection(s).height(), 1);
    // Columns with no rows have no first row to measure, so only their header and footer are
    // checked.
    if (columns[s].rows) EXPECT_DOUBLE_EQ(table().rectForRowAtIndexPath({s, 0}).height(), columns[s].height);
  }
  // An empty column's heading must still be drawn; scrolling its header to the top lays it out
  // before the text search.
  table().setContentOffset({0, table().rectForHeaderInSection(4).y()});
  table().layoutIfNeeded();
  EXPECT_TRUE(h.findText("新版栏目"));

  // The last rows of the picture columns show only what is left.
  auto two = std::dynamic_pointer_cast<FocusTwoPictureTableViewCell>(cellAt({1, 2}));
  ASSERT_TRUE(two);
  // Five items in pairs leave item 4 alone in row 2: the left picture shows it, and the right one
  // is hidden with its title cleared.
  EXPECT_FALSE(two->leftImgView()->isHidden());
  EXPECT_EQ(two->leftNewsData(), screen->data()[1]->list[4]);
  EXPECT_TRUE(two->rightImgView()->isHidden());
  EXPECT_EQ(two->rightImgView()->titleLab()->text(), "");
  // Four items in threes leave item 3 alone in row 1, hiding both the middle and the right
  // picture.
  auto three = std::dynamic_pointer_cast<ThreePicturesTableViewCell>(cellAt({2, 1}));
  ASSERT_TRUE(three);
  EXPECT_EQ(three->leftNewsData(), screen->data()[2]->list[3]);
  EXPECT_TRUE(three->middleImgView()->isHidden());
  EXPECT_TRUE(three->rightImgView()->isHidden());
  // The full first row carries items 1 and 2 in its middle and right places, with the right
  // picture shown.
  auto first = std::dynamic_pointer_cast<ThreePicturesTableViewCell>(cellAt({2, 0}));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->middleNewsData(), screen->data()[2]->list[1]);
  EXPECT_EQ(first->rightNewsData(), screen->data()[2]->list[2]);
  EXPECT_FALSE(first->rightImgView()->isHidden());
  // A style-0 row shows the item's title and its comment count followed by 评.
  auto plain = std::dynamic_pointer_cast<PicAndStringTableViewCell>(cellAt({3, 0}));
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->titleLab()->text(), screen->data()[3]->list[0]->title);
  EXPECT_EQ(plain->commentCountLab()->text(), screen->data()[3]->list[0]->commentNum + "评");
}

// Taps in a row's margin must open nothing, while each picture, or any point of a one-item row,
// opens its own record; among the cases below only the big-picture row's record opens the gallery
// screen.
TEST_F(Headlines, RowsOfPicturesSideBySideOpenOnlyByAPictureTheOthersByTheRow) {
  open();
  ASSERT_TRUE(answered());
  // Beside the pictures, in the row's margin.
  tapRowAt({1, 0}, {5, 20});
  tapRowAt({2, 0}, {5, 20});
  // Lets any push from the two margin taps land before counting the stack, which must still hold
  // only the headline screen.
  h.advance(1);
  EXPECT_EQ(stack->viewControllers().size(), 1u);

  struct Tap {
    ui::IndexPath row;
    graphics::Point at;
    std::shared_ptr<SrvNewsData> record;
    bool gallery;
  };
  const auto& d = screen->data();
  const double w = 375;
  // Points are in row coordinates at w = 375: the middle picture's x is 319 / 3 + 28 + 10 ≈
  // 144.33, inside the second of three pictures, and the right picture's is 375 - 30 = 345.
  const std::vector<Tap> taps{
      {{1, 0}, {15 + 10, 30}, d[1]->list[0], false},                       // left picture
      {{1, 0}, {w - 30, 30}, d[1]->list[1], false},                        // right picture
      {{2, 0}, {(w - 56) / 3 + 28 + 10, 30}, d[2]->list[1], false},        // middle picture
      {{0, 1}, {w / 2, 60}, d[0]->list[1], true},                          // a big picture's row: 610009
      {{3, 0}, {w / 2, 35}, d[3]->list[0], false},                         // a picture-and-title row
  };
  for (const auto& tap : taps) {
    SCOPED_TRACE(tap.record->m_id);
    tapRowAt(tap.row, tap.at);
    h.advance(1);
    auto screenOpened = opened();
    ASSERT_TRUE(screenOpened);
    // Compares the kind of screen opened with the expectation, so a gallery record opening the
    // article screen fails, and so does the reverse.
    EXPECT_EQ(static_cast<bool>(std::dynamic_pointer_cast<LanternViewController>(screenOpened)), tap.gallery);
    EXPECT_EQ(screenOpened->data()->m_id, tap.record->m_id);  // the detail answer may have replaced the record
    // No summary from the list: the article takes its record's text, the gallery keeps none.
    EXPECT_EQ(screenOpened->summary(), tap.gallery ? std::string() : tap.record->content);
    EXPECT_TRUE(screenOpened->hidesBottomBarWhenPushed());
    // Going back keeps opened() from seeing the previous case's screen.
    back();
  }
}

// With one column saved and the portal's answer held, the screen must paint the cached column
// while still loading, then replace it with the six answered columns and save those instead.
TEST_F(Headlines, TheCachePaintsFirstAndTheAnswerReplacesIt) {
  auto column = std::make_shared<SrvFeaturesData>();
  column->m_id = "90";
  column->column_name = "缓存栏目";
  column->style = "0";
  auto item = std::make_shared<SrvNewsData>();
  item->m_id = "c1";
  item->title = "缓存标题";
  column->list = {item};
  // Saved before open(), so the screen's first cache read finds it.
  ASSERT_TRUE(MtSqlInterFace::shareInstance().saveFocusData({column}));
  portalsim::ScriptedAnswer slow;
  slow.ownAnswer = true;
  slow.delay = std::chrono::hours(1);  // until the reset below lets it go
  slow.times = 1;
  sim.script(kFocusPath, slow);
  open();
  // Waits on data alone, not answered(), because the answer is held and loading stays true.
  ASSERT_TRUE(h.runUntil([&] { return !screen->data().empty(); }));
  EXPECT_TRUE(screen->isLoading());
  EXPECT_EQ(screen->data()[0]->column_name, "缓存栏目");
  // Under it, the list's footer says the portal's columns are on their way.
  ASSERT_EQ(table().numberOfSections(), 2);
  EXPECT_EQ(table().numberOfRowsInSection(1), 1);
  table().layoutIfNeeded();
  EXPECT_TRUE(h.findText(PagedList::kLoadingText));
  // Dropping the scripts lets the held answer go.
  sim.clearScripts();
  ASSERT_TRUE(answered());
  EXPECT_EQ(table().numberOfSections(), 6);
  EXPECT_EQ(screen->data()[0]->column_name, "焦点图");
  EXPECT_FALSE(h.findText(PagedList::kLoadingText));
  // The answer is saved on the store's queue; waiting for that queue to go idle keeps the read
  // below from seeing the old column.
  MtSqlInterFace::shareInstance().waitUntilQueueIdle();
  // A failed read yields an empty list, so the size check reports it.
  const auto cached = MtSqlInterFace::shareInstance().getFocusListData().value_or(FocusViewController::Columns());
  ASSERT_EQ(cached.size(), 6u);
  EXPECT_EQ(cached[0]->column_name, "焦点图");
}

// A pull after the first load starts a request. A second pull while it is out must not add a
// third, and the 500 that ends it must reset the header and the inset while keeping the six
// columns.
TEST_F(Headlines, APullStartsNothingWhileARequestIsOutAndAFailureEndsTheLoading) {
  open();
  ASSERT_TRUE(answered());
  portalsim::ScriptedAnswer failed;
  failed.status = 500;
  // The 3-second delay keeps the request out while the second pull is made.
  failed.delay = std::chrono::milliseconds(3000);
  failed.times = 1;
  sim.script(kFocusPath, failed);
  const auto frame = table().frame();
  table().setContentOffset({0, 0});
  // A 300-point downward drag from the top of the content, in 20 steps, starts the pull.
  h.pan({frame.midX(), 120}, {frame.midX(), 420}, 20);
  EXPECT_TRUE(screen->isLoading());
  EXPECT_EQ(screen->kelpRefreshView()->state(), KelpRefreshLoading);
  h.advance(1);
  table().setContentOffset({0, 0});
  h.pan({frame.midX(), 120}, {frame.midX(), 420}, 20);  // asks nothing more
  ASSERT_TRUE(h.runUntil([&] { return !screen->isLoading(); }));
  h.advance(1);
  // Two requests: the first load and the first pull.
  EXPECT_EQ(sim.requestsTo(kFocusPath).size(), 2u);
  EXPECT_EQ(screen->kelpRefreshView()->state(), KelpRefreshNormal);
  EXPECT_EQ(table().contentInset().top, 0);
  EXPECT_EQ(table().numberOfSections(), 6);  // the failure changed nothing
}

// A first load that fails with nothing cached says so where the columns
// would be, and each drag of the reader asks again, as on every list.
TEST_F(Headlines, AFailedFirstLoadWithoutACacheShowsTheFailureAndADragAsksAgain) {
  // Three failure kinds in turn, each ending a request without data; the fourth round has no
  // script and is answered.
  const std::vector<std::string> kinds{"status", "drop", "retcode"};
  // Every request fails, as the road asks a dropped one again.
  sim.script(kFocusPath, *portalsim::failureAnswer({.kind = kinds[0]}));
  open();
  const auto frame = table().frame();
  // Requests counted so far, so each round waits for a new request to end, not the one before.
  std::size_t asked = 0;
  for (std::size_t i = 0; i <= kinds.size(); ++i) {
    SCOPED_TRACE(i < kinds.size() ? kinds[i] : "answered");
    // open() starts the first round. Each later round swaps the script and drags the list up by 60
    // points to ask again.
    if (i > 0) {
      sim.clearScripts();
      if (i < kinds.size()) sim.script(kFocusPath, *portalsim::failureAnswer({.kind = kinds[i]}));
      h.pan({frame.midX(), frame.midY()}, {frame.midX(), frame.midY() - 60}, 5);
    }
    ASSERT_TRUE(h.runUntil([&] { return sim.requestsTo(kFocusPath).size() > asked && !screen->isLoading(); }));
    asked = sim.requestsTo(kFocusPath).size();
    h.advance(0);
    table().layoutIfNeeded();
    // The answered round stops here; its columns replacing the failure text are checked after the
    // loop.
    if (i == kinds.size()) break;
    EXPECT_TRUE(screen->data().empty());
    EXPECT_TRUE(h.findText(PagedList::kFailedText));
    EXPECT_EQ(screen->kelpRefreshView()->state(), KelpRefreshNormal);
  }
  EXPECT_EQ(table().numberOfSections(), 6);
  EXPECT_FALSE(h.findText(PagedList::kFailedText));
}
