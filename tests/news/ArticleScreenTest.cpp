/*
 * Drives the article screen against the simulated portal: the fixture opens a list record, and sim
 * scripts and records the detail requests. Most tests wait with shown() for the built page to
 * finish loading under about:blank, then check the screen's record, views, requests or navigation
 * stack. A script set with sim.script serves every later open until it is replaced. The font size
 * is read from UserDataCache and favourites from the SQL store, so both are set before opening.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "api/MemFacade.h"
#include "news/ArticleHtml.h"
#include "news/NewsDetailViewController.h"
#include "news/NewsScreens.h"
#include "platform/foundation/Json.h"
#include "platform/html/BoundedHtml.h"
#include "platform/ui/Button.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ScrollView.h"
#include "platform/web/WebView.h"
#include "portal-sim/SimControl.h"
#include "shell/AdHtml5ViewController.h"
#include "store/MtSqlInterFace.h"
#include "store/UserDataCache.h"
#include "reading/CommentListView.h"
#include "reading/CommentListViewController.h"

using namespace std::chrono_literals;
using namespace newsscreens;
using foundation::Json;

namespace {

class ArticleScreenTest : public NewsScreenFixture<NewsDetailViewController> {
 protected:
  // Until the page is built and the web view has its page, or all is idle
  // without it: a hostile page takes seconds to read on a busy machine.
  bool shown() {
    // The built article is loaded at about:blank rather than at a portal address, so that URL
    // together with a finished load marks the page as shown.
    return h.runUntilDoneOrIdle([&] {
      const auto& page = screen->mainWebView();
      return page && !page->isLoading() && page->url() == "about:blank";
    });
  }
  void openShown(const std::string& id) {
    open(listRecord(id));
    ASSERT_TRUE(shown());
  }
  // Counts the given view and every descendant, so matches anywhere under the screen's view add
  // up.
  int count(const std::function<bool(const ui::View&)>& match, const ui::View& from) const {
    int n = match(from) ? 1 : 0;
    for (const auto& child : from.subviews()) n += count(match, *child);
    return n;
  }
  std::shared_ptr<ui::ViewController> top() const { return nav->topViewController(); }
};

TEST_F(ArticleScreenTest, OpeningMarksTheItemReadAsksByIdAndShowsAFavouriteOfTheStore) {
  // The favourite goes into the store alone, leaving the in-memory list empty, so the filled star
  // and the single entry after opening show the screen loads favourites from the store. The 300 ms
  // delay holds the answer back while the overlay and the list record's fields are checked.
  auto kept = listRecord(kPictures);
  ASSERT_TRUE(MtSqlInterFace::shareInstance().addFavoriteToNewsData(kept));
  ASSERT_TRUE(MemFacade::shareInstance().favoritedNewsArr.empty());
  sim.script(kNewsDetail, {.body = "", .delay = 300ms, .ownAnswer = true});
  auto record = listRecord(kPictures);
  open(record);

  EXPECT_TRUE(ui::ProgressOverlay::overlayOf(*screen->view()));
  EXPECT_EQ(screen->favoriteButton()->imageForState(ui::ControlState::Normal).name(), "favorited");
  EXPECT_EQ(MemFacade::shareInstance().favoritedNewsArr.size(), 1u);
  EXPECT_TRUE(MemFacade::shareInstance().isReaded(*record));
  EXPECT_EQ(screen->shareImgUrl(), record->imgUrl);
  EXPECT_EQ(screen->summary(), record->content);

  ASSERT_TRUE(shown());
  EXPECT_FALSE(ui::ProgressOverlay::overlayOf(*screen->view()));
  const auto asked = sim.requestsTo(kNewsDetail);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].queryField("id"), kPictures);
  EXPECT_EQ(screen->oldListData(), record);
  EXPECT_EQ(screen->data()->imgUrl, record->imgUrl);  // the share picture, kept by a favourite
  EXPECT_EQ(screen->targetId(), "2741101");
  EXPECT_EQ(screen->commentBtn()->currentTitle(), "22评");
}

TEST_F(ArticleScreenTest, TwoFailuresEachShowOneRetryAndSuccessBuildsThePageOnce) {
  // Each 500 must leave exactly one retry button and no web view, however many failures came
  // before; after the third request succeeds, one web view and one comment list show nothing from
  // the failed attempts lingers.
  sim.script(kNewsDetail, {.status = 500, .body = "busy", .times = 2});
  open(listRecord(kPictures));
  for (std::size_t failure = 1; failure <= 2; ++failure) {
    ASSERT_TRUE(h.runUntil([&] { return h.findText("重新加载") != nullptr; }));
    EXPECT_EQ(sim.requestsTo(kNewsDetail).size(), failure);
    EXPECT_EQ(count([](const ui::View& v) { return dynamic_cast<const ui::Button*>(&v) &&
                                                   static_cast<const ui::Button&>(v).currentTitle() == "重新加载"; },
                    *screen->view()),
              1);
    EXPECT_FALSE(screen->mainWebView());
    ASSERT_TRUE(h.tapText("重新加载"));
  }
  ASSERT_TRUE(shown());
  EXPECT_EQ(sim.requestsTo(kNewsDetail).size(), 3u);
  EXPECT_EQ(count([](const ui::View& v) { return dynamic_cast<const web::WebView*>(&v) != nullptr; }, *screen->view()), 1);
  EXPECT_EQ(count([](const ui::View& v) { return dynamic_cast<const CommentListView*>(&v) != nullptr; }, *screen->view()),
            1);
}

TEST_F(ArticleScreenTest, ThePortalsTextsReachThePageEscapedAndSanitisedAndTheRecordKeepsThem) {
  openShown(kHostile);
  const auto& data = screen->data();
  // The page is rebuilt from the record with articleHtml, so the fragments below are looked for in
  // the escaped and sanitised output rather than in the record.
  const std::string page = articleHtml({data->title, data->source, data->create_time, data->content, data->html, 0}, 20, 375);
  EXPECT_EQ(screen->mainWebView()->title(), "Document");
  EXPECT_NE(page.find("标题&lt;b&gt;加粗&lt;/b&gt;&amp;符号"), std::string::npos);
  for (const char* gone : {"<script", "<iframe", "<object", "<embed", "<frame", "onclick", "onerror", "onload", "框内文字",
                           "alert(1)", "alert(2)", "alert(5)", "alert(6)"}) {
    EXPECT_EQ(page.find(gone), std::string::npos) << gone;
  }
  // The screen cleaned a copy: the record keeps what the answer gave.
  openShown(kPictures);
  // &nbsp;, the ideographic space and text-indent:2em; are what cleanArticleContent takes out, so
  // finding them shows the record was left uncleaned.
  EXPECT_NE(screen->data()->content.find("&nbsp;"), std::string::npos);
  EXPECT_NE(screen->data()->content.find("\u3000"), std::string::npos);
  EXPECT_NE(screen->data()->content.find("text-indent:2em;"), std::string::npos);
}

TEST_F(ArticleScreenTest, HostileHtmlBuildsABoundedPageThatKeepsWhatFollowsTheDeepPart) {
  // errorhtml and deephtml are failure answers of the simulated portal, and each must still give a
  // page with height. The link checked after the loop is on the deephtml page, the last one shown,
  // and shows that what follows the deep part survived.
  for (const char* kind : {"errorhtml", "deephtml"}) {
    SCOPED_TRACE(kind);
    sim.script(kNewsDetail, *portalsim::failureAnswer({.kind = kind}));
    openShown(kPictures);
    EXPECT_GT(screen->mainWebView()->scrollView()->contentSize().height, 0);
  }
  EXPECT_TRUE(screen->mainWebView()->followLink("深处之后"));
}

// Tables nested deep lay out what they hold several times over a level:
// 18 held the main loop half a minute, 1,000 for ever. The page read holds
// two at most, and shows what follows them.
TEST_F(ArticleScreenTest, DeeplyNestedTablesShowAsTwoAtMostWithWhatFollowsThem) {
  std::string nested;
  for (int i = 0; i < 18; ++i) nested += "<table><tr><td>";
  nested += "表格深处";
  for (int i = 0; i < 18; ++i) nested += "</td></tr></table>";
  nested += "<p><a href=\"after.html\">嵌套表格之后</a></p>";
  const Json article{{"id", kPictures}, {"title", "表格"},      {"source", "岚州日报"},     {"pubtime", "2025-04-01 08:00:00"},
                     {"content", nested}, {"html", ""}, {"targetid", "2741101"}, {"targetid_num", "3"}};
  const std::vector<portalsim::ScriptedAnswer> answers = {
      {.body = Json{{"sys_param", {{"ret_code", 0}}}, {"data", article}}.dump()},
      *portalsim::failureAnswer({.kind = "tablenest"})};
  for (const auto& answer : answers) {
    sim.script(kNewsDetail, answer);
    openShown(kPictures);
    const auto& data = screen->data();
    const std::string read =
        web::boundedHtml(articleHtml({data->title, data->source, data->create_time, data->content, data->html, 0}, 20, 375));
    // Each "table>" ends either "<table>" or "</table>"; a slash before it closes a level and
    // anything else opens one, so the peak of the running count is the deepest nesting that
    // bounding left.
    int open = 0, deepest = 0;
    for (std::size_t at = read.find("table>"); at != std::string::npos; at = read.find("table>", at + 1)) {
      open += read[at - 1] == '/' ? -1 : 1;
      deepest = std::max(deepest, open);
    }
    EXPECT_EQ(deepest, web::HtmlBounds::kMaxMeasuredDepth);
    EXPECT_NE(read.find("表格深处"), std::string::npos);
    EXPECT_TRUE(screen->mainWebView()->followLink("嵌套表格之后"));
  }
}

// The page is cleaned and read off the main loop; a reader who leaves
// meanwhile lets the screen go at once, and the page made for it is dropped.
TEST_F(ArticleScreenTest, LeavingWhileAHostilePageIsReadLetsTheScreenGo) {
  sim.script(kNewsDetail, *portalsim::failureAnswer({.kind = "deephtml"}));
  open(listRecord(kPictures));
  // Waiting for the web view to be loading places the pop while the page is still being read. Once
  // the test drops its own reference, advance(0) runs what was queued, and both weak pointers must
  // have expired, so no pending work holds the screen or its page.
  ASSERT_TRUE(h.runUntil([&] { return screen->mainWebView() && screen->mainWebView()->isLoading(); }));
  std::weak_ptr<NewsDetailViewController> left = screen;
  std::weak_ptr<web::WebView> page = screen->mainWebView();
  nav->popViewControllerAnimated(false);
  screen.reset();
  h.advance(0);
  EXPECT_TRUE(left.expired());
  EXPECT_TRUE(page.expired());

  // The same page for a screen opened later is read after the dropped one.
  openShown(kPictures);
  EXPECT_TRUE(screen->mainWebView()->followLink("深处之后"));
}

TEST_F(ArticleScreenTest, TheStoredFontSizeSetsTheParagraphs) {
  // One long paragraph without pictures, so only the text sets the height.
  std::string text;
  for (int i = 0; i < 40; ++i) text += "岚州滨江步道全线贯通，串起沿江九个公园。";
  const Json article{{"id", kPictures}, {"title", "字号"}, {"source", "岚州日报"}, {"pubtime", "2025-04-01 08:00:00"},
                     {"content", "<p>" + text + "</p>"}, {"html", ""}, {"targetid", "2741101"}, {"targetid_num", "3"}};
  sim.script(kNewsDetail, {.body = Json{{"sys_param", {{"ret_code", 0}}}, {"data", article}}.dump()});
  struct Row {
    std::optional<std::string> stored;
    int size;
  };
  std::map<int, double> heights;
  // An empty string and "abc" fall back to 20, so size 20 is measured three times and must give
  // one height every time; 26 against 20 is 1.3 times the size, and the check asks for more than
  // 1.2 times the height.
  for (const Row& row : {Row{"", 20}, Row{"20", 20}, Row{"26", 26}, Row{"abc", 20}}) {
    SCOPED_TRACE(row.stored.value_or("(none)"));
    UserDataCache::sharedInstance().setDiscloseFontSizeStr(row.stored);
    openShown(kPictures);
    const double height = screen->mainWebView()->scrollView()->contentSize().height;
    if (heights.count(row.size)) {
      EXPECT_EQ(height, heights[row.size]);
    }
    heights[row.size] = height;
  }
  EXPECT_GT(heights[26], heights[20] * 1.2);
}

TEST_F(ArticleScreenTest, OnlyThePageItselfLoadsInPlaceAndLinksOpenTheInAppPageOverHttp) {
  openShown(kHostile);
  // The banner link is the prefix followed by the simulator's own base URL, so its in-app page
  // must open at that address; rows without an address must leave the article on top.
  const std::string banner = "discloseappqazwsxedc" + sim.baseUrl() + "web/ad.html";
  struct Row {
    std::string link;
    std::optional<std::string> opened;
  };
  for (const Row& row : {Row{banner, sim.baseUrl() + "web/ad.html"}, Row{"横幅脚本", std::nullopt},
                         Row{"普通链接", "https://127.0.0.1:1/plain.html"}, Row{"拨打电话", std::nullopt},
                         Row{"本地文件", std::nullopt}, Row{"脚本链接", std::nullopt}}) {
    SCOPED_TRACE(row.link);
    ASSERT_TRUE(screen->mainWebView()->followLink(row.link));
    // Advancing by the transition duration lets any push finish before the top of the stack is
    // read.
    h.advance(ui::NavigationController::kTransitionDuration);
    if (row.opened) {
      auto page = std::dynamic_pointer_cast<AdHtml5ViewController>(top());
      ASSERT_TRUE(page);
      EXPECT_EQ(page->url(), *row.opened);
      nav->popViewControllerAnimated(false);
    } else {
      EXPECT_EQ(top(), screen);
    }
    // The article stays as it was.
    EXPECT_EQ(screen->mainWebView()->url(), "about:blank");
    EXPECT_EQ(screen->mainWebView()->title(), "Document");
  }
}

TEST_F(ArticleScreenTest, AMemoryWarningKeepsThePageBeingRead) {
  openShown(kPictures);
  // The warning must not unload the screen on show: the pager stays in its view, and both pages,
  // the web view and the comment list, stay in the pager.
  nav->sendMemoryWarning();
  h.advance(1);
  EXPECT_EQ(pager()->superview(), screen->view().get());
  EXPECT_EQ(screen->mainWebView()->superview(), pager().get());
  EXPECT_EQ(screen->commentListViewController()->view()->superview(), pager().get());
}

TEST_F(ArticleScreenTest, TheCommentPageCarriesTitleAndSourceWithoutNullsWhereTheyAreMissing) {
  struct Row {
    const char* id;
    std::string title;
    std::string source;
  };
  for (const Row& row : {Row{kPictures, "岚州滨江步道全线贯通 串起沿江九个公园", "岚州日报  04-01 08:00"},
                         Row{kNoSource, "无来源无时间的简讯", "  "}}) {
    SCOPED_TRACE(row.id);
    openShown(row.id);
    const auto& list = screen->commentListViewController();
    // The comment list is the pager's second page, one 375-wide screen to the right, which makes
    // the pager's content 750 wide at the same height.
    EXPECT_EQ(list->view()->frame(), (graphics::Rect{375, 0, 375, 667 - 109}));
    EXPECT_EQ(list->targetId(), screen->targetId());
    EXPECT_EQ(list->commentListView()->titleLab(), row.title);
    // The source line is the source, two spaces, then month, day and time; with source and time
    // both missing it is the two spaces alone, with no null text.
    EXPECT_EQ(list->commentListView()->source(), row.source);
    EXPECT_EQ(pager()->contentSize(), (graphics::Size{750, 667 - 109}));
  }
}

}  // namespace
