#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mine/MessageTableViewCell.h"
#include "mine/MessageViewController.h"
#include "model/SrvCommentData.h"
#include "model/SrvDisCloseData.h"
#include "model/SrvUserInformationData.h"
#include "news/LanternViewController.h"
#include "news/NewsDetailViewController.h"
#include "platform/graphics/Text.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Font.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TouchSynthesizer.h"
#include "portal-sim/SimControl.h"
#include "support/FindView.h"
#include "support/ReaderFixture.h"
#include "tips/DisCloseDetailViewController.h"
#include "widgets/KelpRefreshTableHeaderView.h"
#include "widgets/PagedList.h"
#include "widgets/StringCommon.h"

using namespace std::chrono_literals;
using foundation::Json;

namespace {

constexpr const char* kIdsPath = "/api/comment/GetCommentidByAccount/of/json";
constexpr const char* kTextsPath = "/api/comment/GetCommentsByCommentids/of/json";
constexpr const char* kLookupPattern = "/comment/article/{}";
constexpr const char* kNewsPath = "/api/news/Getnews";

// The title the sample data gives each comment target, articles and tips.
std::map<std::string, std::string> sampleTitles() {
  std::map<std::string, std::string> titles;
  const auto read = [](const std::string& name) {
    std::ifstream in(portalsim::PortalSim::sampleDataDir() + "/" + name);
    return Json::parse(in);
  };
  const Json news = read("news.json");
  const Json tips = read("tips.json");
  for (const auto& a : news["articles"]) titles[a.value("targetid", "")] = a.value("title", "");
  for (const auto& t : tips["tips"]) titles[t.value("targetid", "")] = t.value("title", "");
  return titles;
}

class MyComments : public harness::ReaderFixture {
 protected:
  void SetUp() override {
    ReaderFixture::SetUp();
    reader.loggedIn();
  }
  void open() {
    nav = h.start(std::make_shared<BaseViewController>());
    screen = std::make_shared<MessageViewController>();
    nav->pushViewController(screen, true);
    h.advance(ui::NavigationController::kTransitionDuration);
  }
  // Until the texts are in and the lookups have ended.
  bool settle() {
    const bool done = h.runUntilDoneOrIdle([&] { return !screen->isReloading() && !screen->isLookingUp(); });
    h.advance(0);
    screen->tableView()->layoutIfNeeded();
    return done;
  }
  std::vector<portalsim::ReceivedRequest> lookups() const {
    std::vector<portalsim::ReceivedRequest> list;
    for (const auto& r : sim.requests()) {
      if (r.path.rfind("/comment/article/", 0) == 0) list.push_back(r);
    }
    return list;
  }
  std::shared_ptr<MessageTableViewCell> cellAt(int row) {
    auto& table = *screen->tableView();
    table.setContentOffset({0, table.rectForRowAtIndexPath({0, row}).minY()});
    table.layoutIfNeeded();
    return std::dynamic_pointer_cast<MessageTableViewCell>(table.cellForRowAtIndexPath({0, row}));
  }
  std::string footer() {
    auto& table = *screen->tableView();
    const int row = int(screen->messageData().size());
    table.setContentOffset({0, std::max(0.0, table.rectForRowAtIndexPath({0, row}).maxY() - table.frame().height())});
    table.layoutIfNeeded();
    auto cell = table.cellForRowAtIndexPath({0, row});
    return cell ? cell->textLabel()->text() : "(not in view)";
  }
  // The opening requests by article id (the pushed screen then loads by news id).
  std::size_t opened(const std::string& articleId) const {
    std::size_t n = 0;
    for (const auto& r : sim.requestsTo(kNewsPath)) n += r.queryField("articleid") == articleId;
    return n;
  }
  void pull() {
    screen->tableView()->setContentOffset({0, 0});
    const auto mid = ui::TouchSynthesizer::screenCenter(*screen->tableView());
    h.pan({mid.x, mid.y - 150}, {mid.x, mid.y + 150}, 20);
    h.advance(0.5);
  }
  void dragUp() {
    const auto mid = ui::TouchSynthesizer::screenCenter(*screen->tableView());
    h.pan({mid.x, mid.y + 100}, {mid.x, mid.y - 100}, 10);
    h.advance(1);
  }
  void tapArticleLine(int row) {
    auto cell = cellAt(row);
    ASSERT_NE(cell, nullptr);
    // A tall row: its article line into view.
    auto& table = *screen->tableView();
    table.setContentOffset({0, table.rectForRowAtIndexPath({0, row}).minY() + cell->articleLab->frame().minY() - 100});
    table.layoutIfNeeded();
    ASSERT_TRUE(h.tap(cell->articleLab));
  }

