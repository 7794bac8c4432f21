/*
 * Tests the comment list screen against the portal simulator. The fixture either embeds a
 * CommentListViewController in a plain host screen, as a detail page does, or pushes it on a
 * navigation stack. It then pumps the loop until no page is awaited. The helpers scroll the table
 * to its end to start paging, read the footer row's text, and list the cursor of each request the
 * simulator received. Each test scripts the simulator's answers (delays, failures, bodies) before
 * the list asks. It then checks the rows, the layout heights, the requests sent, analytics events
 * and the reuse of cells.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/SrvCommentData.h"
#include "model/SrvUserInformationData.h"
#include "platform/graphics/Text.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/Font.h"
#include "platform/kits/Analytics.h"
#include "platform/kits/KitConfig.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TouchSynthesizer.h"
#include "portal-sim/SimControl.h"
#include "support/ReaderFixture.h"
#include "reading/CommentCell.h"
#include "reading/CommentListView.h"
#include "reading/CommentListViewController.h"
#include "reading/CommentTitleTableViewCell.h"
#include "widgets/ColorExtend.h"
#include "widgets/PagedList.h"
#include "widgets/ScreenSize.h"
#include "widgets/StringCommon.h"

using namespace std::chrono_literals;
using foundation::Json;

namespace {

// The simulator's sample targets: 47 comments, exactly 20, none.
constexpr const char* kThreePages = "2745042";
constexpr const char* kOnePage = "2745043";
constexpr const char* kNone = "2745044";

// requestsTo matches on this path alone, and cursors reads the query separately.
std::string commentsPath(const std::string& target) { return "/api/comment/GetCommentsList/targetid/" + target + "/of/json"; }

Json comment(const std::string& id, const std::string& content) {
  // The nickname is built from the id, so each row's user can be told apart.
  return {{"id", id}, {"content", content}, {"date", "12-01 08:30"}, {"timeDifference", "5分钟前"},
          {"userinfo", {{"nick", "读者" + id}, {"head", "http://127.0.0.1:1/a.png"}}}};
}

// A page of n comments with ids from first on; the cursor, when given, as
// the portal sends it.
std::string page(int n, int first, std::optional<std::string> last) {
  Json list = Json::array();
  for (int i = 0; i < n; ++i) list.push_back(comment(std::to_string(first + i), "评论" + std::to_string(first + i)));
  // The total is 100 whatever n is. Tests built on these pages expect paging to end because the
  // cursor is missing, not because of the count.
  Json data{{"commentid", list}, {"total", 100}};
  if (last) data["last"] = *last;
  return Json{{"sys_param", {{"ret_code", 0}}}, {"data", data}}.dump();
}

// nav is set only by push and the analytics test. list is replaced by each embed or push, and
// view() and table() read through it.
class CommentListTest : public harness::ReaderFixture {
 protected:
  // As a detail screen embeds it: a plain view for the page, then initAll.
  void embed(const std::string& target, const std::string& title = "小区垃圾分类亭投入使用", bool wait = true) {
    // The host is started by the harness, and the list's page is added to the host's view rather
    // than pushed.
    auto host = std::make_shared<BaseViewController>();
    h.start(host);
    // The page is the screen height less 109. On the 375 x 667 screen the tests expect, the table
    // ends up 558 high.
    auto page = std::make_shared<ui::View>(graphics::Rect{0, 0, screenWidth(), screenHeight() - 109});
    list = std::make_shared<CommentListViewController>();
    list->setTargetId(target);
    list->setTitleLab(title);
    list->setView(page);
    host->view()->addSubview(page);
    // initAll comes after the view is set and shown, which is the order a detail screen uses.
    list->initAll();
    // With wait false, a test can watch the list while the first page is still out.
    if (wait) settle();
  }
  // As the gallery pushes it.
  void push(const std::string& target, const std::string& title = "小区垃圾分类亭投入使用") {
    nav = h.start(std::make_shared<BaseViewController>());
    list = std::make_shared<CommentListViewController>();
    list->setTargetId(target);
    list->setTitleLab(title);
    list->setSource("岚汐报事");
    list->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(list, true);
    // The push animation finishes before settle waits for the page.
    h.advance(ui::NavigationController::kTransitionDuration);
    settle();
  }

  CommentListView& view() const { return *list->commentListView(); }
  ui::TableView& table() const { return *view().tableView(); }
  int rows() const { return table().numberOfRowsInSection(0); }
  // Until no page is awaited, laid out after.
  void settle() {
    ASSERT_TRUE(h.runUntil([&] { return !view().isLoading(); }));
    h.advance(0);
    // The table is laid out after the data changes, so row rectangles and cells match it.
    table().layoutIfNeeded();
  }
  // The cursor of each request to the target, "-" for none.
  std::vector<std::string> cursors(const std::string& target) const {
    std::vector<std::string> sent;
    for (const auto& r : sim.requestsTo(commentsPath(target))) {
      // Every page asks for 20 comments.
      EXPECT_EQ(r.queryField("reqnum"), "20");
      // The first page carries no commentid. For example, kThreePages gives {"-", id of row 19, id
      // of row 39}.
      sent.push_back(r.query.find("commentid=") == std::string::npos ? "-" : r.queryField("commentid"));
    }
    return sent;
  }
  std::string idAt(std::size_t i) const { return view().data().at(i)->m_id; }
  // The end of the list in view, laid out there: the footer is drawn.
  void showEnd() {
    table().layoutIfNeeded();
    // The offset is kept at zero or more, so a list shorter than the table stays at the top.
    table().setContentOffset({0, std::max(0.0, bottom())});
    table().layoutIfNeeded();
  }
  // The offset that shows the last row at the bottom.
  double bottom() { return table().rectForRowAtIndexPath({0, rows() - 1}).maxY() - table().bounds().height(); }
  // A reader scrolling down until nothing more comes.
  void readToEnd() {
    // Stops once showing the end starts no load. 47 comments need three pages, well within 10
    // rounds.
    for (int i = 0; i < 10; ++i) {
      showEnd();
      if (!view().isLoading()) return;
      settle();
    }
  }
  std::string footer() {
    showEnd();
    auto cell = table().cellForRowAtIndexPath({0, rows() - 1});
    // The last row is the footer. The text "(not shown)" means no cell exists for it.
    return cell ? cell->textLabel()->text() : "(not shown)";
  }
  // Redraws and time pass; nothing new must be asked by them.
  void redrawAndWait() {
    // Three reloads, each followed by 5 time units. The road must then go idle, so any request
    // they caused has reached the simulator before counts are compared.
    for (int i = 0; i < 3; ++i) {
      table().reloadData();
      showEnd();
      h.advance(5);
    }
    ASSERT_TRUE(h.runUntilRoadIdle());
    h.advance(0);
  }
  void dragUp() {
    const graphics::Point mid = ui::TouchSynthesizer::screenCenter(table());
    // Drags from 100 below the centre to 100 above it in 10 steps, which scrolls the list
    // downward.
    h.pan({mid.x, mid.y + 100}, {mid.x, mid.y - 100}, 10);
    h.advance(2);
  }
  void showRow(int row) {
    // Brings the row to the top where possible, but never past the end of the list or above its
    // start.
    table().setContentOffset({0, std::max(0.0, std::min(bottom(), table().rectForRowAtIndexPath({0, row}).y()))});
    table().layoutIfNeeded();
  }
  std::shared_ptr<CommentCell> commentCell(int row) {
    return std::dynamic_pointer_cast<CommentCell>(table().cellForRowAtIndexPath({0, row}));
  }

  std::shared_ptr<ui::NavigationController> nav;
  std::shared_ptr<CommentListViewController> list;
};

// Each target tests one ending. kNone makes one request. kOnePage makes a full page, so it asks
// once more and gets nothing. kThreePages gives 20 + 20 + 7 comments.
TEST_F(CommentListTest, AnEmbeddedListReadsItsTargetPageByPageToTheEnd) {
  struct Row {
    const char* target;
    std::size_t comments;
    std::vector<std::size_t> cursorsAfter;  // the pages asked with a cursor: the last row of the page before
  };
  for (const Row& row : {Row{kNone, 0, {}}, Row{kOnePage, 20, {19}}, Row{kThreePages, 47, {19, 39}}}) {
    SCOPED_TRACE(row.target);
    embed(row.target);
    // The view and the table have different heights: 667 - 64 against 667 - 109.
    EXPECT_EQ(view().frame(), (graphics::Rect{0, 0, 375, 667 - 64}));
    EXPECT_EQ(table().frame(), (graphics::Rect{0, 0, 375, 667 - 109}));
    readToEnd();
    ASSERT_EQ(view().data().size(), row.comments);
    EXPECT_EQ(list->data().size(), row.comments);
    // The two extra rows are the title row on top and the footer at the end.
    EXPECT_EQ(rows(), static_cast<int>(row.comments) + 2);
    std::vector<std::string> expected{"-"};
    for (std::size_t last : row.cursorsAfter) expected.push_back(idAt(last));
    EXPECT_EQ(cursors(row.target), expected);
    EXPECT_EQ(footer(), PagedList::kEndText);
    EXPECT_FALSE(view().isHaveMore());
    redrawAndWait();
    // The redraws must not have asked for anything more.
    EXPECT_EQ(cursors(row.target).size(), expected.size());
    sim.clearRequests();
  }
}

TEST_F(CommentListTest, AFullPageAsksForTheNextOnceWhileItsFooterShows) {
  // The simulator delays its next two answers by 400 ms, so the second page is still out while the
  // test redraws.
  sim.script(commentsPath(kThreePages), {.delay = 400ms, .ownAnswer = true, .times = 2});
  embed(kThreePages);
  EXPECT_TRUE(view().isHaveMore());
  showEnd();
  // Showing the footer of a full page starts the second request at once.
  EXPECT_TRUE(view().isLoading());
  EXPECT_EQ(footer(), PagedList::kLoadingText);
  // Reloads and repeated views of the footer during the request must not ask again. The cursors
  // list only two requests.
  for (int i = 0; i < 3; ++i) {
    table().reloadData();
    showEnd();
  }
  settle();
  EXPECT_EQ(cursors(kThreePages), (std::vector<std::string>{"-", idAt(19)}));
  EXPECT_EQ(view().data().size(), 40u);
}

TEST_F(CommentListTest, TheFooterSaysLoadingWhileTheFirstPageIsOut) {
  // An empty first page delayed by 400 ms, so the loading state can be seen.
  sim.script(commentsPath(kNone), {.status = 200, .body = page(0, 1, std::nullopt), .delay = 400ms});
  embed(kNone, "小区垃圾分类亭投入使用", false);
  // Waits until the request has reached the simulator, not until its answer.
  ASSERT_TRUE(h.runUntil([&] { return !sim.requestsTo(commentsPath(kNone)).empty(); }));
  EXPECT_TRUE(view().isLoading());
  // While the first page is out, only the title row and the footer row exist.
  EXPECT_EQ(rows(), 2);
  EXPECT_EQ(footer(), PagedList::kLoadingText);
  settle();
  EXPECT_EQ(footer(), PagedList::kEndText);
  EXPECT_EQ(sim.requestsTo(commentsPath(kNone)).size(), 1u);
}

TEST_F(CommentListTest, AFailedPageSaysSoAndTheReadersNextDragAsksForItOnce) {
  struct Row {
    const char* name;
    bool firstPage;
  };
  for (const Row& row : {Row{"first page", true}, Row{"second page", false}}) {
    SCOPED_TRACE(row.name);
    sim.clearRequests();
    // Only the next request gets the 500 answer. Later ones get the simulator's sample pages.
    const portalsim::ScriptedAnswer failure{.status = 500, .body = "{}", .times = 1};
    if (row.firstPage) sim.script(commentsPath(kThreePages), failure);
    embed(kThreePages);
    if (!row.firstPage) {
      // Scripted after the first page arrived, so the failure hits the second page.
      sim.script(commentsPath(kThreePages), failure);
      showEnd();
      settle();
    }
    // A failed first page shows nothing. A failed second page keeps the first 20 comments.
    const std::size_t shown = row.firstPage ? 0 : 20;
    std::vector<std::string> asked{"-"};
    if (!row.firstPage) asked.push_back(idAt(19));
    EXPECT_FALSE(view().isLoading());
    EXPECT_EQ(view().data().size(), shown);
    EXPECT_EQ(footer(), PagedList::kFailedText);
    auto footerCell = table().cellForRowAtIndexPath({0, rows() - 1});
    EXPECT_EQ(footerCell->textLabel()->textColor(), getColor("999999"));
    EXPECT_EQ(footerCell->textLabel()->font().pointSize(), 17);
    // Redraws do not retry a failed page; only the reader's drag does.
    redrawAndWait();
    EXPECT_EQ(cursors(kThreePages), asked);
    EXPECT_EQ(footer(), PagedList::kFailedText);

    // Two drags still make only one new request.
    dragUp();
    dragUp();
    settle();
    // The retry carries the same cursor as the failed request.
    asked.push_back(asked.back());
    EXPECT_EQ(cursors(kThreePages), asked);
    EXPECT_EQ(view().data().size(), shown + 20);
  }
  // The list left by the second row reads on to all 47 comments.
  readToEnd();
  EXPECT_EQ(view().data().size(), 47u);
  EXPECT_EQ(footer(), PagedList::kEndText);
}

TEST_F(CommentListTest, AnAnswerWithoutCursorEndsPagingAndNeverRestartsTheList) {
  struct Row {
    const char* name;
    bool firstPage;  // the cursorless answer is the first page, else the second
    std::size_t shown;
  };
  for (const Row& row : {Row{"first page", true, 20}, Row{"later page", false, 25}}) {
    SCOPED_TRACE(row.name);
    // Each row has its own target, so its cursors do not mix with the other row's.
    const std::string target = row.firstPage ? "88001" : "88002";
    if (row.firstPage) {
      sim.script(commentsPath(target), {.body = page(20, 1, std::nullopt), .times = 1});
    } else {
      // A cursor of "20" makes the list ask for a second page.
      sim.script(commentsPath(target), {.body = page(20, 1, "20"), .times = 1});
    }
    embed(target);
    if (!row.firstPage) {
      // Five comments, ids 21 to 25, with no cursor. The list grows to 25 and the first id stays
      // "1".
      sim.script(commentsPath(target), {.body = page(5, 21, std::nullopt), .times = 1});
      readToEnd();
    }
    redrawAndWait();
    ASSERT_EQ(view().data().size(), row.shown);
    EXPECT_EQ(idAt(0), "1");
    EXPECT_EQ(idAt(row.shown - 1), std::to_string(row.shown));
    EXPECT_FALSE(view().isHaveMore());
    EXPECT_EQ(footer(), PagedList::kEndText);
    // One request when the first page ended the list, two when the second did.
    EXPECT_EQ(cursors(target).size(), row.firstPage ? 1u : 2u);
  }
}

TEST_F(CommentListTest, AReloadFromOutsideReplacesThePagesAndDropsAPageStillAwaited) {
  embed(kThreePages);
  readToEnd();
  ASSERT_EQ(view().data().size(), 47u);
  const std::string first = idAt(0);

  table().setContentOffset({0, 0});
  // refreshViewByOut starts again from the first page, which is why the last cursor is "-".
  list->refreshViewByOut();
  settle();
  EXPECT_EQ(view().data().size(), 20u);
  EXPECT_EQ(idAt(0), first);
  EXPECT_EQ(cursors(kThreePages).back(), "-");
  EXPECT_TRUE(view().isHaveMore());

  // The second page is on its way when the reader's post reloads the list.
  sim.script(commentsPath(kThreePages), {.delay = 500ms, .ownAnswer = true, .times = 1});
  showEnd();
  // Waits until the second page's request, with row 19's id as its cursor, has reached the
  // simulator.
  ASSERT_TRUE(h.runUntil([&] { return cursors(kThreePages).back() == idAt(19); }));
  table().setContentOffset({0, 0});
  // A reload while that page is still out. Its late answer must not be added to the reloaded list.
  list->refreshViewByOut();
  settle();
  ASSERT_TRUE(h.runUntilRoadIdle());
  h.advance(0);
  EXPECT_EQ(view().data().size(), 20u);
  // The next cursor is the reloaded page's last id, not the one from the dropped page.
  EXPECT_EQ(idAt(19), list->lastCommentId().value_or(""));
  EXPECT_FALSE(view().isLoading());
}

TEST_F(CommentListTest, RowsAreAsHighAsTheirTextUpToItsLimit) {
  push(kThreePages);
  ASSERT_EQ(view().data().size(), 20u);
  EXPECT_EQ(table().frame().height(), 667 - 64);
  const double w = screenWidth();
  // The height of one 16-point line in the text's width of w - 65, capped at 250.
  const double line = sizeWithFontt("好", graphics::Font::systemFont(16), {w - 65, 250}, 0).height;
  // The index counts comments, and the table row is index + 1 below the title row. A short text
  // gives floor(line) + 87. The capped text gives 250 + 87 = 337. A comment without text is 115
  // high.
  struct Row {
    int index;  // in the sample target's first page
    double height;
    double textHeight;
  };
  // A short text, a text of 407 characters, a comment without text.
  for (const Row& row : {Row{0, std::floor(line) + 87, line}, Row{5, 337, 250}, Row{9, 115, 0}}) {
    SCOPED_TRACE(row.index);
    EXPECT_EQ(table().rectForRowAtIndexPath({0, row.index + 1}).height(), row.height);
    showRow(row.index + 1);
    auto cell = commentCell(row.index + 1);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->contentLab()->frame(), (graphics::Rect{55, 76, w - 65, row.textHeight}));
    EXPECT_EQ(cell->contentLab()->text(), view().data()[row.index]->commentContent);
    EXPECT_TRUE(cell->articleLab()->isHidden());
  }
  // With 20 comments, row 21 is the footer, 40 high.
  EXPECT_EQ(table().rectForRowAtIndexPath({0, 21}).height(), 40);
}

// Huge comments (the portal's markup bent into thousands of tags, or a
// megabyte of Chinese) show in a row of the text's limit: the row keeps the
// whole text, of which the text engine shapes a bounded part.
TEST_F(CommentListTest, AHugeCommentShowsInARowOfTheLimit) {
  // 300,000 characters, about 900 KB in UTF-8.
  std::string chinese;
  for (int i = 0; i < 100000; ++i) chinese += "岚州湾";
  Json list = Json::array({comment("1", chinese)});
  const std::string bigChinese = Json{{"sys_param", {{"ret_code", 0}}}, {"data", {{"commentid", list}}}}.dump();
  for (const char* kind : {"errorhtml", "chinese"}) {
    SCOPED_TRACE(kind);
    if (std::string(kind) == "chinese") {
      sim.script(commentsPath(kOnePage), {.body = bigChinese});
    } else {
      // The simulator's own failure answer of this kind is served as the comment page.
      sim.script(commentsPath(kOnePage), *portalsim::failureAnswer({.kind = kind}));
    }
    push(kOnePage);
    ASSERT_FALSE(view().data().empty());
    const std::string& whole = view().data()[0]->commentContent;
    // The data keeps the text far beyond the part that is shown.
    ASSERT_GT(whole.size(), 50000u);
    EXPECT_EQ(table().rectForRowAtIndexPath({0, 1}).height(), 337);
    auto cell = commentCell(1);
    ASSERT_TRUE(cell);
    const auto& label = *cell->contentLab();
    EXPECT_EQ(label.text(), graphics::shapeablePart(whole));  // all of it that could show
    EXPECT_EQ(label.frame().height(), 250);
    // The shaped length of what the label shows stays below 64 KiB.
    EXPECT_LT(graphics::shapedLength(label.displayedText(), {label.frame().width(), graphics::kUnlimited}),
              64u * 1024);
  }
}

TEST_F(CommentListTest, TheTitleRowWrapsUpToThreeLinesAndShowsTextsSetAfterTheStart) {
  const double w = 375;
  // One 20-point line in the title's width of w - 20, capped at 60.
  const double line = sizeWithFontt("标", graphics::Font::systemFont(20), {w - 20, 60}, 0).height;
  embed(kNone, "短标题");
  // The title row is the text's height, rounded up, plus 44.
  EXPECT_EQ(table().rectForRowAtIndexPath({0, 0}).height(), std::ceil(line) + 44);
  auto title = std::dynamic_pointer_cast<CommentTitleTableViewCell>(table().cellForRowAtIndexPath({0, 0}));
  ASSERT_TRUE(title);
  EXPECT_EQ(title->titleLab()->text(), "短标题");
  EXPECT_EQ(title->titleLab()->frame(), (graphics::Rect{10, 15, w - 20, std::ceil(line)}));
  // The source label sits 20 below the title's line and is 12 high.
  EXPECT_EQ(title->sourceLab()->frame(), (graphics::Rect{10, line + 20, w - 20, 12}));
  EXPECT_EQ(title->sourceLab()->text(), "");

  const std::string longTitle(
      "岚州老城区一段路面塌陷过往车辆请绕行交警已在现场指挥交通市政部门正在抢修预计今晚恢复通行请市民留意"
      "岚州老城区一段路面塌陷过往车辆请绕行交警已在现场指挥交通");
  view().setTitleLab(longTitle);
  view().setSource("岚汐报事");
  // The shown cell keeps its text until the table draws the row again.
  EXPECT_EQ(title->titleLab()->text(), "短标题");  // until the row is drawn again
  table().reloadData();
  table().layoutIfNeeded();
  // The long title stops at 60, so the row is 60 + 44 = 104 and the source label sits at 60 + 20 =
  // 80.
  EXPECT_EQ(table().rectForRowAtIndexPath({0, 0}).height(), 104);
  title = std::dynamic_pointer_cast<CommentTitleTableViewCell>(table().cellForRowAtIndexPath({0, 0}));
  EXPECT_EQ(title->titleLab()->text(), longTitle);
  EXPECT_EQ(title->titleLab()->frame().height(), 60);
  EXPECT_EQ(title->sourceLab()->frame(), (graphics::Rect{10, 80, w - 20, 12}));
  EXPECT_EQ(title->sourceLab()->text(), "岚汐报事");
  // Changing the title and source asks nothing new of the portal.
  EXPECT_EQ(sim.requestsTo(commentsPath(kNone)).size(), 1u);
}

TEST_F(CommentListTest, ThePushedListsTitleButtonScrollsToTheTop) {
  push(kThreePages);
  auto button = std::dynamic_pointer_cast<ui::Button>(list->navigationItem()->titleView());
  ASSERT_TRUE(button);
  // The bar centres it.
  EXPECT_EQ(button->frame().size, (graphics::Size{160, 44}));
  EXPECT_EQ(button->currentTitle(), "评论列表");
  table().setContentOffset({0, 600});
  // Tapping the title button brings the table back to offset 0.
  ASSERT_TRUE(h.tap(button));
  h.advance(1);
  EXPECT_EQ(table().contentOffset().y, 0);
  // A tapped comment only flashes.
  ASSERT_TRUE(h.tap(commentCell(1)));
  h.advance(1);
  // Tapping a comment pushes nothing and leaves no row selected.
  EXPECT_EQ(nav->topViewController(), list);
  EXPECT_FALSE(commentCell(1)->isSelected());
}

TEST_F(CommentListTest, ScrolledRowsShowTheirOwnCommentWhateverTheRowShowedBefore) {
  push(kThreePages);
  readToEnd();
  ASSERT_EQ(view().data().size(), 47u);
  // Steps through the content 300 points at a time, so cells are reused for different rows.
  for (double y = 0; y < table().contentSize().height; y += 300) {
    table().setContentOffset({0, y});
    table().layoutIfNeeded();
    // Row r shows comment r - 1, because row 0 is the title. Rows without a cell at this offset
    // are skipped.
    for (int row = 1; row <= 47; ++row) {
      auto cell = commentCell(row);
      if (!cell) continue;
      const auto& c = *view().data()[row - 1];
      SCOPED_TRACE(row);
      EXPECT_EQ(cell->contentLab()->text(), c.commentContent);
      // A comment without user information shows an empty nickname.
      EXPECT_EQ(cell->userNameLab()->text(), c.userInformation ? c.userInformation->nickName : "");
      EXPECT_EQ(cell->timeLab()->text(), c.commentTime);
      EXPECT_EQ(cell->userAddressLab()->text(), c.userAddress);
      EXPECT_EQ(cell->contentLab()->frame().height(), CommentCell::framesFor(c, 375).content.height());
    }
  }
}

TEST_F(CommentListTest, ThePushedListTimesItsVisitByTitleAndTheEmbeddedOneOnlyBeginsIt) {
  // Analytics starts here so that visits are reported to the simulator's analytics service.
  ASSERT_TRUE(kits::Analytics::startWithAppkey(kits::KitConfig::analyticsAppKey()));
  // What reached the analytics service for event "5": kind and title.
  auto sent = [&] {
    std::vector<std::string> events;
    for (const auto& r : sim.requestsTo("/services/analytics/report")) {
      // Only the comment list's own event counts.
      if (r.field("event_id") != CommentListViewController::kAnalyticsEvent) continue;
      // The title comes from the event's properties, with "?" when it is missing.
      events.push_back(r.field("kind") + " " + Json::parse(r.field("properties")).value("title", "?"));
    }
    return events;
  };
  auto waitSent = [&](std::size_t n) { return h.runUntil([&] { return sent().size() >= n; }); };

  push(kNone, "路灯");
  ASSERT_TRUE(waitSent(1));
  // Popping the pushed list sends the end of its visit.
  nav->popViewControllerAnimated(false);
  h.advance(1);
  ASSERT_TRUE(waitSent(2));
  EXPECT_EQ(sent(), (std::vector<std::string>{"begin 路灯", "end 路灯"}));

  embed(kNone, "油烟");
  ASSERT_TRUE(waitSent(3));
  // Releasing the embedded list sends no end, as the check after the road goes idle shows.
  list.reset();
  ASSERT_TRUE(h.runUntilRoadIdle());
  EXPECT_EQ(sent(), (std::vector<std::string>{"begin 路灯", "end 路灯", "begin 油烟"}));

  // No title, no visit.
  list = std::make_shared<CommentListViewController>();
  // No title is set, so pushing and popping this list must send nothing.
  list->setTargetId(kNone);
  nav = h.start(std::make_shared<BaseViewController>());
  nav->pushViewController(list, false);
  settle();
  nav->popViewControllerAnimated(false);
  ASSERT_TRUE(h.runUntilRoadIdle());
  EXPECT_EQ(sent().size(), 3u);
}

TEST_F(CommentListTest, AReusedRowResetsEveryPartAndFetchesAvatarsOverHttps) {
  const std::string avatar = reader.url("media/avatar_2.png");
  // The avatar is served over plain http, so the cell's switch to https can be seen.
  ASSERT_EQ(avatar.rfind("http://", 0), 0u);
  auto named = std::make_shared<SrvCommentData>();
  named->commentContent = "分类亭建得不错";
  named->commentTime = "12-01 08:30";
  named->userAddress = "5分钟前";
  named->userInformation = std::make_shared<SrvUserInformationData>();
  named->userInformation->nickName = "岚州土著";
  named->userInformation->headUrl = avatar;
  auto bare = std::make_shared<SrvCommentData>();

  CommentCell cell(ui::TableViewCellStyle::Default, "mydisclosecell");
  cell.refreshView(named);
  EXPECT_EQ(cell.userNameLab()->text(), "岚州土著");
  EXPECT_EQ(cell.iconImgView()->image().name(), "placeImg");
  EXPECT_EQ(ui::ImageLoader::shared().loadingUrl(*cell.iconImgView()), "https://" + avatar.substr(7));
  // As if the avatar had come, then the row goes to a comment with nothing.
  cell.iconImgView()->setImage(graphics::Image::named("share"));
  cell.refreshView(bare);
  // A comment without a user brings back the placeholder and starts no load.
  EXPECT_EQ(cell.iconImgView()->image().name(), "placeImg");
  EXPECT_FALSE(ui::ImageLoader::shared().isLoading(*cell.iconImgView()));
  for (const auto& label : {cell.userNameLab(), cell.contentLab(), cell.timeLab(), cell.userAddressLab()}) {
    EXPECT_EQ(label->text(), "");
  }
  EXPECT_EQ(cell.contentLab()->frame().height(), 0);
  // Without text the content is 0 high, yet the row is still 115.
  EXPECT_EQ(CommentCell::heightFor(*bare, 375), 115);

  struct Row {
    std::string head;
    std::string fetched;
  };
  for (const Row& row : {Row{"http://img.example/a.png", "https://img.example/a.png"},
                         Row{"http://img.example/p?from=http://b.example/", "https://img.example/p?from=https://b.example/"},
                         Row{"https://img.example/c.png", "https://img.example/c.png"}}) {
    SCOPED_TRACE(row.head);
    // The row first shows the comment as it was, then with the new head, as a reused row would.
    cell.refreshView(named);
    named->userInformation->headUrl = row.head;
    cell.refreshView(named);
    EXPECT_EQ(ui::ImageLoader::shared().loadingUrl(*cell.iconImgView()), row.fetched);
  }
}

}  // namespace
