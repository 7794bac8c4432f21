/*
 * Tests the progress panel of the tip detail screen: the state line that names the review outcome,
 * the follow-up rows under it, and the advertising box that ends the page. Each case scripts one
 * detail answer on the simulated portal, pushes the screen by id through the fixture and reads
 * views off the panel found by its tag. The helpers build the answer from default fields
 * overridden per case, and pick the follow-up rows out of the panel's subviews. Ad cases script
 * the ad path on its own, then tap the picture and check the page pushed for it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "model/SrvDiscloseFollowData.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shell/AdHtml5ViewController.h"
#include "tips/DiscloseProgressTableViewCell.h"
#include "tips/TipDetail.h"
#include "widgets/ScreenSize.h"

using foundation::Json;

namespace {

using namespace tipdetail;

// Returns the JSON text of a successful detail answer. The defaults carry no status, flag or vote,
// so a case that leaves one out sends a tip without it; the comment count "7" is what the "7评"
// check below expects.
std::string detailBody(const Json& fields) {
  Json data{
      {"report_id", "95002"},     {"title", "进度"},       {"content", ""},         {"create_time", "2026-12-02 09:00"},
      {"informant_name", "读者"}, {"targetid_num", "7"},   {"targetid", "2795002"}, {"image", Json::array()},
      {"audio", Json::array()},   {"video", Json::array()}};
  // Each key of fields replaces or adds to a default. A null value is stored as null rather than
  // removing the key, so the nullptr rows of the state table send the key with a null value.
  for (const auto& [key, value] : fields.items()) data[key] = value;
  return Json{{"sys_param", {{"ret_code", 0}}}, {"data", data}}.dump();
}

using harness::once;

// A single follow-up keyed "9", so each case of the state table expects exactly one progress row.
Json oneFollowUp() { return {{"9", {{"admin_name", "编辑"}, {"create_time", "昨天"}, {"content", "已转交"}}}}; }

// Keeps the panel's subviews in order and skips any that is not a progress cell, so the row count
// is that of the follow-ups alone.
std::vector<std::shared_ptr<DiscloseProgressTableViewCell>> rowsOf(DisCloseDetailViewController& screen) {
  std::vector<std::shared_ptr<DiscloseProgressTableViewCell>> rows;
  const auto panel = tagged(DisCloseDetailViewController::kProgressPanelTag, screen.view().get());
  for (const auto& view : panel->subviews()) {
    if (auto row = std::dynamic_pointer_cast<DiscloseProgressTableViewCell>(view)) rows.push_back(row);
  }
  return rows;
}

class TipDetailProgressTest : public TipDetailFixture {
 protected:
  // Only the detail path is scripted, once, so each call of this helper is answered by its own
  // body.
  void openAnswer(const Json& fields) {
    sim.script(kPublishedPath, once(detailBody(fields)));
    push(idOnly("95002"));
    ASSERT_TRUE(built());
  }
  // The state line is taken as the first label inside the panel's first subview; "no label" turns
  // a missing label into a plain mismatch in the text check.
  std::string stateText() {
    for (const auto& view : progressPanel()->subviews().front()->subviews()) {
      if (auto label = std::dynamic_pointer_cast<ui::Label>(view)) return label->text();
    }
    return "no label";
  }
};

TEST_F(TipDetailProgressTest, TheStateNamesTheReviewAndOnlyAcceptedTipsTakeComments) {
  const double W = screenWidth(), H = screenHeight();
  // A row is the status, flag and vote as sent, the state named after the "报料进度－" prefix and the
  // icon of the one follow-up row. Read down the table: status "2" picks by flag, status "3" picks
  // by vote (vote "4" reads as solved under flag "1" or "2"), and an unknown or missing status
  // names nothing. The icon follows the flag alone: only flag "2" gives disclose_solved.
  const struct {
    Json status, flag, vote;
    const char* state;
    const char* icon;
  } rows[] = {
      {"1", "0", "0", "未审核", "disclose_unsolved"},
      {"2", "2", "0", "已解决", "disclose_solved"},
      {"2", "1", "0", "处理中", "disclose_unsolved"},
      {"2", "0", "0", "待处理", "disclose_unsolved"},
      {"2", nullptr, "0", "待处理", "disclose_unsolved"},
      {"3", "0", "1", "否决-重复报料", "disclose_unsolved"},
      {"3", "0", "2", "已送达相关部门", "disclose_unsolved"},
      {"3", "0", "3", "否决-报料不详", "disclose_unsolved"},
      {"3", "1", "4", "已解决", "disclose_unsolved"},
      {"3", "2", "4", "已解决", "disclose_solved"},
      {"3", "0", "5", "否决-外省报料", "disclose_unsolved"},
      {"3", "0", "7", "审核否决", "disclose_unsolved"},
      {"3", "0", "", "审核否决", "disclose_unsolved"},
      {"-1", "0", "0", "", "disclose_unsolved"},
      {"", "2", "1", "", "disclose_solved"},
      {nullptr, "0", "0", "", "disclose_unsolved"},
  };
  for (const auto& row : rows) {
    // The trace prints the three sent values, so a failing row can be found among rows with the
    // same expected state.
    SCOPED_TRACE(row.status.dump() + " " + row.flag.dump() + " " + row.vote.dump());
    openAnswer({{"status", row.status}, {"flag", row.flag}, {"vote", row.vote}, {"follow", oneFollowUp()}});
    EXPECT_EQ(stateText(), std::string("报料进度－") + row.state);
    const auto progress = rowsOf(*detail);
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0]->statusIconImgView->image().name(), row.icon);
    // Only status "2" counts as accepted. Only then does the screen have a comment view, and the
    // page and pager stop 109 points short of the screen instead of 64; on a 568-point screen that
    // is 459 against 504.
    const bool accepted = row.status == "2";
    EXPECT_EQ(bool(detail->commentView()), accepted);
    EXPECT_EQ(tipPage()->frame(), (graphics::Rect{0, 0, W, H - (accepted ? 109 : 64)}));
    EXPECT_EQ(pager()->frame().height(), H - (accepted ? 109 : 64));
    if (accepted) EXPECT_EQ(detail->commentBtn()->currentTitle(), "7评");
  }
}

// The four-pictures sample tip carries three follow-ups; they must show newest first, and each
// one's "&nbsp;" must not reach the label.
TEST_F(TipDetailProgressTest, FollowUpsRunNewestFirstWithoutNbsp) {
  const double W = screenWidth();
  open(kFourPicturesTip);
  const auto progress = rowsOf(*detail);
  ASSERT_EQ(progress.size(), 3u);
  const std::vector<std::string> titles = {"编辑 小汐  2025-04-03 12:00", "编辑 小汐  2025-04-02 11:00",
                                           "编辑 小汐  2025-04-01 10:00"};
  // The first row starts 60 points down the panel, below the state line.
  double y = 60;
  for (std::size_t i = 0; i < progress.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& row = progress[i];
    EXPECT_EQ(row->titleLab->text(), titles[i]);
    const std::string text = row->contentLab->attributedText()->text;
    EXPECT_EQ(text.find("&nbsp;"), std::string::npos);
    EXPECT_EQ(row->contentLab->attributedText()->lineSpacing, 10);
    const auto content = row->contentLab->frame();
    EXPECT_EQ(content.origin, (graphics::Point{30, 50}));
    EXPECT_EQ(content.width(), W - 50);
    // Each row is its content label plus 65 points: the label sits 50 down, which leaves 15 below
    // it.
    EXPECT_EQ(row->frame(), (graphics::Rect{0, y, W, content.height() + 65}));
    EXPECT_EQ(row->statusIconImgView->image().name(), "disclose_solved");
    // The next row starts at the truncated sum: a row at 60 that is 87.5 high puts the next one at
    // 147.
    y = std::trunc(y + row->frame().height());
  }
  // The last row is the oldest follow-up.
  EXPECT_EQ(progress[2]->contentLab->attributedText()->text, "您好，您的报料已收到，正在核实。");
  // The ad box follows the rows; the panel holds them all and ends the page.
  const auto box = adPicture()->superview()->frame();
  // The box starts 14 points below the last row and is W / 2.5 + 20 high: 148 on a 320-point
  // screen.
  EXPECT_EQ(box, (graphics::Rect{0, y + 14, W, W / 2.5 + 20}));
  const auto panel = progressPanel()->frame();
  // y + W / 2.5 + 34 is the box's top plus its height (14 + 20 = 34), so the panel ends exactly at
  // the box's bottom.
  EXPECT_EQ(panel.height(), y + W / 2.5 + 34);
  // The panel reaches one point past each side of the screen.
  EXPECT_EQ(panel.x(), -1);
  EXPECT_EQ(panel.width(), W + 2);
  // The scrolled page ends where the panel ends.
  EXPECT_EQ(tipPage()->contentSize().height, panel.maxY());
}

// A follow-up in markup: the paragraph and break tags become line breaks, the bold tag is dropped,
// the script element goes with its content, and the entities are decoded, the numeric one
// included. The leading "&nbsp;" pair leaves no spaces in front.
TEST_F(TipDetailProgressTest, FollowUpsWrittenInMarkupShowAsText) {
  const std::string body = "<p>&nbsp;&nbsp;经核实，<b>相关部门</b>已到场&amp;处置。</p>\n<p>感谢&#20320;的关注！<br/>"
                           "<script>x()</script>小岚</p>";
  openAnswer({{"status", "2"}, {"flag", "1"},
              {"follow", {{"9", {{"admin_name", "编辑"}, {"create_time", "昨天"}, {"content", body}}}}}});
  const auto progress = rowsOf(*detail);
  ASSERT_EQ(progress.size(), 1u);
  EXPECT_EQ(progress[0]->contentLab->attributedText()->text, "经核实，相关部门已到场&处置。\n感谢你的关注！\n小岚");
  // What the portal sent stays on the record.
  ASSERT_EQ(detail->data()->followArr.size(), 1u);
  EXPECT_EQ(detail->data()->followArr[0]->content, body);
}

// With no follow-ups and no paragraphs, the panel starts 12 points below the reporter line.
TEST_F(TipDetailProgressTest, WithNothingAboveThePanelStartsUnderTheReporterLine) {
  open(kBareTip);
  EXPECT_TRUE(rowsOf(*detail).empty());
  EXPECT_TRUE(paragraphs().empty());
  EXPECT_EQ(progressPanel()->frame().y(), reporterLabel()->frame().maxY() + 12);
  // The box sits at 60 + 14, as it would below an empty list of rows starting at 60.
  EXPECT_EQ(adPicture()->superview()->frame().y(), 60 + 14);
}

// The ad request carries id "8"; once the picture loads, a tap pushes the ad page on the reader's
// "web/ad.html" with the bottom bar hidden.
TEST_F(TipDetailProgressTest, TheAdShowsItsPictureAndOpensItsLink) {
  open(kBareTip);
  // Waits for the picture, since the ad answer arrives after the page is built.
  ASSERT_TRUE(h.runUntil([&] { return !adPicture()->image().isNull(); }));
  EXPECT_EQ(sim.requestsTo(kAdPath).at(0).queryField("id"), "8");
  EXPECT_TRUE(h.findText("广告"));
  ASSERT_TRUE(h.tap(adPicture()));
  h.advance(ui::NavigationController::kTransitionDuration);
  auto page = std::dynamic_pointer_cast<AdHtml5ViewController>(nav->topViewController());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->url(), reader.url("web/ad.html"));
  EXPECT_TRUE(page->hidesBottomBarWhenPushed());
}

// Each failure leaves the picture empty on a white box. Only the server error logs "get ad
// failed". A refused answer gives no link even though its data holds one; a non-text picture field
// still keeps the link; data that is a list gives nothing.
TEST_F(TipDetailProgressTest, AFailedAdLeavesTheBoxWhiteAndTheLinkEmpty) {
  const struct {
    const char* answer;
    portalsim::ScriptedAnswer ad;
    const char* link;
    bool logged;
  } rows[] = {
      {"server error", once("", 500), "", true},
      {"refused", once(Json{{"sys_param", {{"ret_code", 1}}}, {"data", {{"img_url", "x"}, {"url", "y"}}}}.dump()), "",
       false},
      {"no picture",
       once(Json{{"sys_param", {{"ret_code", 0}}}, {"data", {{"img_url", 5}, {"url", "http://l/"}}}}.dump()),
       "http://l/", false},
      {"data a list", once(Json{{"sys_param", {{"ret_code", 0}}}, {"data", Json::array()}}.dump()), "", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.answer);
    // The capture is made per row, so one row's log line cannot count for the next.
    foundation::LogCapture log;
    // Clearing the requests makes the wait below stand for this row's ad request alone.
    sim.clearRequests();
    sim.script(kAdPath, row.ad);
    open(kBareTip);
    ASSERT_TRUE(h.runUntil([&] { return !sim.requestsTo(kAdPath).empty(); }));
    // Waits until the ad answer has been handled, so the checks see its outcome rather than the
    // state before it.
    ASSERT_TRUE(h.runUntilRoadIdle());
    EXPECT_TRUE(adPicture()->image().isNull());
    EXPECT_EQ(adPicture()->backgroundColor(), graphics::Color::white());
    EXPECT_EQ(log.contains("get ad failed"), row.logged);
    // A tap still pushes the ad page, with whatever link the answer left, even an empty one.
    ASSERT_TRUE(h.tap(adPicture()));
    h.advance(ui::NavigationController::kTransitionDuration);
    auto page = std::dynamic_pointer_cast<AdHtml5ViewController>(nav->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->url(), row.link);
  }
}

}  // namespace