  std::shared_ptr<ui::NavigationController> nav;
  std::shared_ptr<MessageViewController> screen;
};

TEST_F(MyComments, RowsComeFirstThenEachTitleLandsOnItsOwnComment) {
  open();
  ASSERT_TRUE(settle());
  const auto requests = sim.requests();
  ASSERT_GE(requests.size(), 3u);
  EXPECT_EQ(requests[0].path, kIdsPath);
  EXPECT_EQ(requests[0].queryField("account"), "12345678");
  EXPECT_EQ(requests[0].queryField("page"), "0");
  EXPECT_EQ(requests[0].queryField("lastid"), "0");
  EXPECT_EQ(requests[1].path, kTextsPath);
  ASSERT_EQ(screen->commentArr().size(), 20u);
  std::string ids;
  for (const auto& c : screen->commentArr()) ids += (ids.empty() ? "" : ",") + c->m_id;
  EXPECT_EQ(requests[1].queryField("commentid"), ids);
  // One lookup at a time in list order, after the texts, for every
  // comment: a target the lookup does not know leaves only its own comment
  // without a title, and the chain goes on.
  const auto titles = sampleTitles();
  std::vector<std::string> looked;
  for (std::size_t i = 2; i < requests.size(); ++i) looked.push_back(requests[i].path);
  ASSERT_EQ(looked.size(), 20u);
  std::size_t unknown = 0;
  for (std::size_t i = 0; i < 20; ++i) {
    const auto& c = screen->commentArr()[i];
    EXPECT_EQ(looked[i], "/comment/article/" + c->targetId);
    const auto known = titles.find(c->targetId);
    EXPECT_EQ(c->articleTitle, known == titles.end() ? "" : known->second) << c->m_id;
    unknown += known == titles.end();
  }
  EXPECT_GT(unknown, 0u);  // the sample account commented on a gone article
  EXPECT_EQ(screen->articleGetIndex(), 20);
  EXPECT_EQ(cellAt(0)->articleLab->text(), " [原文]" + screen->commentArr()[0]->articleTitle);
  EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 21);
  EXPECT_EQ(footer(), PagedList::kLoadingText);
}

TEST_F(MyComments, RowsAreAsTallAsTheirTextAndTheArticleLineOfALongOneTakesATap) {
  open();
  ASSERT_TRUE(settle());
  const auto& all = screen->commentArr();
  for (std::size_t i = 0; i < all.size(); ++i) {
    const double height = screen->tableView()->rectForRowAtIndexPath({0, int(i)}).height();
    if (all[i]->commentContent.empty()) {
      EXPECT_EQ(height, 120) << i;
      continue;
    }
    const double h19 = sizeWithFontt(all[i]->commentContent, graphics::Font::systemFont(19), {310, 5000}, 0).height;
    EXPECT_EQ(height, std::trunc(h19) + 6 * std::trunc(h19 / 19) + 129) << i;
    // The article line lies inside its row, where a tap reaches it.
    EXPECT_LE(MessageTableViewCell::framesFor(*all[i], 375).article.maxY(), height) << i;
  }
  // The 600-character comment is far taller than the old 200-point cap allowed.
  int longRow = -1;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i]->commentContent.size() > 1000) longRow = int(i);
  }
  ASSERT_GE(longRow, 0);
  EXPECT_GT(screen->tableView()->rectForRowAtIndexPath({0, longRow}).height(), 500);
  sim.clearRequests();
  tapArticleLine(longRow);
  EXPECT_TRUE(h.runUntil([&] { return !sim.requestsTo(kNewsPath).empty(); }));
}

