/*
 * Tests the signed-in user's own tips list. The screen is pushed on a fresh navigation stack, and
 * the simulator answers the list path with pages of twenty. The tests read the screen's data, the
 * table rows and the requests by page number. Login comes before any page is asked for. Pages are
 * appended in order, each sorted by id on its own. A trailing row asks for the next page, and
 * after a failure it waits for the next drag instead of retrying. Rows are checked for status
 * text, media marks and layout, including after reuse.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "api/MemFacade.h"
#include "app/AppDelegate.h"
#include "model/SrvDisCloseData.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/kits/StandInApps.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TouchSynthesizer.h"
#include "shell/LoginViewController.h"
#include "support/ReaderFixture.h"
#include "tips/DisCloseDetailViewController.h"
#include "tips/MyDiscloseView.h"
#include "tips/MyDiscloseViewController.h"
#include "tips/MydiscloseTableViewCell.h"
#include "widgets/PagedList.h"

using foundation::Json;

namespace {

constexpr const char* kMyTipsPath = "/api/report/getMyReportsList/of/json";

// The day digit of the date is the id's first character, so ids "6" and "60" both fall on day 06;
// the target id is "8" followed by the id.
Json tip(const std::string& id, Json status, Json flag = "0", Json vote = "0") {
  return {{"title", "标题" + id}, {"desc", "内容" + id}, {"date", "2025-03-0" + id.substr(0, 1) + " 08:00"},
          {"image", Json::array()}, {"audio", Json::array()}, {"video", Json::array()},
          {"targetid", "8" + id}, {"flag", flag}, {"status", status}, {"vote", vote},
          {"location_label", "东街"}};
}

// Wraps the entries in the envelope the screen accepts, with return code 0.
std::string page(const Json& list) {
  return Json{{"sys_param", {{"ret_code", 0}}}, {"data", {{"list", list}}}}.dump();
}

class MyTipsTest : public harness::ReaderFixture {
 protected:
  // With wait false, the caller handles login or failure itself and calls settle() later.
  void open(bool wait = true) {
    nav = h.start(std::make_shared<BaseViewController>());
    screen = std::make_shared<MyDiscloseViewController>();
    screen->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(screen, true);
    h.advance(ui::NavigationController::kTransitionDuration);
    if (wait) settle();
  }
  // After loading ends, a zero-length advance and a table layout let the rows reflect the new
  // data.
  void settle() {
    ASSERT_TRUE(h.runUntil([&] { return !screen->discloseView()->isLoading(); }));
    h.advance(0);
    table()->layoutIfNeeded();
  }
  std::shared_ptr<ui::TableView> table() const { return screen->discloseView()->tableView(); }
  // The count includes the trailing further row whenever one is shown.
  int rows() const { return table()->numberOfRowsInSection(0); }
  std::vector<std::string> ids() const {
    std::vector<std::string> list;
    for (const auto& t : screen->data()) list.push_back(t->m_id);
    return list;
  }
  // The row of a tip, scrolled into view.
  std::shared_ptr<MydiscloseTableViewCell> cellOf(const std::string& id) {
    for (std::size_t i = 0; i < screen->data().size(); ++i) {
      if (screen->data()[i]->m_id != id) continue;
      // Off-screen rows have no cell, so the row's top is scrolled to the offset and laid out
      // first; an id not in the data gives nullptr.
      table()->setContentOffset({0, table()->rectForRowAtIndexPath({0, int(i)}).minY()});
      table()->layoutIfNeeded();
      return std::dynamic_pointer_cast<MydiscloseTableViewCell>(table()->cellForRowAtIndexPath({0, int(i)}));
    }
    return nullptr;
  }
  void dragUp() {
    const graphics::Point mid = ui::TouchSynthesizer::screenCenter(*table());
    // Swipes 400 points upward through the table's centre in 10 steps, then advances time so
    // scrolling settles.
    h.pan({mid.x, mid.y + 200}, {mid.x, mid.y - 200}, 10);
    h.advance(2);
  }
  void dragToFurtherRow() {
    // Stops after 40 drags, or sooner once a load runs or the further row, at index data().size(),
    // exists.
    for (int i = 0; i < 40 && !screen->discloseView()->isLoading() &&
                    !table()->cellForRowAtIndexPath({0, int(screen->data().size())});
         ++i)
      dragUp();
  }
  std::size_t asked(const std::string& pageNo) const {
    std::size_t n = 0;
    // Counts list requests whose pageno query field equals pageNo exactly.
    for (const auto& r : sim.requestsTo(kMyTipsPath)) n += r.queryField("pageno") == pageNo;
    return n;
  }

  std::shared_ptr<ui::NavigationController> nav;
  std::shared_ptr<MyDiscloseViewController> screen;
};

TEST_F(MyTipsTest, SignedOutTheLoginComesFirstThenPageOneGoesWithTheCookie) {
  foundation::LogCapture logs;
  // Signed out, open() must present the login instead of asking for a page.
  reader.loggedOut();
  auto app = std::make_shared<AppDelegate>();
  ui::Application::shared().setDelegate(app);
  reader.installApps();
  open(false);
  h.advance(ui::ViewController::kPresentationDuration);
  ASSERT_NE(std::dynamic_pointer_cast<LoginViewController>(nav->presentedViewController()), nullptr);
  EXPECT_TRUE(sim.requestsTo(kMyTipsPath).empty());
  ASSERT_TRUE(h.tapText("Vexo登录"));
  // The login has finished once the facade holds a Vexo number.
  ASSERT_TRUE(h.runUntil([&] { return !MemFacade::shareInstance().m_vexoNum.empty(); }));
  h.advance(ui::ViewController::kPresentationDuration);
  ASSERT_TRUE(h.runUntil([&] { return !sim.requestsTo(kMyTipsPath).empty(); }));
  settle();
  const auto& facade = MemFacade::shareInstance();
  const auto request = sim.requestsTo(kMyTipsPath).front();
  EXPECT_EQ(request.queryField("uin"), facade.m_vexoNum);
  EXPECT_EQ(request.queryField("num"), "20");
  EXPECT_EQ(request.queryField("pageno"), "1");
  const std::string cookie = request.header("Cookie");
  // rfind at position 0 checks that the cookie starts with the skey, uin, path and domain parts in
  // this order.
  EXPECT_EQ(cookie.rfind("skey=" + facade.m_key + ";uin=" + facade.m_uin + ";Path=/;Domain=", 0), 0u) << cookie;
  EXPECT_FALSE(screen->data().empty());
  // Neither the cookie nor the login key reaches a log.
  EXPECT_FALSE(logs.contains(facade.m_key));
  EXPECT_FALSE(logs.contains("skey="));
}

TEST_F(MyTipsTest, PagesComeInOrderEachSortedByIdAndTheFurtherRowAsksOnce) {
  reader.loggedIn();
  open();
  ASSERT_EQ(screen->data().size(), 20u);
  // Twenty tips plus one trailing 25-point row, the row that asks for the next page.
  EXPECT_EQ(rows(), 21);
  EXPECT_EQ(table()->rectForRowAtIndexPath({0, 0}).height(), MydiscloseTableViewCell::kHeight);
  EXPECT_EQ(table()->rectForRowAtIndexPath({0, 20}).height(), 25);
  // Within the page the highest id comes first, "100" above "10" above "9".
  const auto first = ids();
  // Ids sort as numbers: "100" above "10" above "9", where text order would put "9" first.
  EXPECT_EQ(std::vector<std::string>(first.end() - 3, first.end()), (std::vector<std::string>{"100", "10", "9"}));
  EXPECT_EQ(first.front(), "92003");

  dragToFurtherRow();
  settle();
  // Reaching the further row asked for page 2 exactly once.
  EXPECT_EQ(asked("2"), 1u);
  ASSERT_EQ(screen->data().size(), 40u);
  // Page 2's higher ids still follow page 1.
  EXPECT_EQ(screen->data()[19]->m_id, "9");
  // Page 2 is appended, not merged, so its first id 92023 follows "9".
  EXPECT_EQ(screen->data()[20]->m_id, "92023");

  dragToFurtherRow();
  settle();
  // Page 3 holds seven tips; a short page brings no further row, so rows equal tips, 47.
  EXPECT_EQ(screen->data().size(), 47u);
  EXPECT_EQ(rows(), 47);
  for (int i = 0; i < 5; ++i) dragUp();
  // Five more drags past the end ask for nothing, and page 4 is never requested.
  EXPECT_EQ((std::vector<std::size_t>{asked("1"), asked("2"), asked("3"), asked("4")}),
            (std::vector<std::size_t>{1, 1, 1, 0}));
}

TEST_F(MyTipsTest, EachStateReadsAsTheTableSays) {
  struct Case {
    std::string id;
    Json status, flag, vote;
    std::string shown;
  };
  const std::vector<Case> cases{
      {"91", "1", "0", "0", "待审核"},          {"90", "2", "2", "0", "已解决"},
      {"89", "2", "1", "0", "处理中"},          {"88", "2", "0", "0", "待处理"},
      {"87", "2", Json(), "0", "待处理"},       {"86", "3", "0", "1", "否决-重复报料"},
      {"78", "2", 2, "0", "待处理"},  // a flag that is no text counts as none
      {"85", "3", "0", "2", "已送达相关部门"},  {"84", "3", "0", "3", "否决-报料不详"},
      {"83", "3", "0", "4", "已解决"},          {"82", "3", "0", "5", "否决-外省报料"},
      {"81", "3", "0", "7", "审核否决"},        {"80", "-1", "0", "0", "审核删除"},
      {"79", "4", "0", "0", ""},
  };
  Json list = Json::object();
  for (const auto& c : cases) list[c.id] = tip(c.id, c.status, c.flag, c.vote);
  // One scripted page holds all fourteen cases, fewer than twenty, so no further row follows.
  sim.script(kMyTipsPath, {.body = page(list)});
  reader.loggedIn();
  open();
  ASSERT_EQ(screen->data().size(), cases.size());
  EXPECT_EQ(rows(), int(cases.size()));
  for (const auto& c : cases) {
    auto cell = cellOf(c.id);
    ASSERT_NE(cell, nullptr) << c.id;
    // By these cases, status "2" takes its text from the flag and status "3" from the vote.
    EXPECT_EQ(cell->isreplyLab->text(), c.shown) << c.id;
  }
  // A reused row never keeps the state of the tip before.
  EXPECT_EQ(cellOf("79")->isreplyLab->text(), "");
}

TEST_F(MyTipsTest, MarksStandByThePictureAndTheOwnPlaceShowsOnlyTheTime) {
  Json list = Json::object();
  const auto with = [](Json t, const char* key, const char* url) {
    t[key] = Json::array({url});
    return t;
  };
  // Only the presence of each media array matters here; nothing checks what the URLs hold.
  list["6"] = with(with(tip("6", "1"), "image", "http://127.0.0.1:1/a.jpg"), "video", "http://127.0.0.1:1/v.mp4");
  list["5"] = with(with(tip("5", "1"), "image", "http://127.0.0.1:1/a.jpg"), "audio", "http://127.0.0.1:1/a.mp3");
  list["4"] = with(tip("4", "1"), "video", "http://127.0.0.1:1/v.mp4");
  list["3"] = with(tip("3", "1"), "audio", "http://127.0.0.1:1/a.mp3");
  list["2"] = tip("2", "1");
  list["2"]["location_label"] = "我的位置";
  sim.script(kMyTipsPath, {.body = page(list)});
  reader.loggedIn();
  open();
  struct Expect {
    std::string id;
    bool picture, mark;
    double markX, titleX;
  };
  // A picture moves the title from x 10 to 92. The mark sits at 96 beside a video and at 92 beside
  // audio when a picture is shown, and at 14 without a picture. A tip with no media shows no mark.
  for (const auto& e : std::vector<Expect>{{"6", true, true, 96, 92},
                                           {"5", true, true, 92, 92},
                                           {"4", false, true, 14, 10},
                                           {"3", false, true, 14, 10},
                                           {"2", false, false, 0, 10}}) {
    auto cell = cellOf(e.id);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->iconImgView->isHidden(), !e.picture) << e.id;
    EXPECT_EQ(cell->typeIcon->isHidden(), !e.mark) << e.id;
    if (e.mark) EXPECT_EQ(cell->typeIcon->frame().minX(), e.markX) << e.id;
    EXPECT_EQ(cell->titleLab->frame().minX(), e.titleX) << e.id;
  }
  EXPECT_EQ(cellOf("6")->timeAndAddressLab->text(), "2025-03-06 08:00 发表于东街");
  // With the own-place label, the row shows only the time and drops the place part.
  EXPECT_EQ(cellOf("2")->timeAndAddressLab->text(), "2025-03-02 08:00");
  // Only the row changes: the record keeps its place.
  EXPECT_EQ(cellOf("2")->data->address, "我的位置");
}

TEST_F(MyTipsTest, ATapOpensTheOwnTipButADeletedTipOpensNothing) {
  Json list = Json::object();
  list["5"] = tip("5", "-1");
  list["4"] = tip("4", "3", "0", "4");
  sim.script(kMyTipsPath, {.body = page(list)});
  reader.loggedIn();
  open();
  ASSERT_TRUE(h.tap(cellOf("5")));
  h.advance(ui::NavigationController::kTransitionDuration);
  // The tip with status "-1" opens nothing, so the list stays on top.
  EXPECT_EQ(nav->topViewController(), screen);
  ASSERT_TRUE(h.tap(cellOf("4")));
  h.advance(ui::NavigationController::kTransitionDuration);
  auto detail = std::dynamic_pointer_cast<DisCloseDetailViewController>(nav->topViewController());
  ASSERT_NE(detail, nullptr);
  // The detail records that it came from the own tips list.
  EXPECT_EQ(detail->source(), TipSource::MyTips);
  EXPECT_EQ(detail->data()->m_id, "4");
}

TEST_F(MyTipsTest, AFailedFurtherPageIsAskedAgainAtTheNextDragAndThenShown) {
  reader.loggedIn();
  open();
  ASSERT_EQ(screen->data().size(), 20u);
  sim.clearRequests();
  // Only the next list request fails, with 500 and an empty body; later ones get the default page.
  sim.script(kMyTipsPath, {.status = 500, .body = "", .times = 1});
  dragToFurtherRow();
  settle();
  EXPECT_EQ(asked("2"), 1u);
  EXPECT_EQ(screen->data().size(), 20u);
  EXPECT_FALSE(screen->discloseView()->isLoading());
  // Reloading shows the further row again without a drag, and that must not ask again.
  table()->reloadData();
  h.advance(1);
  EXPECT_EQ(asked("2"), 1u);  // no storm: the row waits for the reader
  dragUp();
  settle();
  EXPECT_EQ(asked("2"), 2u);
  EXPECT_EQ(asked("3"), 0u);
  EXPECT_EQ(screen->data().size(), 40u);
  // The page index reaches 2 only now that page 2 has arrived.
  EXPECT_EQ(screen->currentIndex(), 2);
}

TEST_F(MyTipsTest, AFailedFirstPageSaysSoAndADragAsksForItAgain) {
  reader.loggedIn();
  sim.script(kMyTipsPath, {.status = 500, .body = "", .times = 1});
  open();
  EXPECT_EQ(asked("1"), 1u);
  // A failed first page leaves one row carrying the failure text and no tips.
  ASSERT_EQ(rows(), 1);
  auto row = table()->cellForRowAtIndexPath({0, 0});
  ASSERT_TRUE(row);
  EXPECT_EQ(row->textLabel()->text(), PagedList::kFailedText);
  dragUp();
  settle();
  // A drag on that row asks for page 1 again, which now brings twenty tips.
  EXPECT_EQ(asked("1"), 2u);
  EXPECT_EQ(screen->data().size(), 20u);
}

// A reused row keeps nothing of the tip before: no state outside the
// table, no picture, no mark.
TEST(MyTipRows, AReusedRowResetsEveryPart) {
  harness::Reader reader;
  ASSERT_TRUE(reader.started());
  auto first = std::make_shared<SrvDisCloseData>();
  first->status = "1";
  first->imgsArr = {reader.url("media/tip_1.jpg")};
  first->videoArr = {reader.url("media/video_1.mp4")};
  first->title = "有图有视频";
  auto second = std::make_shared<SrvDisCloseData>();
  second->status = "9";
  MydiscloseTableViewCell cell(MyDiscloseView::kCellIdentifier);
  // The same cell is refreshed twice, as a table does on reuse.
  cell.refreshViewWithData(first);
  EXPECT_EQ(cell.isreplyLab->text(), "待审核");
  EXPECT_FALSE(cell.iconImgView->isHidden());
  cell.refreshViewWithData(second);
  // Status "9" gives no text, and a record without a title or media clears the label, the picture
  // and the mark.
  EXPECT_EQ(cell.isreplyLab->text(), "");
  EXPECT_TRUE(cell.iconImgView->isHidden());
  EXPECT_TRUE(cell.typeIcon->isHidden());
  EXPECT_EQ(cell.titleLab->text(), "");
  EXPECT_EQ(cell.titleLab->frame().minX(), 10);
}

}  // namespace
