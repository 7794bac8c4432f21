#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DetailScreen.h"
#include "platform/kits/StandInApps.h"
#include "shell/ShareButtonTag.h"
#include "shell/ShareInterFace.h"
#include "shell/ShareSheetView.h"
#include "reading/DetailShare.h"
#include "widgets/ColorExtend.h"

using namespace detailscreen;
using kits::StandInApps;

namespace {

constexpr const char* kAnalytics = "/services/analytics/report";

class DetailShareTest : public DetailScreenTest {
 protected:
  // The outside apps on the device, analytics reporting at once, the tip open.
  void openWithApps(bool vexo, bool murmel, std::shared_ptr<SrvDisCloseData> tip = tipRecord()) {
    installOutsideApps(vexo, murmel);
    open(std::move(tip));
  }
  // Waits out the show animation, so the panel's frames are final when a test reads them.
  void openPanel() {
    ASSERT_TRUE(h.tap(screen->shareBtn()));
    h.advance(ShareSheetView::kShowDuration);
  }
  const std::shared_ptr<ShareSheetView>& panel() const { return driver().share()->shareBg(); }
  // Tags are collected in subview order, so comparing them checks both which buttons appear and
  // their order.
  std::vector<int> tagsShown() const {
    std::vector<int> tags;
    for (const auto& view : panel()->subviews()) tags.push_back(view->tag());
    return tags;
  }
  // Only analytics requests whose kind is "event" are counted. Each one must also carry event id
  // "10" and the open tip's title in its JSON properties, so a share reported for the wrong tip
  // fails here.
  std::size_t shareEvents() const {
    std::size_t n = 0;
    for (const auto& sent : sim.requestsTo(kAnalytics))
      if (sent.field("kind") == "event") {
        const auto properties = foundation::Json::parse(sent.field("properties"));
        EXPECT_EQ(sent.field("event_id"), "10");
        EXPECT_EQ(properties.value("discloseTitle", ""), tip().title);
        ++n;
      }
    return n;
  }
  std::size_t received(StandInApps::App app) const { return reader.apps()->received(app).size(); }
};

TEST_F(DetailShareTest, WithoutMurmelAndVexoThePanelHoldsWeiboAndCancel) {
  openWithApps(false, false);
  openPanel();
  EXPECT_EQ(tagsShown(), (std::vector<int>{ShareButtonTag::kWeibo, ShareButtonTag::kCancel}));
  // The panel is 230 high with its top 294 above the screen bottom, leaving 64 points below it; on
  // a 568-high screen its top is at 274.
  EXPECT_EQ(panel()->frame(), (graphics::Rect{0, H() - 294, W(), 230}));
  // Centring a 296-wide block puts the Weibo button at (320 - 296) / 2 = 12 on a 320-wide screen.
  EXPECT_EQ(panel()->viewWithTag(ShareButtonTag::kWeibo)->frame(), (graphics::Rect{(W() - 296) / 2, 95, 74, 60}));
  EXPECT_EQ(panel()->viewWithTag(ShareButtonTag::kCancel)->backgroundColor(), getColor("34adfe"));
  EXPECT_FALSE(screen->bigBtn()->isHidden());

  // The dim overlay closes it; cancel shares nothing and counts nothing.
  ASSERT_TRUE(h.tap(screen->bigBtn()));
  h.advance(ShareSheetView::kHideDuration);
  EXPECT_TRUE(panel()->isHidden());
  EXPECT_TRUE(screen->bigBtn()->isHidden());
  openPanel();
  ASSERT_TRUE(h.tapTag(ShareButtonTag::kCancel));
  h.advance(ShareSheetView::kHideDuration);
  EXPECT_TRUE(panel()->isHidden());
  // Waiting until no request is in flight keeps the zero count from being read too early.
  ASSERT_TRUE(h.runUntilRoadIdle());
  EXPECT_EQ(shareEvents(), 0u);
  // No share routine is made when nothing was shared.
  EXPECT_EQ(driver().share()->shareInterFace(), nullptr);
}

TEST_F(DetailShareTest, EachButtonSharesByItsRoute) {
  // A picture tip as the list hands it over: its first picture is the
  // share picture, its text the share description.
  auto record = tipRecord();
  record->disCloseType = "2";
  record->imgsArr = {reader.url("media/banner.png")};
  record->content = "垃圾分类亭投入使用";
  openWithApps(true, true, record);
  struct Row {
    int tag;
    StandInApps::App app;
    std::string path, scene;
  };
  // Murmel buttons differ only in the scene field and Vexo buttons only in the URL path; the Weibo
  // row checks only that something arrived.
  const std::vector<Row> rows = {{ShareButtonTag::kMurmelChat, StandInApps::App::murmel, "", "0"},
                                 {ShareButtonTag::kMurmelMoments, StandInApps::App::murmel, "", "1"},
                                 {ShareButtonTag::kVexoSpace, StandInApps::App::vexo, "/space", ""},
                                 {ShareButtonTag::kVexoFriend, StandInApps::App::vexo, "/chat", ""},
                                 {ShareButtonTag::kWeibo, StandInApps::App::weibo, "", ""}};
  // The picture keeps the Murmel shares waiting a while.
  portalsim::ScriptedAnswer slow;
  // The simulator answers the picture itself after 300 ms, so a Murmel share, which waits for that
  // picture, has not arrived right after the tap.
  slow.ownAnswer = true;
  slow.delay = std::chrono::milliseconds(300);
  sim.script("/media/banner.png", slow);
  std::size_t shares = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.tag);
    const std::size_t before = received(row.app);
    openPanel();
    ASSERT_TRUE(h.tapTag(row.tag));
    ++shares;
    // The Murmel picture comes first, the main thread going on meanwhile;
    // the share follows.
    if (row.app == StandInApps::App::murmel) EXPECT_EQ(received(row.app), before);
    ASSERT_TRUE(h.runUntil([&] { return received(row.app) > before; }));
    h.advance(ShareSheetView::kHideDuration);
    // The count rose past before, so the last URL received is the one this tap produced.
    const kits::KitUrl asked = reader.apps()->received(row.app).back();
    if (row.app == StandInApps::App::murmel) {
      EXPECT_EQ(asked.field("scene"), row.scene);
      EXPECT_EQ(asked.field("title"), tip().title);
      EXPECT_EQ(asked.field("description"), "垃圾分类亭投入使用");
      EXPECT_EQ(asked.field("url"), tip().url);
      // The thumbnail comes from the delayed picture; only its presence is checked.
      EXPECT_FALSE(asked.field("thumb").empty());
    } else if (row.app == StandInApps::App::vexo) {
      EXPECT_EQ(asked.path, row.path);
      EXPECT_EQ(asked.field("url"), tip().url);
      // Vexo gets the picture's URL, not the picture.
      EXPECT_EQ(asked.field("preview_url"), record->imgsArr[0]);
    }
  }
  // One event per tapped button, five in all, counted once the asynchronous reports have come in.
  EXPECT_TRUE(h.runUntil([&] { return shareEvents() == shares; }));
  // One share routine for the Vexo and Weibo shares.
  EXPECT_NE(driver().share()->shareInterFace(), nullptr);
}

TEST_F(DetailShareTest, ATipWithoutAPageIsNotSharedButCounted) {
  openWithApps(true, true, tipRecord(kTipWithoutPage));
  // The rest of the test relies on this tip having an empty url.
  ASSERT_TRUE(tip().url.empty());
  for (const int tag : {ShareButtonTag::kWeibo, ShareButtonTag::kMurmelChat}) {
    SCOPED_TRACE(tag);
    openPanel();
    ASSERT_TRUE(h.tapTag(tag));
    // Each refused tap closes the overlay at once and shows the alert; AlertView::reset() runs
    // before the next button is tried.
    EXPECT_TRUE(screen->bigBtn()->isHidden());
    EXPECT_EQ(alertMessages().back(), "报料已不存在，不能分享");
    ui::AlertView::reset();
    h.advance(ShareSheetView::kHideDuration);
  }
  ASSERT_TRUE(h.runUntilRoadIdle());
  EXPECT_EQ(received(StandInApps::App::weibo), 0u);
  EXPECT_EQ(received(StandInApps::App::murmel), 0u);
  // Both refused taps are still reported, one event each, though neither app received anything.
  EXPECT_EQ(shareEvents(), 2u);
}

}  // namespace