TEST(MyCommentRows, NarrowScreensMeasureInTheSmallerFont) {
  harness::Reader reader(harness::kScreen320x568);
  ASSERT_TRUE(reader.started());
  SrvCommentData comment;
  comment.commentContent = std::string(120, 'x') + " 市民热线上半年受理诉求，处理及时";
  const double h17 = sizeWithFontt(comment.commentContent, graphics::Font::systemFont(17), {255, 5000}, 0).height;
  EXPECT_EQ(MessageTableViewCell::heightFor(comment, 320), std::trunc(h17) + 6 * std::trunc(h17 / 17) + 129);
  comment.commentContent.clear();
  EXPECT_EQ(MessageTableViewCell::heightFor(comment, 320), 120);
  MessageTableViewCell cell;
  EXPECT_DOUBLE_EQ(cell.contentLab->font().pointSize(), 17);
}

// A portal comment of megabytes is kept whole in its record, its row's text
// holds what could ever show of it, and it is measured by what the text
// engine shapes of it: the row is as high as that part and its ellipsis.
TEST(MyCommentRows, AHugeCommentIsMeasuredByWhatTheEngineShapes) {
  harness::Reader reader;
  ASSERT_TRUE(reader.started());
  SrvCommentData huge;
  for (int i = 0; i < 200000; ++i) huge.commentContent += "市民热线";
  const graphics::AttributedText whole = MessageTableViewCell::contentText(huge, 375);
  EXPECT_EQ(whole.text, graphics::shapeablePart(huge.commentContent));
  const std::size_t shaped = graphics::shapedLength(whole, {375 - 65, 5000});
  ASSERT_LT(shaped, huge.commentContent.size());
  SrvCommentData shown;
  shown.commentContent = huge.commentContent.substr(0, shaped) + std::string(graphics::kCutTextEnd);
  EXPECT_EQ(MessageTableViewCell::heightFor(huge, 375), MessageTableViewCell::heightFor(shown, 375));
  EXPECT_EQ(MessageTableViewCell::framesFor(huge, 375).content, MessageTableViewCell::framesFor(shown, 375).content);
}

TEST_F(MyComments, AFullPageAsksTheNextWithTheCursorAndAShortOneEndsTheList) {
  open();
  ASSERT_TRUE(settle());
  const std::string cursor = screen->lastId();
  EXPECT_EQ(cursor, screen->commentArr().back()->m_id);
  EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath({0, 20}).height(), 40);
  sim.clearRequests();
  const int stoppedAt = screen->articleGetIndex();
  EXPECT_EQ(footer(), PagedList::kLoadingText);
  ASSERT_TRUE(settle());
  const auto ids = sim.requestsTo(kIdsPath);
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(ids[0].queryField("page"), "2");
  EXPECT_EQ(ids[0].queryField("lastid"), cursor);
  EXPECT_EQ(screen->pageNumber(), 1);
  ASSERT_EQ(screen->commentArr().size(), 40u);
  // The lookups go on from where the chain before stopped.
  const auto looked = lookups();
  ASSERT_FALSE(looked.empty());
  EXPECT_EQ(looked[0].path, "/comment/article/" + screen->commentArr()[stoppedAt]->targetId);

  for (int i = 0; i < 5 && screen->isHaveMore(); ++i) {
    footer();
    ASSERT_TRUE(settle());
  }
  const std::size_t total = screen->commentArr().size();
  EXPECT_GE(total, 45u);
  EXPECT_NE(total % 20, 0u);
  EXPECT_FALSE(screen->isHaveMore());
  EXPECT_EQ(footer(), PagedList::kEndText);
  EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath({0, int(total)}).height(), 80);
  sim.clearRequests();
  dragUp();
  footer();
  h.advance(1);
  EXPECT_TRUE(sim.requestsTo(kIdsPath).empty());
}

