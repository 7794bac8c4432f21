/*
 * Tests the search results screen: paging through the portal's search path 20 hits at a time under
 * a count header, keyword highlighting, escaping of the keyword, failures and their retries,
 * dropping answers that a newer search overtook, opening a hit, values of the wrong kind, cell
 * reuse and row heights. The fixture pushes the screen over a plain root with the keyword set,
 * then waits until it stops reloading. The table's last row is a footer placed after the hits, at
 * index data().size(); it shows the loading, end or failed text, and the helpers read and drag
 * towards it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/SrvDisCloseData.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UrlEscape.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TouchSynthesizer.h"
#include "portal-sim/SimControl.h"
#include "support/FindView.h"
#include "support/ReaderFixture.h"
#include "tips/DisCloseDetailViewController.h"
#include "tips/SearchResultViewController.h"
#include "tips/SearchResultsTableViewCell.h"
#include "widgets/ColorExtend.h"
#include "widgets/ListLook.h"
#include "widgets/PagedList.h"
#include "widgets/StringCommon.h"

using namespace std::chrono_literals;
using foundation::Json;

namespace {

constexpr const char* kSearchPath = "/api/search/GetList_withimglink/pageno/";

// The path a page of a keyword travels on, escaped as the portal sees it.
std::string searchPath(const std::string& keyword, int page) {
  // The page number and 20 per page go into the path, and the keyword is escaped into the last
  // segment.
  return kSearchPath + std::to_string(page) + "/num/20/title/" + foundation::escapeUrlComponent(keyword);
}

// A hit whose content is the title padded with spaces and a tab, which the row must trim. Flag "2"
// shows as "已解决", and with thumbnail set it carries one picture.
Json hit(const std::string& id, const std::string& title, bool thumbnail = false) {
  Json entry{{"title", title},
             {"content", "  " + title + "的经过\t"},
             {"report_id", id},
             {"report_type", "1"},
             {"video", Json::array()},
             {"image_description", thumbnail ? Json::array({"http://127.0.0.1:1/t/" + id + ".jpg"}) : Json::array()},
             {"targetid", "7" + id},
             {"targetid_num", "3"},
             {"flag", "2"},
             {"create_time", "2026-12-01 08:30:00"}};
  return entry;
}

std::vector<Json> hits(const std::string& prefix, int n) {
  std::vector<Json> list;
  // Ids run prefix + index and titles prefix + "路灯" + index, so the first hit of page two is "二0".
  for (int i = 0; i < n; ++i) list.push_back(hit(prefix + std::to_string(i), prefix + "路灯" + std::to_string(i)));
  return list;
}

// The count is taken as JSON so a case can send it as a number or as text.
std::string answer(Json count, const std::vector<Json>& list) {
  return Json{{"sys_param", {{"ret_code", 0}}}, {"data", {{"page", {{"count", count}}}, {"list", list}}}}.dump();
}

graphics::Color red() { return graphics::Color{1, 0, 0, 1}; }

class TipSearchTest : public harness::ReaderFixture {
 protected:
  void serve(const std::string& keyword, int page, const std::string& body, std::chrono::milliseconds delay = 0ms) {
    // Without times the script answers this path on every request.
    sim.script(searchPath(keyword, page), {.status = 200, .body = body, .delay = delay});
  }
  std::size_t asked(const std::string& keyword, int page) const {
    return sim.requestsTo(searchPath(keyword, page)).size();
  }

  // Pushed as the tips tab pushes it, with the keyword typed there.
  void open(const std::string& keyword, bool wait = true) {
    auto root = std::make_shared<BaseViewController>();
    nav = h.start(root);
    search = std::make_shared<SearchResultViewController>();
    search->setKeyWord(keyword);
    search->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(search, true);
    h.advance(ui::NavigationController::kTransitionDuration);
    if (wait) waitForAnswer();
  }
  void waitForAnswer() {
    // advance(0) and the layout after the wait let the cells show the new data before they are
    // read.
    ASSERT_TRUE(h.runUntil([&] { return !search->isReloading(); }));
    h.advance(0);
    search->tableView()->layoutIfNeeded();
  }
  // Counts the footer too: 20 hits give 21 rows.
  int rows() const { return search->tableView()->numberOfRowsInSection(0); }
  std::shared_ptr<ui::SearchBar> searchBar() const { return harness::firstOf<ui::SearchBar>(*search); }
  std::shared_ptr<SearchResultsTableViewCell> hitCell(int row) {
    search->tableView()->layoutIfNeeded();
    return std::dynamic_pointer_cast<SearchResultsTableViewCell>(search->tableView()->cellForRowAtIndexPath({0, row}));
  }
  std::string footer() {
    search->tableView()->layoutIfNeeded();
    auto cell = search->tableView()->cellForRowAtIndexPath({0, int(search->data().size())});
    // A footer not laid out yet reads "(not in view)".
    return cell ? cell->textLabel()->text() : "(not in view)";
  }
  void dragUp() {
    const graphics::Point mid = ui::TouchSynthesizer::screenCenter(*search->tableView());
    h.pan({mid.x, mid.y + 200}, {mid.x, mid.y - 200}, 10);
    h.advance(2);
  }
  void dragToFooter() {
    // At most 30 drags, stopping once the footer cell exists.
    for (int i = 0; i < 30 && !search->tableView()->cellForRowAtIndexPath({0, int(search->data().size())}); ++i)
      dragUp();
  }
  void settle() { ASSERT_TRUE(h.runUntilRoadIdle()); }

  std::shared_ptr<ui::NavigationController> nav;
  std::shared_ptr<SearchResultViewController> search;
};

// A count of 27 over 20 hits leaves more to fetch. Page two is held 200 ms so the footer can be
// seen loading, and after its 7 hits nothing more is fetched.
TEST_F(TipSearchTest, TwoPagesUnderTheCountHeaderEndTheList) {
  serve("路灯", 1, answer(27, hits("一", 20)));
  serve("路灯", 2, answer("27", hits("二", 7)), 200ms);
  open("路灯");
  EXPECT_EQ(rows(), 21);
  EXPECT_TRUE(h.findText("27个结果"));
  EXPECT_TRUE(h.findText("岚汐报事"));
  EXPECT_EQ(search->tableView()->rectForHeaderInSection(0).height(), 30);
  EXPECT_TRUE(search->haveMore());

  dragToFooter();
  EXPECT_EQ(footer(), PagedList::kLoadingText);
  // Reloading and advancing lets the held page-two answer arrive and be shown.
  search->tableView()->reloadData();
  h.advance(1);
  waitForAnswer();
  EXPECT_EQ(asked("路灯", 2), 1u);
  ASSERT_EQ(search->data().size(), 27u);
  EXPECT_EQ(search->data()[20]->m_id, "二0");
  EXPECT_FALSE(search->haveMore());
  EXPECT_EQ(rows(), 28);
  dragToFooter();
  EXPECT_EQ(footer(), PagedList::kEndText);
  // The end row is 44 points high.
  EXPECT_EQ(search->tableView()->rectForRowAtIndexPath({0, 27}).height(), 44);
  search->tableView()->reloadData();
  h.advance(5);
  settle();
  // However often the table reloads, each page is asked once and page three never.
  EXPECT_EQ((std::vector<std::size_t>{asked("路灯", 1), asked("路灯", 2), asked("路灯", 3)}),
            (std::vector<std::size_t>{1, 1, 0}));
}

TEST_F(TipSearchTest, TheKeywordIsRedAtItsFirstPlaceOnly) {
  serve("路灯", 1, answer(3, {hit("1", "路灯坏了，路灯不亮"), hit("2", "老城区路灯"), hit("3", "公交班次太少")}));
  open("路灯");
  struct Row {
    int row;
    // Counted in UTF-16 units: "老城区路灯" puts the keyword at 3.
    std::size_t location;  // UTF-16 units; npos for no red part
  };
  for (const Row& row : {Row{0, 0}, Row{1, 3}, Row{2, std::string::npos}}) {
    SCOPED_TRACE(row.row);
    auto cell = hitCell(row.row);
    ASSERT_TRUE(cell);
    const auto& text = cell->titleLab->attributedText();
    ASSERT_TRUE(text);
    // Only the first place of the keyword is red: the repeat in the first title is not, and a
    // title without the keyword has no run.
    EXPECT_EQ(text->color, getColor("000000"));
    if (row.location == std::string::npos) {
      EXPECT_TRUE(text->runs.empty());
      continue;
    }
    ASSERT_EQ(text->runs.size(), 1u);
    EXPECT_EQ(text->runs[0].location, row.location);
    EXPECT_EQ(text->runs[0].length, 2u);
    EXPECT_EQ(text->runs[0].color, red());
  }
  // The row tells the count and the handling state, and the date without its seconds.
  auto cell = hitCell(0);
  EXPECT_EQ(cell->replyStatusAndCommentCountLab->text(), "3评    已解决");
  // The date is cut to its first 14 characters.
  EXPECT_EQ(cell->dateLab->text(), "2026-12-01 08:");
  EXPECT_EQ(cell->contentLab->text(), "路灯坏了，路灯不亮的经过");
}

// The simulator finds nothing for this keyword: the header says "0个结果" and the table has no rows,
// not even the footer.
TEST_F(TipSearchTest, AMissShowsTheHeaderWithNoRows) {
  open("没有这种报料");
  EXPECT_EQ(asked("没有这种报料", 1), 1u);
  EXPECT_EQ(rows(), 0);
  EXPECT_TRUE(h.findText("0个结果"));
  EXPECT_EQ(search->tableView()->rectForHeaderInSection(0).height(), 30);
}

// Slashes, question marks, percent signs and hashes must stay inside the one path segment: no
// query, no extra slash, and unescaping gives back the keyword.
TEST_F(TipSearchTest, TypedDelimitersReachThePortalAsTheKeyword) {
  for (const std::string keyword : {"a/b", "谁?在", "100%", "#5 路", "x/y?z%w#"}) {
    SCOPED_TRACE(keyword);
    sim.clearRequests();
    open(keyword);
    std::vector<portalsim::ReceivedRequest> received;
    for (const auto& request : sim.requests())
      if (request.path.rfind(kSearchPath, 0) == 0) received.push_back(request);
    ASSERT_EQ(received.size(), 1u);
    const std::string& path = received[0].path;
    EXPECT_TRUE(received[0].query.empty());
    const std::string prefix = std::string(kSearchPath) + "1/num/20/title/";
    ASSERT_EQ(path.rfind(prefix, 0), 0u) << path;
    const std::string piece = path.substr(prefix.size());
    EXPECT_EQ(piece.find('/'), std::string::npos);
    EXPECT_EQ(foundation::unescapeUrl(piece), keyword);
  }
}

// The simulator's own search over its sample tips, nothing scripted.
TEST_F(TipSearchTest, ThePortalsOwnHitsPageByPage) {
  struct Row {
    std::string keyword;
    long long count;
    std::size_t firstPage;
  };
  for (const Row& row : {Row{"小区", 25, 20}, Row{"路灯", 3, 3}, Row{"1/3", 1, 1}, Row{"飞碟", 0, 0}}) {
    SCOPED_TRACE(row.keyword);
    open(row.keyword);
    EXPECT_EQ(search->count(), row.count);
    EXPECT_TRUE(h.findText(std::to_string(row.count) + "个结果"));
    EXPECT_EQ(search->data().size(), row.firstPage);
    for (const auto& hit : search->data())
      EXPECT_NE((hit->title + hit->content).find(row.keyword), std::string::npos) << hit->title;
  }
  // Dragging fetches the last 5 of "小区", then the end row, with no third page asked.
  open("小区");
  dragToFooter();
  waitForAnswer();
  EXPECT_EQ(search->data().size(), 25u);
  dragToFooter();
  EXPECT_EQ(footer(), PagedList::kEndText);
  EXPECT_EQ(asked("小区", 3), 0u);
}

// Page two fails once. Reloads alone never ask for it again and leave the failed footer; the next
// drag asks again, and the 5 hits follow.
TEST_F(TipSearchTest, AFailedFurtherPageIsAskedAgainByTheNextDragOnly) {
  serve("路灯", 1, answer(25, hits("一", 20)));
  sim.script(searchPath("路灯", 2), {.status = 500, .body = "{}", .times = 1});
  open("路灯");
  dragToFooter();
  waitForAnswer();
  EXPECT_EQ(asked("路灯", 2), 1u);
  EXPECT_FALSE(search->isReloading());
  EXPECT_EQ(search->data().size(), 20u);
  for (int i = 0; i < 3; ++i) {
    search->tableView()->reloadData();
    h.advance(5);
  }
  settle();
  EXPECT_EQ(asked("路灯", 2), 1u);
  EXPECT_EQ(footer(), PagedList::kFailedText);

  serve("路灯", 2, answer(25, hits("二", 5)));
  dragUp();
  waitForAnswer();
  EXPECT_EQ(asked("路灯", 2), 2u);
  EXPECT_EQ(asked("路灯", 3), 0u);
  ASSERT_EQ(search->data().size(), 25u);
  EXPECT_EQ(search->data()[20]->m_id, "二0");
  dragToFooter();
  EXPECT_EQ(footer(), PagedList::kEndText);
}

// A failed search says so and never reads as "nothing found": not the
// first search, nor a new one typed over the hits of the one before.
TEST_F(TipSearchTest, AFailedSearchShowsTheFailureNotAnEmptyResultAndADragAsksAgain) {
  // Answers with a failure once, then the script is used up.
  const portalsim::ScriptedAnswer down{.status = 500, .body = "{}", .times = 1};
  sim.script(searchPath("路灯", 1), down);
  open("路灯");
  EXPECT_FALSE(h.findText("0个结果"));
  // The one row is the footer with the failed text, and no count header shows.
  EXPECT_EQ(rows(), 1);
  EXPECT_EQ(footer(), PagedList::kFailedText);

  serve("路灯", 1, answer(3, hits("一", 3)));
  dragUp();
  waitForAnswer();
  EXPECT_EQ(asked("路灯", 1), 2u);
  EXPECT_EQ(search->data().size(), 3u);
  EXPECT_TRUE(h.findText("3个结果"));

  // A new search that fails drops the old hits and their count instead of reading as an empty
  // result.
  sim.script(searchPath("菜场", 1), down);
  ASSERT_TRUE(h.tap(searchBar()));
  ASSERT_TRUE(h.type("菜场\n"));
  ASSERT_TRUE(h.runUntil([&] { return asked("菜场", 1) == 1; }));
  waitForAnswer();
  h.advance(1);  // the keyboard gone, the table settled
  EXPECT_EQ(search->keyWord(), "菜场");
  EXPECT_TRUE(search->data().empty());
  EXPECT_FALSE(h.findText("3个结果"));
  EXPECT_FALSE(h.findText("0个结果"));
  search->tableView()->setContentOffset({0, 0});
  EXPECT_EQ(footer(), PagedList::kFailedText);
  // Only an answer with a count of zero shows "0个结果".
  serve("菜场", 1, answer(0, {}));
  dragUp();
  waitForAnswer();
  EXPECT_EQ(asked("菜场", 1), 2u);
  EXPECT_TRUE(h.findText("0个结果"));  // a real miss
}

// The first keyword's answer is held 500 ms while a second keyword is typed. The bar is empty
// after sending and offers "取消"; the late answer leaves the second search's hits, count and
// loading state untouched.
TEST_F(TipSearchTest, AnAnswerOvertakenByANewSearchIsDropped) {
  serve("路灯", 1, answer(1, {hit("old", "路灯旧")}), 500ms);
  open("路灯", false);
  ASSERT_TRUE(h.runUntil([&] { return asked("路灯", 1) == 1; }));

  serve("菜场", 1, answer(2, {hit("n1", "菜场一"), hit("n2", "菜场二")}));
  ASSERT_TRUE(h.tap(searchBar()));
  EXPECT_EQ(searchBar()->cancelButtonTitle(), "取消");
  ASSERT_TRUE(h.type("菜场\n"));
  EXPECT_EQ(search->keyWord(), "菜场");
  EXPECT_EQ(searchBar()->text(), "");
  ASSERT_TRUE(h.runUntil([&] { return search->data().size() == 2; }));

  // The first keyword's late answer changes nothing.
  ASSERT_TRUE(h.runUntilRoadIdle());
  h.advance(0);
  ASSERT_EQ(search->data().size(), 2u);
  EXPECT_EQ(search->data()[0]->m_id, "n1");
  EXPECT_EQ(search->count(), 2);
  EXPECT_FALSE(search->isReloading());
  EXPECT_TRUE(h.findText("2个结果"));
}

// A new search typed over the hits of the one before shows none of them
// while it is out: no hit of the old keyword to tap, no count of it, the
// loading row instead.
TEST_F(TipSearchTest, ANewSearchDropsTheOldHitsAtOnceAndShowsItIsLoading) {
  serve("路灯", 1, answer(25, hits("一", 20)));
  open("路灯");
  ASSERT_EQ(search->data().size(), 20u);
  ASSERT_TRUE(h.findText("25个结果"));

  // The answer is held until the scripts are cleared.
  sim.script(searchPath("菜场", 1), *portalsim::failureAnswer({.kind = "delay"}));
  ASSERT_TRUE(h.tap(searchBar()));
  ASSERT_TRUE(h.type("菜场\n"));
  ASSERT_TRUE(h.runUntil([&] { return asked("菜场", 1) == 1; }));
  h.advance(1);  // the keyboard gone, the table settled
  search->tableView()->setContentOffset({0, 0});
  EXPECT_TRUE(search->isReloading());
  EXPECT_TRUE(search->data().empty());
  EXPECT_FALSE(h.findText("25个结果"));
  EXPECT_FALSE(h.findText("一路灯0"));
  EXPECT_EQ(rows(), 1);
  EXPECT_EQ(footer(), PagedList::kLoadingText);
  // The row where the first hit was opens nothing.
  search->tableView()->layoutIfNeeded();
  // Row 0 is now the loading footer, so tapping it pushes nothing.
  ASSERT_TRUE(h.tap(search->tableView()->cellForRowAtIndexPath({0, 0})));
  h.advance(ui::NavigationController::kTransitionDuration);
  EXPECT_EQ(nav->topViewController(), search);

  sim.clearScripts();  // lets the held answer go
  waitForAnswer();
  EXPECT_EQ(search->keyWord(), "菜场");
  EXPECT_TRUE(h.findText(std::to_string(search->count()) + "个结果"));
  for (const auto& hit : search->data()) EXPECT_NE((hit->title + hit->content).find("菜场"), std::string::npos);
}

// Selecting the footer, row 2 after two hits, does nothing. Tapping a hit greys its title and
// pushes the detail in search mode with the trimmed content as summary, and the detail asks for
// the tip on the search detail path.
TEST_F(TipSearchTest, AHitOpensItsDetailInSearchMode) {
  serve("路灯", 1, answer(2, {hit("91001", "路灯坏了"), hit("91002", "路灯不亮")}));
  open("路灯");
  auto cell = hitCell(0);
  ASSERT_TRUE(cell);
  // The footer opens nothing.
  search->didSelectRowAtIndexPath(*search->tableView(), {0, 2});
  EXPECT_EQ(nav->topViewController(), search);

  ASSERT_TRUE(h.tap(cell->titleLab));
  EXPECT_EQ(cell->titleLab->textColor(), getColor("666666"));
  h.advance(ui::NavigationController::kTransitionDuration);
  auto detail = std::dynamic_pointer_cast<DisCloseDetailViewController>(nav->topViewController());
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->source(), TipSource::Search);
  // The screen may already hold the full record its fetch brought.
  ASSERT_TRUE(detail->data());
  EXPECT_EQ(detail->data()->m_id, search->data()[0]->m_id);
  EXPECT_EQ(detail->summary(), "路灯坏了的经过");
  EXPECT_TRUE(h.runUntil([&] { return !sim.requestsTo("/api/search/GetReportForMobile/cateid/1/id/91001").empty(); }));
}

// A number for the title, content or date, or an object for the count, reads as missing. A string
// in the list is no hit, so 3 entries give 2, and the count "2" as text counts as 2. A video given
// as text is not a video, so a present "isaudio", null even, shows the audio icon, while a video
// list wins over "isaudio".
TEST_F(TipSearchTest, ValuesOfTheWrongKindCountAsMissing) {
  Json odd = hit("5", "路灯");
  odd["title"] = 42;
  odd["content"] = Json::array({"不是文字"});
  odd["video"] = "http://127.0.0.1:1/v.mp4";
  odd["isaudio"] = nullptr;
  odd["targetid_num"] = Json::object();
  odd["create_time"] = 20261201;
  Json video = hit("6", "路灯有视频");
  video["video"] = Json::array({"http://127.0.0.1:1/v.mp4"});
  video["isaudio"] = "0";
  serve("路灯", 1, answer("2", {odd, "不是对象", video}));
  open("路灯");
  ASSERT_EQ(search->data().size(), 2u);
  EXPECT_EQ(search->count(), 2);
  auto cell = hitCell(0);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->titleLab->text(), "");
  EXPECT_EQ(cell->contentLab->text(), "");
  EXPECT_EQ(cell->dateLab->text(), "");
  EXPECT_EQ(cell->replyStatusAndCommentCountLab->text(), "已解决");
  // A present "isaudio" marks a voice clip, whatever it holds; a video wins.
  EXPECT_FALSE(cell->typeIcon->isHidden());
  EXPECT_EQ(cell->typeIcon->image().name(), "audio_icon");
  EXPECT_GE(cell->dateLab->frame().x(), cell->typeIcon->frame().maxX());
  auto second = hitCell(1);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->typeIcon->image().name(), "video_btn_selected");
}

TEST_F(TipSearchTest, AReusedRowShowsNothingOfItsLastHit) {
  auto full = std::make_shared<SrvDisCloseData>();
  full->title = "路灯坏了";
  full->content = "经过";
  full->imgUrl = sim.baseUrl() + "media/never.jpg";
  full->videoArr = {"http://127.0.0.1:1/v.mp4"};
  full->comentCount = "12";
  full->flag = "1";
  full->create_time = "2026-12-01 08:30:00";
  auto bare = std::make_shared<SrvDisCloseData>();
  bare->title = "公交班次太少";
  h.start(std::make_shared<BaseViewController>());
  // A cell made by hand, refreshed with a full record and then with one holding only a title, as a
  // reused row would be.
  SearchResultsTableViewCell cell(SearchResultViewController::kHitCellIdentifier);
  cell.refreshViewWithData(full, "路灯");
  EXPECT_FALSE(cell.iconImgView->isHidden());
  cell.refreshViewWithData(bare, "路灯");
  // The bare record hides the thumbnail and cancels its load. It hides the type icon and clears
  // the red runs, since its title lacks the keyword, and reads "待处理" with no count.
  EXPECT_TRUE(cell.iconImgView->isHidden());
  EXPECT_FALSE(ui::ImageLoader::shared().isLoading(*cell.iconImgView));
  EXPECT_TRUE(cell.typeIcon->isHidden());
  EXPECT_TRUE(cell.titleLab->attributedText()->runs.empty());
  EXPECT_EQ(cell.contentLab->text(), "");
  EXPECT_EQ(cell.dateLab->text(), "");
  EXPECT_EQ(cell.replyStatusAndCommentCountLab->text(), "待处理");
  EXPECT_EQ(cell.data, bare);
  // A picture that showed is let go of, not kept hidden under the row.
  auto pictured = std::make_shared<SrvDisCloseData>(*full);
  pictured->imgUrl = sim.baseUrl() + "media/focus_1.jpg";
  // After a picture has loaded, refreshing with the bare record puts the "placeImg" placeholder
  // back.
  cell.refreshViewWithData(pictured, "路灯");
  ASSERT_TRUE(h.runUntil([&] { return cell.iconImgView->image().name() != "placeImg"; }));
  cell.refreshViewWithData(bare, "路灯");
  EXPECT_EQ(cell.iconImgView->image().name(), "placeImg");
}

// Heights by the screen's width: with a thumbnail, without one.
TEST(TipSearchHeights, FollowTheWidthOfTheScreen) {
  struct Row {
    graphics::Size screen;
    double withThumbnail, without;
    graphics::Size thumbnail;
  };
  for (const Row& row : {Row{harness::kScreen320x568, 104, 103, {75, 60}},
                         Row{harness::kScreen414x736, 117, 109, {92, 73.6}}}) {
    SCOPED_TRACE(row.screen.width);
    // Each row starts its own reader at that screen size instead of using a fixture.
    harness::Reader reader(row.screen);
    ASSERT_TRUE(reader.started());
    const std::string title = "澜屿公园湖边有人违规钓鱼，路灯下面还有人烧烤，管理人员一直没有出现";
    reader.sim().script(searchPath("路灯", 1),
                        {.body = answer(2, {hit("1", title, true), hit("2", title, false)})});
    auto search = std::make_shared<SearchResultViewController>();
    search->setKeyWord("路灯");
    search->setHidesBottomBarWhenPushed(true);
    reader.harness().start(search);
    ASSERT_TRUE(reader.harness().runUntil([&] { return search->data().size() == 2; }));
    reader.harness().advance(0);
    const double width = row.screen.width;
    // The title is measured at the width less 20 with a height of at most 60, as the rows measure
    // it.
    const double h = sizeWithFontt(title, listTitleFont(width), {width - 20, 60}, 0).height;
    ASSERT_GT(h, 0);
    EXPECT_DOUBLE_EQ(search->tableView()->rectForRowAtIndexPath({0, 0}).height(), h + row.withThumbnail);
    EXPECT_DOUBLE_EQ(search->tableView()->rectForRowAtIndexPath({0, 1}).height(), h + row.without);
    search->tableView()->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<SearchResultsTableViewCell>(search->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->iconImgView->isHidden());
    EXPECT_EQ(cell->iconImgView->frame().size, row.thumbnail);
    EXPECT_EQ(cell->titleLab->font().pointSize(), listTitleFontSize(width));
    auto plain = std::dynamic_pointer_cast<SearchResultsTableViewCell>(search->tableView()->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->iconImgView->isHidden());
  }
}

}  // namespace
