/*
 * Tests the tip detail screen itself: how each opener pushes it and which request each one sends,
 * the favourite button, reloading after a failed fetch, splitting the text into paragraphs, the
 * font-size preference, the header layout, the analytics timed event and the comment page beside
 * the tip. Most cases script one detail answer built from default fields and open it through
 * openAnswer. Others open sample tips the simulator serves through the fixture's open, and read
 * views through fixture helpers such as paragraphs and reporterLabel.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "api/MemFacade.h"
#include "model/SrvDisCloseData.h"
#include "platform/foundation/Json.h"
#include "platform/graphics/Text.h"
#include "platform/kits/Analytics.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TableView.h"
#include "store/MtSqlInterFace.h"
#include "store/UserDataCache.h"
#include "reading/CommentListView.h"
#include "reading/CommentListViewController.h"
#include "tips/BarButtons.h"
#include "tips/TipDetail.h"
#include "widgets/ScreenSize.h"

using foundation::Json;
using namespace std::chrono_literals;

namespace {

using namespace tipdetail;

// A detail answer of the portal for a tip of the given fields.
std::string detailBody(const Json& fields) {
  // The defaults include status "2", so a tip here is accepted unless a case overrides it, and
  // "targetid_num" is "0".
  Json data{{"report_id", "95001"},
            {"title", "报料标题"},
            {"content", "正文"},
            {"create_time", "2026-12-01 08:30"},
            {"informant_name", "读者"},
            {"targetid_num", "0"},
            {"targetid", "2795001"},
            {"status", "2"},
            {"flag", "0"},
            {"vote", "0"},
            {"image", Json::array()},
            {"audio", Json::array()},
            {"video", Json::array()}};
  // A case's fields replace or add to these defaults key by key.
  for (const auto& [key, value] : fields.items()) data[key] = value;
  return Json{{"sys_param", {{"ret_code", 0}}}, {"data", data}}.dump();
}

using harness::once;

// Returns the attributed texts of the paragraph labels in the order the fixture lists them.
std::vector<std::string> paragraphTexts(DisCloseDetailViewController& screen) {
  std::vector<std::string> texts;
  for (const auto& label : paragraphsOn(screen)) texts.push_back(label->attributedText()->text);
  return texts;
}

class TipDetailTest : public TipDetailFixture {
 protected:
  // The tip of the answer, opened by id.
  std::shared_ptr<DisCloseDetailViewController> openAnswer(const Json& fields) {
    sim.script(kPublishedPath, once(detailBody(fields)));
    push(idOnly("95001"));
    // ASSERT_* cannot be used in a function that returns a value, so a page that is not built is
    // recorded with EXPECT and the screen is returned anyway.
    EXPECT_TRUE(built());
    return detail;
  }
};

// A row is the opener, the record it hands over, the "mine" and "search" flags, the path and query
// fields expected, the summary and share picture the screen keeps, and whether a favourite button
// shows. A list tip of type "2" shares the first of its pictures, while type "1" shares its
// thumbnail. Openers holding only an id keep an empty summary and share picture. The search opener
// puts the id in the path, and "my tips" adds the account and shows no favourite button.
TEST_F(TipDetailTest, OpensByKindMarkingTheTipReadBeforeItsDetailComes) {
  reader.loggedIn();
  auto full = std::make_shared<SrvDisCloseData>();
  full->m_id = kParagraphsTip;
  full->title = "列表里的标题";
  full->content = "列表里的正文";
  full->disCloseType = "2";
  full->imgsArr = {"http://pictures.example/first.jpg"};
  full->imgUrl = "http://pictures.example/thumb.jpg";
  // A copy, so changing its type leaves the record of the first row as it was.
  auto withThumb = std::make_shared<SrvDisCloseData>(*full);
  withThumb->disCloseType = "1";
  const struct Row {
    const char* opener;
    std::shared_ptr<SrvDisCloseData> tip;
    bool mine, search;
    std::string path;
    std::vector<std::pair<std::string, std::string>> query;
    std::string summary, shareImgUrl;
    bool favouriteButton;
  } rows[] = {
      {"tips list",
       full,
       false,
       false,
       kPublishedPath,
       {{"id", kParagraphsTip}, {"accounttype", "2"}},
       "列表里的正文",
       "http://pictures.example/first.jpg",
       true},
      {"a tip with a thumbnail",
       withThumb,
       false,
       false,
       kPublishedPath,
       {{"id", kParagraphsTip}},
       "列表里的正文",
       "http://pictures.example/thumb.jpg",
       true},
      {"push", idOnly(kFourPicturesTip), false, false, kPublishedPath, {{"id", kFourPicturesTip}}, "", "", true},
      {"search",
       idOnly(kThreePicturesTip),
       false,
       true,
       std::string("/api/search/GetReportForMobile/cateid/1/id/") + kThreePicturesTip,
       {},
       "",
       "",
       true},
      {"my tips",
       idOnly("91101"),
       true,
       false,
       kMinePath,
       {{"id", "91101"}, {"accounttype", "2"}, {"accountid", "o0012345678"}},
       "",
       "",
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.opener);
    sim.clearRequests();
    const std::string handedTitle = row.tip->title;
    // The simulator gives its own answer, held 300 ms, so the checks below can see the screen
    // before the detail arrives.
    sim.script(row.path, {.delay = 300ms, .ownAnswer = true, .times = 1});
    push(row.tip, row.mine, row.search);
    // The tip is marked read as it is pushed, before any answer.
    EXPECT_TRUE(MemFacade::shareInstance().isReaded(*row.tip));
    // No tip page exists until the detail comes.
    EXPECT_FALSE(tipPage());
    ASSERT_TRUE(built());
    const auto asked = sim.requestsTo(row.path);
    ASSERT_EQ(asked.size(), 1u);
    for (const auto& [name, value] : row.query) EXPECT_EQ(asked[0].queryField(name), value) << name;
    EXPECT_EQ(detail->summary(), row.summary);
    EXPECT_EQ(detail->shareImgUrl(), row.shareImgUrl);
    // The page shows the detail; the record of the opener stays as it was.
    EXPECT_NE(detail->data(), row.tip);
    EXPECT_EQ(row.tip->title, handedTitle);
    EXPECT_FALSE(detail->data()->title.empty());
    EXPECT_TRUE(h.findText(detail->data()->title));
    EXPECT_EQ(bool(detail->navigationItem()->rightBarButtonItem()), row.favouriteButton);
    if (row.favouriteButton) {
      // The favourite saved here keeps the picture chosen at opening: the
      // thumbnail the reader sees in their favourites.
      ASSERT_TRUE(h.tap(favouriteButton(*detail)));
      const auto stored = MtSqlInterFace::shareInstance().getFavoriteData();
      ASSERT_TRUE(stored && stored->size() == 1u);
      EXPECT_EQ(stored->front()->imgUrl, row.shareImgUrl);
      // The second tap removes the favourite again, so the next row starts from an empty store and
      // its single-favourite check holds.
      ASSERT_TRUE(h.tap(favouriteButton(*detail)));
    }
    EXPECT_EQ(titleButton(*detail)->currentTitle(), "岚汐报事");
  }
}

// The id holds a space, an "&" and "id=": it must travel as one escaped query value. The raw query
// must never contain "id=91101", which would read as a second id, and the unknown tip ends in the
// reload button.
TEST_F(TipDetailTest, AnOwnTipsIdTravelsEscapedAndAMissingOneOffersAReload) {
  reader.loggedIn();
  push(idOnly("91 1&id=91101"), true);
  ASSERT_TRUE(h.runUntil([&] { return reloadButton() != nullptr; }));
  const auto asked = sim.requestsTo(kMinePath);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].queryField("id"), "91 1&id=91101");
  EXPECT_EQ(asked[0].query.find("id=91101"), std::string::npos);
}

TEST_F(TipDetailTest, TheFavouriteButtonShowsWhetherTheIdIsAFavourite) {
  auto stored = idOnly(kFourPicturesTip);
  stored->title = "收藏的报料";
  ASSERT_TRUE(MtSqlInterFace::shareInstance().addFavoriteData(stored));
  // One id is stored as a favourite beforehand and the other is not; the button image tells which.
  for (const auto& [id, image] : {std::pair{kFourPicturesTip, "favorited"}, std::pair{kBareTip, "favorite"}}) {
    // The array is emptied before each push; each push leaves exactly one entry in it, the one
    // stored favourite.
    MemFacade::shareInstance().favoritedArr.clear();
    push(idOnly(id));
    EXPECT_EQ(detail->isFavorited(), std::string(image) == "favorited");
    EXPECT_EQ(favouriteButton(*detail)->imageForState(ui::ControlState::Normal).name(), image);
    EXPECT_EQ(MemFacade::shareInstance().favoritedArr.size(), 1u);
  }
}

// A server error, a refused answer and data that is no tip all end on the reload button, with no
// pager and no comment view.
TEST_F(TipDetailTest, AFailedDetailOffersAReloadThatBuildsThePageOnce) {
  const struct {
    const char* failure;
    portalsim::ScriptedAnswer answer;
  } rows[] = {
      {"server error", once("", 500)},
      {"refused", once(Json{{"sys_param", {{"ret_code", 2}, {"ret_msg", "报料不存在"}}}}.dump())},
      {"no tip in data", once(Json{{"sys_param", {{"ret_code", 0}}}, {"data", Json::array({1})}}.dump())},
  };
  const double W = screenWidth(), H = screenHeight();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.failure);
    sim.clearRequests();
    sim.script(kPublishedPath, row.answer);
    push(idOnly(kParagraphsTip));
    ASSERT_TRUE(h.runUntil([&] { return reloadButton() != nullptr; }));
    EXPECT_FALSE(pager());
    EXPECT_FALSE(detail->commentView());
    const auto reload = reloadButton();
    // The button is 100 by 30 and centred: on a 320 by 568 screen it sits at 110, 214, as (568 -
    // 20) / 2 - 60 gives 214.
    EXPECT_EQ(reload->frame(), (graphics::Rect{W / 2 - 50, (H - 20) / 2 - 60, 100, 30}));
    EXPECT_EQ(reload->currentTitle(), "重新加载");
    ASSERT_TRUE(h.tapText("重新加载"));
    EXPECT_FALSE(h.findText("重新加载"));
    ASSERT_TRUE(built());
    // Two requests: the failed one and the reload.
    EXPECT_EQ(sim.requestsTo(kPublishedPath).size(), 2u);
    std::size_t pagers = 0;
    // The pager is counted among the screen's subviews so that a reload building a second one is
    // caught.
    for (const auto& view : detail->view()->subviews()) pagers += view == pager();
    EXPECT_EQ(pagers, 1u);
    EXPECT_EQ(titleLabel()->superview(), tipPage().get());
  }
}

// Only a CRLF pair starts a new paragraph, and a run of them counts as one. A single "\n", even
// two of them, stays inside a paragraph. Spaces and tabs at the ends are trimmed, "&nbsp;" is
// removed without leaving a space, and blank or empty text gives no paragraph.
TEST_F(TipDetailTest, TheTextFallsIntoParagraphs) {
  const struct {
    const char* text;
    std::vector<std::string> paragraphs;
  } rows[] = {
      {"第一段\r\n\r\n第二段", {"第一段", "第二段"}},
      {"第一行\n第二行", {"第一行\n第二行"}},
      {"\r\n\r\n \t \r\n\t", {}},
      {"\n\n", {"\n\n"}},
      {"甲\r\n\r\n\r\n\r\n乙", {"甲", "乙"}},
      {"  \t甲&nbsp;乙  \r\n丙\r\n\r\n\r\n丁", {"甲乙", "丙", "丁"}},
      {"qwertyuiop 也是字", {"qwertyuiop 也是字"}},
      {"", {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    openAnswer({{"content", row.text}});
    EXPECT_EQ(paragraphTexts(*detail), row.paragraphs);
    // The record keeps the content as answered whatever the labels show.
    EXPECT_EQ(detail->data()->content, row.text);
  }
}

// A reader's tip is one paragraph (the return key closes the keyboard);
// thousands of characters of it, Latin words among the Chinese, read to
// the last words.
TEST_F(TipDetailTest, AOneParagraphTipOfLongMixedProseReadsToItsLastWords) {
  // About 4000 characters: the Chinese characters take three UTF-8 bytes each, hence the byte
  // bound of 4000 * 3.
  std::string text;
  while (text.size() < 4000 * 3) text += "今天小区的WiFi又断了，物业说要等5G基站修好，APP也打不开，";
  text += "最后几个字";
  openAnswer({{"content", text}});
  ASSERT_EQ(paragraphs().size(), 1u);
  const auto label = paragraphs().front();
  const graphics::AttributedText shown = label->displayedText();
  EXPECT_EQ(shown.text, text);
  // The shaped length equals the whole text's byte size, so nothing is cut.
  EXPECT_EQ(graphics::shapedLength(shown, label->bounds().size, label->textOptions()), text.size());
  // The label is at least as tall as the text measured at its width with no height limit.
  EXPECT_GE(label->bounds().height(), graphics::measureText(shown, {label->bounds().width(), graphics::kUnlimited}).height);
}

// A tip of paragraphs longer than the page's box shows where it is cut:
// its last line ends in an ellipsis, whichever paragraph it falls in.
TEST_F(TipDetailTest, ATipLongerThanItsBoxEndsInAnEllipsis) {
  // Lines joined by single "\n", so the whole text stays one paragraph of about 10000 characters.
  std::string text;
  for (int i = 0; text.size() < 10000 * 3; ++i)
    text += "城东片区雨后积水严重，多个小区门口的排水沟被落叶堵住，居民出行十分不便。第" + std::to_string(i) + "段\n";
  openAnswer({{"content", text}});
  ASSERT_EQ(paragraphs().size(), 1u);
  const auto label = paragraphs().front();
  const std::string shown =
      graphics::shownText(label->displayedText(), label->bounds().size, label->textOptions());
  // On failure the message shows at most the last 90 bytes of what is shown.
  ASSERT_TRUE(shown.ends_with(graphics::kCutTextEnd)) << shown.substr(shown.size() - std::min<std::size_t>(shown.size(), 90));
  const std::string before = shown.substr(0, shown.size() - graphics::kCutTextEnd.size());
  // The cut text must keep more than a third of the text and be its start.
  EXPECT_GT(before.size(), text.size() / 3);
  EXPECT_TRUE(text.starts_with(before));
}

// Only "26" and "22" among these preferences change the size; empty, non-numeric, zero, negative,
// suffixed or overflowing values give 20 points. Paragraphs get line spacing 8 at any size, and
// the follow-up label keeps 15 points.
TEST_F(TipDetailTest, TheFontSizePreferenceSetsTheParagraphsOnly) {
  const struct {
    const char* preference;
    double points;
  } rows[] = {{"", 20}, {"26", 26}, {"22", 22}, {"abc", 20}, {"0", 20}, {"-24", 20}, {"24pt", 20}, {"99999999999", 20}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.preference);
    UserDataCache::sharedInstance().setDiscloseFontSizeStr(row.preference);
    openAnswer({{"content", "一段\r\n\r\n两段"},
                {"follow", {{"1", {{"admin_name", "编辑"}, {"create_time", "今天"}, {"content", "跟进"}}}}}});
    ASSERT_EQ(paragraphs().size(), 2u);
    for (const auto& label : paragraphs()) {
      EXPECT_EQ(label->attributedText()->font.pointSize(), row.points);
      EXPECT_EQ(label->attributedText()->lineSpacing, 8);
    }
    auto followUp = h.findText("跟进");
    ASSERT_TRUE(followUp);
    EXPECT_EQ(std::static_pointer_cast<ui::Label>(followUp)->attributedText()->font.pointSize(), 15);
  }
}

// The paragraph sample holds CRLF pairs, "&nbsp;" and tabs in its raw content. The labels show
// none of the "&nbsp;", yet a stored favourite keeps the content byte for byte, and so do the
// follow-ups of the four-pictures sample.
TEST_F(TipDetailTest, AStoredFavouriteKeepsTheTextsAsAnswered) {
  open(kParagraphsTip);
  const std::string raw = detail->data()->content;
  EXPECT_NE(raw.find("\r\n\r\n"), std::string::npos);
  EXPECT_NE(raw.find("&nbsp;"), std::string::npos);
  EXPECT_NE(raw.find('\t'), std::string::npos);
  for (const auto& label : paragraphs()) {
    EXPECT_EQ(label->attributedText()->text.find("&nbsp;"), std::string::npos);
    EXPECT_EQ(label->attributedText()->text.find("qwertyuiop"), std::string::npos);
  }
  ASSERT_TRUE(MtSqlInterFace::shareInstance().addFavoriteData(detail->data()));
  const auto stored = MtSqlInterFace::shareInstance().getFavoriteData();
  ASSERT_TRUE(stored && stored->size() == 1);
  EXPECT_EQ(stored->front()->content, raw);

  open(kFourPicturesTip);
  ASSERT_EQ(detail->data()->followArr.size(), 3u);
  for (const auto& followUp : detail->data()->followArr) EXPECT_NE(followUp->content.find("&nbsp;"), std::string::npos);
}

// A count of "0" or "" leaves the count off the reporter line; "7" appends "  7评". The title
// starts at 10, 24 and is W - 20 wide. The reporter line sits 19 below it and is 15 high, with a
// half-point rule 18 below that.
TEST_F(TipDetailTest, TheHeaderNamesReporterTimeAndCount) {
  const double W = screenWidth();
  const struct {
    const char* count;
    const char* line;
  } rows[] = {{"0", "读者  2026-12-01 08:30"}, {"", "读者  2026-12-01 08:30"}, {"7", "读者  2026-12-01 08:30  7评"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.count);
    openAnswer({{"targetid_num", row.count}, {"title", "标题"}});
    EXPECT_EQ(reporterLabel()->text(), row.line);
    const auto title = titleLabel()->frame();
    EXPECT_EQ(title.origin, (graphics::Point{10, 24}));
    EXPECT_EQ(title.width(), W - 20);
    EXPECT_EQ(reporterLabel()->frame(), (graphics::Rect{10, title.maxY() + 19, W - 20, 15}));
    EXPECT_EQ(rule()->frame(),
              (graphics::Rect{10, reporterLabel()->frame().maxY() + 18, W - 20, 0.5}));
  }
}

TEST_F(TipDetailTest, TheTimedEventRunsWhileATitledTipShows) {
  // An app key is set so the events are reported, and the reports reach the simulator where they
  // are read below.
  kits::Analytics::startWithAppkey("test-key");
  // Turns each analytics report of this screen's event into its kind and the title it carries, in
  // the order sent.
  const auto events = [&] {
    std::vector<std::string> seen;
    for (const auto& r : sim.requestsTo("/services/analytics/report")) {
      if (r.field("event_id") == DisCloseDetailViewController::kAnalyticsEvent)
        seen.push_back(r.field("kind") + " " + Json::parse(r.field("properties")).value("discloseTitle", ""));
    }
    return seen;
  };
  auto titled = idOnly(kBareTip);
  titled->title = "列表标题";
  push(titled);
  ASSERT_TRUE(built());
  // Popping the screen ends the event begun with the title the list handed over.
  nav->popViewControllerAnimated(false);
  ASSERT_TRUE(h.runUntil([&] { return events().size() == 2; }));
  EXPECT_EQ(events(), (std::vector<std::string>{"begin 列表标题", "end 列表标题"}));

  // Without a title it begins once the detail brings one.
  sim.clearRequests();
  // Opened by id only: the event begins when the detail brings the title, and it still ends on
  // pop.
  open(kBareTip);
  ASSERT_TRUE(h.runUntil([&] { return events().size() == 1; }));
  nav->popViewControllerAnimated(false);
  ASSERT_TRUE(h.runUntil([&] { return events().size() == 2; }));
  EXPECT_EQ(events(), (std::vector<std::string>{"begin 汐湾小区路灯问题已经解决", "end 汐湾小区路灯问题已经解决"}));
}

// The comment list is the pager's second page: it starts at x = W and is as high as the pager, H -
// 109. The pager is two screens wide with paging on but scrolling off, so the reader cannot swipe
// between the pages. The list's source line always carries the count, "  0评" here, which the
// header of a zero count leaves off.
TEST_F(TipDetailTest, TheCommentPageListsTheTipsCommentsBesideTheTipPage) {
  const double W = screenWidth(), H = screenHeight();
  open(kBareTip);
  const auto& list = detail->commentListViewController();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->targetId(), "2745044");
  EXPECT_EQ(list->view()->frame(), (graphics::Rect{W, 0, W, H - 109}));
  EXPECT_EQ(list->view()->superview(), pager().get());
  EXPECT_EQ(tipPage()->superview(), pager().get());
  EXPECT_EQ(pager()->contentSize(), (graphics::Size{2 * W, H - 109}));
  EXPECT_TRUE(pager()->isPagingEnabled());
  EXPECT_FALSE(pager()->isScrollEnabled());
  EXPECT_EQ(list->commentListView()->titleLab(), "汐湾小区路灯问题已经解决");
  EXPECT_EQ(list->commentListView()->source(), reporterLabel()->text() + "  0评");
  EXPECT_FALSE(list->commentListView()->tableView()->scrollsToTop());
  EXPECT_TRUE(
      h.runUntil([&] { return !sim.requestsTo("/api/comment/GetCommentsList/targetid/2745044/of/json").empty(); }));
}

}  // namespace