TEST_F(MyComments, ALookupTheNetworkLosesStopsTheChainAndTheNextPageTakesItUp) {
  sim.script(kLookupPattern, {.status = 500, .body = "", .times = 1});
  open();
  ASSERT_TRUE(settle());
  EXPECT_EQ(lookups().size(), 1u);
  EXPECT_EQ(screen->articleGetIndex(), 0);
  EXPECT_EQ(screen->commentArr()[0]->articleTitle, "");
  sim.clearRequests();
  EXPECT_EQ(footer(), PagedList::kLoadingText);
  ASSERT_TRUE(settle());
  ASSERT_EQ(screen->commentArr().size(), 40u);
  const auto looked = lookups();
  ASSERT_EQ(looked.size(), 40u);
  EXPECT_EQ(looked[0].path, "/comment/article/" + screen->commentArr()[0]->targetId);
  EXPECT_EQ(screen->commentArr()[0]->articleTitle, sampleTitles()[screen->commentArr()[0]->targetId]);
}

TEST_F(MyComments, AFailureAtAnyStepLeavesTheHeaderAndTheFooterUsable) {
  struct Case {
    const char* path;
    bool firstPage;
  };
  for (const Case& c : {Case{kIdsPath, true}, Case{kTextsPath, true}, Case{kIdsPath, false}, Case{kTextsPath, false}}) {
    SCOPED_TRACE(std::string(c.path) + (c.firstPage ? " first" : " further"));
    sim.clearScripts();
    sim.clearRequests();
    if (c.firstPage) sim.script(c.path, {.status = 500, .body = "", .times = 1});
    open();
    ASSERT_TRUE(settle());
    if (c.firstPage) {
      EXPECT_TRUE(screen->commentArr().empty());
      EXPECT_EQ(harness::firstOf<KelpRefreshTableHeaderView>(*screen)->state(), KelpRefreshNormal);
      EXPECT_EQ(footer(), PagedList::kFailedText);  // not a blank screen
      pull();
      ASSERT_TRUE(settle());
      EXPECT_EQ(screen->commentArr().size(), 20u);
      continue;
    }
    sim.script(c.path, {.status = 500, .body = "", .times = 1});
    const std::string cursor = screen->lastId();
    EXPECT_EQ(footer(), PagedList::kLoadingText);
    ASSERT_TRUE(settle());
    EXPECT_EQ(footer(), PagedList::kFailedText);
    EXPECT_EQ(screen->commentArr().size(), 20u);
    const auto before = sim.requestsTo(kIdsPath).size();
    screen->tableView()->reloadData();
    h.advance(1);
    EXPECT_EQ(sim.requestsTo(kIdsPath).size(), before);  // no storm
    dragUp();
    ASSERT_TRUE(settle());
    EXPECT_EQ(sim.requestsTo(kIdsPath).back().queryField("lastid"), cursor);
    EXPECT_EQ(screen->commentArr().size(), 40u);
    EXPECT_EQ(screen->pageNumber(), 1);
  }
}

TEST_F(MyComments, AFirstPageWithoutCommentsShowsTheEmptyView) {
  for (const auto& [path, body] : std::vector<std::pair<std::string, std::string>>{
           {kIdsPath, R"({"errCode":0,"data":{"last":"0","commentid":[]}})"},
           {kTextsPath, R"({"errCode":0,"data":{"commentid":[]}})"}}) {
    SCOPED_TRACE(path);
    sim.clearScripts();
    sim.script(path, {.body = body});
    open();
    ASSERT_TRUE(settle());
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);
    ASSERT_NE(screen->noDataView(), nullptr);
    EXPECT_FALSE(screen->noDataView()->isHidden());
    EXPECT_TRUE(h.findText(MessageViewController::kEmptyText));
    EXPECT_FALSE(screen->isReloading());
    EXPECT_EQ(harness::firstOf<KelpRefreshTableHeaderView>(*screen)->state(), KelpRefreshNormal);
  }
}

TEST_F(MyComments, APullDuringTheLookupsStartsAfreshAndNoTitleLandsOnAnotherComment) {
  sim.script(kLookupPattern, {.delay = 150ms, .ownAnswer = true});
  open();
  ASSERT_TRUE(h.runUntil([&] { return lookups().size() >= 5; }));
  pull();
  sim.clearScripts();
  ASSERT_TRUE(settle());
  const auto titles = sampleTitles();
  ASSERT_EQ(screen->commentArr().size(), 20u);
  // Every title shown is the one of its own comment's target.
  std::size_t titled = 0;
  for (const auto& c : screen->commentArr()) {
    if (c->articleTitle.empty()) continue;
    ++titled;
    EXPECT_EQ(c->articleTitle, titles.at(c->targetId)) << c->m_id;
  }
  EXPECT_GT(titled, 5u);
  EXPECT_EQ(screen->articleGetIndex(), 20);  // the new chain went through the page
}

// Comments whose ids the portal sends as null, objects or of any other
// wrong kind show without a title and are never looked up; the rest are
// looked up once each, and nothing more is asked while nobody touches the
// app.
TEST_F(MyComments, CommentsWithoutAUsableIdAreNeverLookedUpAndTheLookupsEnd) {
  struct Case {
    const char* kind;
    const char* path;
  };
  for (const Case& c : {Case{"badids", kTextsPath}, Case{"wrongtypes", kTextsPath}, Case{"longlist", kTextsPath},
                        Case{"longlist", kIdsPath}}) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.path);
    sim.clearScripts();
    sim.clearRequests();
    sim.script(c.path, *portalsim::failureAnswer({.kind = c.kind}));
    open();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(screen->commentArr().empty());
    std::size_t usable = 0;
    for (const auto& comment : screen->commentArr()) {
      const bool lookedFor = !comment->m_id.empty() && !comment->targetId.empty();
      usable += lookedFor;
      if (!lookedFor) EXPECT_EQ(comment->articleTitle, "") << comment->m_id;
    }
    // Those with usable ids are each looked up, a page's worth at most.
    const std::size_t bound = std::min(usable, MessageViewController::kPageSize);
    EXPECT_EQ(lookups().size(), bound);
    // The loop run on, the app's clock too: nothing more is asked.
    for (int i = 0; i < 20; ++i) {
      h.advance(5);
      while (foundation::RunLoop::main().runOnce()) {
      }
    }
    EXPECT_FALSE(screen->isLookingUp());
    EXPECT_EQ(lookups().size(), bound);
  }
}

// Each article lookup reloads the list, which measures its rows again from
// the first down: a row's text is laid out once however often it is
// measured, so the chain of lookups, which runs while nobody touches the
// app, lays no text out again, even for comments of 100,000 right-to-left
// overrides (each reload held the main loop hundreds of milliseconds).
TEST_F(MyComments, TheLookupsReloadingTheListLayNoTextOutAgain) {
  sim.script(kTextsPath, *portalsim::failureAnswer({.kind = "rtltext"}));
  sim.script(kLookupPattern, *portalsim::failureAnswer({.kind = "delay"}));
  open();
  // The page of comments is megabytes: wait for it, not for a span of time.
  ASSERT_TRUE(h.runUntilDoneOrIdle([&] { return screen->isLookingUp(); }));
  ASSERT_EQ(screen->messageData().size(), MessageViewController::kPageSize);
  // Rows above what shows are measured at each reload too.
  auto& table = *screen->tableView();
  table.setContentOffset({0, table.rectForRowAtIndexPath({0, 8}).minY()});
  table.layoutIfNeeded();
  const std::size_t laidOut = graphics::textLayoutsMade();
  sim.clearScripts();
  ASSERT_TRUE(settle());
  EXPECT_EQ(lookups().size(), MessageViewController::kPageSize);
  EXPECT_EQ(graphics::textLayoutsMade() - laidOut, 0u);
}

TEST_F(MyComments, TheArticleLineOpensTheTipTheGalleryOrTheArticle) {
  open();
  ASSERT_TRUE(settle());
  struct Case {
    std::string title, id, url;
    const char* expected;  // the pushed screen, or nullptr
  };
  // Article ids of the sample news: 880156 a gallery, 880100 an article.
  for (const Case& c : std::vector<Case>{{"某报料", "91001", "http://x/web/baoliao/91001.html", "tip"},
                                         {"图集", "880156", "http://x/web/news/610009.html", "gallery"},
                                         {"文章", "880100", "http://x/web/news/610001.html", "article"},
                                         {"", "", "", nullptr}}) {
    SCOPED_TRACE(c.title);
    const auto& comment = screen->commentArr()[0];
    comment->articleTitle = c.title;
    comment->articleId = c.id;
    comment->articleUrl = c.url;
    sim.clearRequests();
    tapArticleLine(0);
    // The tip's own answer replaces the record the comment gave it: its
    // title as pushed is the comment's.
    std::string pushedTitle;
    if (c.expected) {
      h.runUntil([&] { return nav->viewControllers().size() > 2; });
      if (auto tip = std::dynamic_pointer_cast<DisCloseDetailViewController>(nav->topViewController()))
        pushedTitle = tip->data()->title;
    } else {
      ASSERT_TRUE(h.runUntilRoadIdle());
    }
    h.advance(ui::NavigationController::kTransitionDuration);
    const auto top = nav->topViewController();
    if (!c.expected) {
      EXPECT_EQ(top, screen);
      for (const auto& r : sim.requestsTo(kNewsPath)) {
        for (const auto& field : r.queryFields) EXPECT_NE(field.first, "articleid");
      }
      continue;
    }
    const std::string kind = c.expected;
    if (kind == "tip") {
      auto tip = std::dynamic_pointer_cast<DisCloseDetailViewController>(top);
      ASSERT_NE(tip, nullptr);
      EXPECT_EQ(tip->source(), TipSource::MyComments);
      EXPECT_EQ(tip->data()->m_id, "91001");
      EXPECT_EQ(pushedTitle, "某报料");
      EXPECT_TRUE(sim.requestsTo(kNewsPath).empty());
    } else {
      EXPECT_EQ(opened(c.id), 1u);
      if (kind == "gallery") EXPECT_NE(std::dynamic_pointer_cast<LanternViewController>(top), nullptr);
      if (kind == "article") EXPECT_NE(std::dynamic_pointer_cast<NewsDetailViewController>(top), nullptr);
    }
    nav->popViewControllerAnimated(false);
    h.advance(1);
  }
}

TEST_F(MyComments, TwoQuickTapsOnAnArticleLinePushOneScreen) {
  open();
  ASSERT_TRUE(settle());
  sim.script(kNewsPath, {.delay = 200ms, .ownAnswer = true});
  const auto& comment = screen->commentArr()[0];
  comment->articleId = "880100";
  comment->articleUrl = "http://x/web/news/610001.html";
  sim.clearRequests();
  tapArticleLine(0);
  tapArticleLine(0);
  ASSERT_TRUE(h.runUntil([&] { return nav->viewControllers().size() > 2; }));
  ASSERT_TRUE(h.runUntilRoadIdle());
  h.advance(ui::NavigationController::kTransitionDuration);
  EXPECT_EQ(nav->viewControllers().size(), 3u);
  EXPECT_EQ(opened("880100"), 1u);
}

}  // namespace

namespace {

// A reused row keeps nothing of the comment it showed before.
TEST(MyCommentRows, AReusedRowResetsEveryPart) {
  harness::Reader reader;
  ASSERT_TRUE(reader.started());
  auto first = std::make_shared<SrvCommentData>();
  first->commentContent = "第一条评论";
  first->commentTime = "12-13 01:22";
  first->userAddress = "1小时前";
  first->articleTitle = "岚州地铁2号线东延段今日开通";
  first->userInformation = std::make_shared<SrvUserInformationData>();
  first->userInformation->nickName = "岚汐读者";
  first->userInformation->headUrl = reader.url("media/avatar_1.png");
  auto second = std::make_shared<SrvCommentData>();

  MessageTableViewCell cell;
  cell.refreshView(first);
  EXPECT_EQ(cell.userNameLab->text(), "岚汐读者");
  EXPECT_EQ(cell.articleLab->text(), " [原文]岚州地铁2号线东延段今日开通");
  cell.refreshView(second);
  for (const auto& label : {cell.userNameLab, cell.userAddressLab, cell.timeLab, cell.contentLab, cell.articleLab}) {
    EXPECT_EQ(label->text(), "");
  }
  EXPECT_FALSE(ui::ImageLoader::shared().isLoading(*cell.iconImgView));
  EXPECT_EQ(cell.data, second);
}

}  // namespace
