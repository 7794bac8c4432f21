/*
 * Drives the tip detail page against the simulator to check its media. The tests cover the order
 * and spacing of the clip, video, picture and text sections, picture shapes and the full-screen
 * viewer, clip lengths and playback handed between rows, and video playback with its error alert.
 * openAnswer scripts one published-tip answer from a base record with some fields replaced, then
 * pushes the page and waits for it to be built. The other tests open the simulator's sample tips.
 * Each test taps, advances the harness clock, then reads state through view tags and the detail's
 * clip player.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/media/AudioPlayer.h"
#include "platform/media/MoviePlayerViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "portal-sim/PictureBombs.h"
#include "publish/AudioUtility.h"
#include "tips/TipDetail.h"
#include "widgets/ScreenSize.h"

using foundation::Json;
using namespace std::chrono_literals;

namespace {

using namespace tipdetail;

constexpr double kBrokenRatio = 0.5965811965811966;
// videoAlerts keeps only alerts carrying this message, so alerts for anything else are ignored.
constexpr const char* kVideoError = "播放出错，请检查视频源是否正确";

// The zooming picture of a viewer page.
std::shared_ptr<ui::ImageView> pictureOf(ui::ScrollView& page) {
  // The page's delegate chooses which view zooms, so the picture is found through it rather than
  // by walking subviews.
  return std::dynamic_pointer_cast<ui::ImageView>(page.delegate()->viewForZoomingInScrollView(page));
}

class TipDetailMediaTest : public TipDetailFixture {
 protected:
  std::string media(const std::string& name) const { return reader.url("media/" + name); }

  // Every base field is present and empty or neutral, and keys in fields replace them. times = 1
  // serves the answer to a single request, so a test calling this again scripts a fresh answer for
  // the next push.
  void openAnswer(const Json& fields) {
    Json data{{"report_id", "95003"},     {"title", "媒体"},       {"content", ""}, {"create_time", "2026-12-03"},
              {"informant_name", "读者"}, {"targetid_num", "0"},   {"status", "2"}, {"image", Json::array()},
              {"audio", Json::array()},   {"video", Json::array()}};
    for (const auto& [key, value] : fields.items()) data[key] = value;
    portalsim::ScriptedAnswer answer;
    answer.body = Json{{"sys_param", {{"ret_code", 0}}}, {"data", data}}.dump();
    answer.times = 1;
    sim.script(kPublishedPath, answer);
    push(idOnly("95003"));
    ASSERT_TRUE(built());
  }
  // Frames change when a picture arrives, so layout runs after every picture has stopped loading,
  // before frames are read.
  bool picturesLoaded() {
    const bool done = h.runUntil([&] {
      for (const auto& picture : pictures()) {
        if (ui::ImageLoader::shared().isLoading(*picture)) return false;
      }
      return true;
    });
    layout();
    return done;
  }
  // This searches only the tip page and takes an int, and within this class it hides the fixture's
  // clipRow. The tip page must already be built, because its result is used without a check.
  std::shared_ptr<ui::Button> clipRow(int index) {
    return std::dynamic_pointer_cast<ui::Button>(
        tipPage()->viewWithTag(DisCloseDetailViewController::kAudioTag + index));
  }
  // The speaker's animation is the visible sign that a row is playing. at() throws when the index
  // is past the last clip row.
  bool speaking(std::size_t index) { return clipSpeakers().at(index)->isAnimating(); }
  // A clip counts as playing only once the clip player has created an AV player and that player
  // reports playing.
  bool playing() {
    const auto& utility = detail->clipPlayer();
    return utility->avPlay() && utility->avPlay()->isPlaying();
  }
  // This counts requests the simulator received for one clip, to show whether a tap fetched the
  // clip again.
  std::size_t fetched(const std::string& clip) { return sim.requestsTo("/media/" + clip).size(); }
  std::vector<std::shared_ptr<ui::AlertView>> videoAlerts() {
    std::vector<std::shared_ptr<ui::AlertView>> shown;
    for (const auto& alert : ui::AlertView::visibleAlerts()) {
      if (alert->message() == kVideoError) shown.push_back(alert);
    }
    return shown;
  }
};

// Each row opens a fresh answer. The first section must sit 44 pt below the reporter label, each
// later one 10 pt below the one before, and the progress panel 5 pt below the last. The video
// button's height is (W − 22) × 219 / 293, which is about 263.85 at a width of 375.
TEST_F(TipDetailMediaTest, SectionsStackInTheirOrderWithOrWithoutEachOther) {
  const double W = screenWidth();
  const Json clip = Json::array({media("voice_2.mp3")});
  const Json video = Json::array({media("video_1.mp4")});
  const Json picture = Json::array({media("tip_1.jpg")});
  const struct {
    const char* sections;
    Json audio, video, image;
    const char* content;
    std::vector<std::string> order;
  } rows[] = {
      {"all", clip, video, picture, "一段", {"clip", "video", "picture", "text"}},
      {"no clip", Json::array(), video, picture, "一段", {"video", "picture", "text"}},
      {"no video", clip, Json::array(), picture, "一段", {"clip", "picture", "text"}},
      {"no picture", clip, video, Json::array(), "一段", {"clip", "video", "text"}},
      {"no text", clip, video, picture, "", {"clip", "video", "picture"}},
      {"text alone", Json::array(), Json::array(), Json::array(), "一段\r\n\r\n二段", {"text", "text"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.sections);
    openAnswer({{"audio", row.audio}, {"video", row.video}, {"image", row.image}, {"content", row.content}});
    ASSERT_TRUE(picturesLoaded());
    std::vector<std::pair<std::string, std::shared_ptr<ui::View>>> stack;
    for (const auto& view : tipPage()->subviews()) {
      const int tag = view->tag();
      if (tag == DisCloseDetailViewController::kAudioTag) stack.emplace_back("clip", view);
      if (tag == DisCloseDetailViewController::kVideoTag) stack.emplace_back("video", view);
      // Each row scripts at most one picture, so only the front picture enters the stack.
      if (!pictures().empty() && view == pictures().front())
        stack.emplace_back("picture", view);
      for (const auto& label : paragraphs()) {
        if (view == label) stack.emplace_back("text", view);
      }
    }
    std::vector<std::string> order;
    double top = reporterLabel()->frame().maxY() + 44;
    for (const auto& [kind, view] : stack) {
      order.push_back(kind);
      EXPECT_NEAR(view->frame().y(), top, 1e-9) << kind;
      top = view->frame().maxY() + 10;
    }
    EXPECT_EQ(order, row.order);
    EXPECT_NEAR(progressPanel()->frame().y(), stack.back().second->frame().maxY() + 5, 1e-9);
    if (!row.video.empty()) {
      const auto button = tipPage()->viewWithTag(DisCloseDetailViewController::kVideoTag);
      EXPECT_EQ(button->frame().height(), (W - 22) * 219 / 293);
    }
  }
}

// tip_7.jpg is held back for 400 ms, so the page is built before that picture arrives. A picture
// still loading takes the placeholder's height.
TEST_F(TipDetailMediaTest, PicturesTakeTheirShapeWhenTheyArriveAndABrokenOneAFixedOne) {
  const double W = screenWidth();
  portalsim::ScriptedAnswer slow;
  slow.delay = 400ms;
  slow.ownAnswer = true;
  slow.times = 1;
  sim.script("/media/tip_7.jpg", slow);
  open(kThreePicturesTip);
  const auto pictures = this->pictures();
  ASSERT_EQ(pictures.size(), 3u);
  // Until it comes a picture is as high as the placeholder.
  EXPECT_EQ(pictures[0]->frame().height(), graphics::Image::named("placeImg").size().height);
  ASSERT_TRUE(picturesLoaded());
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    SCOPED_TRACE(i);
    // Each picture's tag is its index, which the fixture relies on to tell pictures apart from the
    // clip tags above them.
    EXPECT_EQ(pictures[i]->tag(), static_cast<int>(i));
    EXPECT_EQ(pictures[i]->frame().x(), 10);
    EXPECT_EQ(pictures[i]->frame().width(), W - 20);
  }
  const auto shape = pictures[0]->image().size();
  EXPECT_DOUBLE_EQ(pictures[0]->frame().height(), (W - 20) * shape.height / shape.width);
  EXPECT_EQ(pictures[1]->image().name(), "placeImg");
  EXPECT_DOUBLE_EQ(pictures[1]->frame().height(), (W - 20) * kBrokenRatio);
  EXPECT_EQ(pictures[2]->frame().y(), pictures[1]->frame().maxY() + 10);
  // With three pictures all of them are shown, and no count badge appears.
  EXPECT_FALSE(h.findText("3图"));
}

// With four pictures only one is shown, carrying a "4图" badge inset 5 pt from its bottom-right
// corner (40 × 20 at maxX − 45, maxY − 25). Tapping it opens a viewer on the window with one page
// per picture, side by side, each zooming between 1 and 3.
TEST_F(TipDetailMediaTest, FourPicturesShowOneWithTheCountAndTheViewerPagesThemAll) {
  const double W = screenWidth(), H = screenHeight();
  open(kFourPicturesTip);
  ASSERT_TRUE(picturesLoaded());
  ASSERT_EQ(pictures().size(), 1u);
  const auto picture = pictures().front();
  auto count = h.findText("4图");
  ASSERT_TRUE(count);
  const auto at = picture->frame();
  EXPECT_EQ(count->frame(), (graphics::Rect{at.maxX() - 45, at.maxY() - 25, 40, 20}));

  ASSERT_TRUE(h.tap(picture));
  const auto viewer = pictureViewer();
  ASSERT_TRUE(viewer);
  EXPECT_FALSE(viewer->isHidden());
  EXPECT_EQ(viewer->window(), h.window().get());
  EXPECT_EQ(viewer->contentSize(), (graphics::Size{4 * W, H}));
  EXPECT_EQ(viewer->contentOffset().x, 0);
  const auto pages = [&] {
    std::vector<std::shared_ptr<ui::ScrollView>> found;
    for (const auto& view : viewer->subviews()) {
      if (view->tag() == DisCloseDetailViewController::kViewerPageTag)
        found.push_back(std::static_pointer_cast<ui::ScrollView>(view));
    }
    return found;
  };
  ASSERT_EQ(pages().size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(pages()[i]->frame(), (graphics::Rect{i * W, 0, W, H}));
    EXPECT_EQ(pages()[i]->minimumZoomScale(), 1.0);
    EXPECT_EQ(pages()[i]->maximumZoomScale(), 3.0);
  }
  ASSERT_TRUE(h.runUntil([&] {
    for (const auto& page : pages()) {
      if (ui::ImageLoader::shared().isLoading(*pictureOf(*page))) return false;
    }
    return true;
  }));
  for (int page = 1; page < 4; ++page) {
    // A swipe from right to left across nearly the full width moves the viewer on by exactly one
    // page.
    h.pan({W - 20, H / 2}, {20, H / 2});
    h.advance(1);
    EXPECT_EQ(viewer->contentOffset().x, page * W);
  }
  // A double tap zooms to 2 without closing the viewer. A later pinch must stay within the page's
  // 1 to 3 zoom range.
  ASSERT_TRUE(h.doubleTap(pictureOf(*pages()[3])));
  h.advance(1);
  EXPECT_EQ(pages()[3]->zoomScale(), 2.0);
  EXPECT_FALSE(viewer->isHidden());
  h.pinch({W / 2, H / 2}, 100, 400);
  h.advance(1);
  EXPECT_LE(pages()[3]->zoomScale(), 3.0);
  EXPECT_GE(pages()[3]->zoomScale(), 1.0);

  // A single tap hides the viewer. Reopening it reuses the same viewer, reset to the first page
  // with every page unzoomed.
  h.tapAt({W / 2, H / 2});
  h.advance(1);
  EXPECT_TRUE(viewer->isHidden());
  ASSERT_TRUE(h.tap(picture));
  EXPECT_EQ(pictureViewer(), viewer);
  EXPECT_FALSE(viewer->isHidden());
  EXPECT_EQ(viewer->contentOffset().x, 0);
  ASSERT_EQ(pages().size(), 4u);
  for (const auto& page : pages()) EXPECT_EQ(page->zoomScale(), 1.0);

  // The viewer goes with the screen.
  nav->popViewControllerAnimated(false);
  // Releasing the test's own reference lets the popped detail go, and its viewer must then leave
  // the window.
  detail.reset();
  EXPECT_FALSE(viewer->superview());
}

// Lengths are cut to whole seconds, not rounded: 12.2 s shows "12'" and 59.98 s shows "59'". Each
// length label's tag is its row index, and every speaker has three animation frames.
TEST_F(TipDetailMediaTest, ClipRowsShowTheirLengthsCutToWholeSeconds) {
  open(kTwoClipsTip);
  ASSERT_EQ(clipLengths().size(), 2u);
  ASSERT_TRUE(h.runUntil(
      [&] { return !clipLengths()[0]->text().empty() && !clipLengths()[1]->text().empty(); }));
  EXPECT_EQ(clipLengths()[0]->text(), "12'");
  EXPECT_EQ(clipLengths()[1]->text(), "59'");
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(clipLengths()[i]->tag(), i);
    EXPECT_EQ(clipRow(i)->frame().height(), 31);
    EXPECT_EQ(clipSpeakers()[i]->image().name(), "speaker");
    EXPECT_EQ(clipSpeakers()[i]->animationImages().size(), 3u);
  }

  // A clip that cannot be fetched keeps its length empty; an address with
  // "___" in it still gets its own.
  openAnswer({{"audio", {media("voice_missing.mp3"), media("voice_2.mp3?name=a___1")}}});
  ASSERT_TRUE(h.runUntil([&] { return !clipLengths()[1]->text().empty(); }));
  // Waiting for all fetches to finish lets the missing clip's failure arrive before its empty
  // length is checked.
  ASSERT_TRUE(h.runUntilRoadIdle());
  EXPECT_EQ(clipLengths()[0]->text(), "");
  EXPECT_EQ(clipLengths()[1]->text(), "12'");
}

// The length fetches are cleared, so the count of 1 that follows is the playback fetch alone. The
// speaker starts at the tap, before the clip arrives.
TEST_F(TipDetailMediaTest, ATapPlaysAClipASecondTapStopsItAnotherRowTakesOver) {
  open(kTwoClipsTip);
  // The lengths fetch each clip once.
  ASSERT_TRUE(h.runUntil([&] { return !clipLengths()[1]->text().empty(); }));
  sim.clearRequests();
  ASSERT_TRUE(h.tap(clipRow(0)));
  EXPECT_TRUE(speaking(0));
  EXPECT_EQ(detail->currentPlayAudioIndex, 0);
  ASSERT_TRUE(h.runUntil([&] { return playing(); }));
  EXPECT_EQ(fetched("voice_2.mp3"), 1u);

  // The playing row again: silence at once, nothing fetched.
  ASSERT_TRUE(h.tap(clipRow(0)));
  EXPECT_FALSE(playing());
  EXPECT_FALSE(speaking(0));
  EXPECT_EQ(fetched("voice_2.mp3"), 1u);

  // Another row while one plays: that one stops, the tapped one plays.
  ASSERT_TRUE(h.tap(clipRow(0)));
  ASSERT_TRUE(h.runUntil([&] { return playing(); }));
  // The first player is kept so the test can check it stops and is replaced by a new player for
  // the second row.
  const auto first = detail->clipPlayer()->avPlay();
  ASSERT_TRUE(h.tap(clipRow(1)));
  EXPECT_FALSE(first->isPlaying());
  EXPECT_FALSE(speaking(0));
  EXPECT_TRUE(speaking(1));
  EXPECT_EQ(detail->currentPlayAudioIndex, 1);
  ASSERT_TRUE(h.runUntil([&] { return playing(); }));
  EXPECT_NE(detail->clipPlayer()->avPlay(), first);
  EXPECT_EQ(fetched("voice_3.mp3"), 1u);

  // A clip that ends on its own stops its speaker.
  h.advance(61);
  EXPECT_FALSE(playing());
  EXPECT_FALSE(speaking(1));
}

// Row 0's clip is held back 500 ms, so the tap on row 1 comes while it is still downloading. When
// that late download finally lands, it must not replace row 1's player or restart row 0's speaker.
TEST_F(TipDetailMediaTest, ADownloadOvertakenByALaterTapIsDropped) {
  portalsim::ScriptedAnswer slow;
  slow.delay = 500ms;
  slow.ownAnswer = true;
  slow.times = 1;
  sim.script("/media/voice_2.mp3", slow);
  open(kTwoClipsTip);
  sim.clearRequests();
  ASSERT_TRUE(h.tap(clipRow(0)));
  ASSERT_TRUE(h.tap(clipRow(1)));
  EXPECT_FALSE(speaking(0));
  EXPECT_TRUE(speaking(1));
  ASSERT_TRUE(h.runUntil([&] { return playing(); }));
  const auto player = detail->clipPlayer()->avPlay();
  ASSERT_TRUE(h.runUntilRoadIdle());
  EXPECT_EQ(detail->clipPlayer()->avPlay(), player);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_FALSE(speaking(0));
  EXPECT_TRUE(speaking(1));
}

TEST_F(TipDetailMediaTest, AClipThatCannotBeFetchedStopsItsSpeakerAndPlaysNothing) {
  const struct {
    const char* clip;
    Json audio;
  } rows[] = {
      {"not found", Json::array({"{missing}"})},
      {"not http", Json::array({"file:///etc/passwd"})},
      {"not a URL", Json::array({"听听这个"})},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.clip);
    Json audio = row.audio;
    // The missing case is swapped for the simulator address of a clip that does not exist.
    if (audio[0] == "{missing}") audio[0] = media("voice_missing.mp3");
    openAnswer({{"audio", audio}});
    ASSERT_TRUE(h.tap(clipRow(0)));
    ASSERT_TRUE(h.runUntil([&] { return !speaking(0); }));
    EXPECT_FALSE(playing());
  }
}

// Each of three playbacks of the broken video must raise exactly one alert, even after the decoder
// has finished. The alert is then dismissed, and the player is closed with its done button.
TEST_F(TipDetailMediaTest, AFailingVideoAlertsOnceForEachPlaybackHoweverOftenPlayed) {
  open(kBrokenVideoTip);
  const auto button = std::dynamic_pointer_cast<ui::Button>(
      tipPage()->viewWithTag(DisCloseDetailViewController::kVideoTag));
  ASSERT_TRUE(button);
  EXPECT_EQ(button->backgroundImageForState(ui::ControlState::Normal).name(), "vodioIcon");
  for (int playback = 1; playback <= 3; ++playback) {
    SCOPED_TRACE(playback);
    ASSERT_TRUE(h.tap(button));
    h.advance(1);
    auto player = std::dynamic_pointer_cast<media::MoviePlayerViewController>(nav->presentedViewController());
    ASSERT_TRUE(player);
    EXPECT_EQ(player->moviePlayer()->scalingMode(), media::MovieScalingMode::Fill);
    EXPECT_EQ(player->moviePlayer()->controlStyle(), media::MovieControlStyle::Fullscreen);
    ASSERT_TRUE(h.runUntil([&] { return !videoAlerts().empty(); }));
    // Waiting for everything to go idle gives any second alert the chance to appear before the
    // count is taken.
    ASSERT_TRUE(h.runUntilAllIdle());  // the player's decoder has ended
    EXPECT_EQ(videoAlerts().size(), 1u);
    ASSERT_TRUE(h.tapText("确定"));
    h.advance(1);
    ASSERT_TRUE(h.tapText("完成"));
    h.advance(1);
    EXPECT_FALSE(nav->presentedViewController());
  }
}

// A video whose pictures are 8192 × 8192 is refused before it is decoded,
// as a video that cannot play.
TEST_F(TipDetailMediaTest, AVideoOfHugePicturesAlertsThatItCannotPlay) {
  // The video address is answered with the simulator's huge-picture movie, and the player must
  // stay at time 0 without playing.
  sim.script("/media/video_1.mp4", *portalsim::pictureBombAnswer("bombmovie"));
  open(kVideoTip);
  ASSERT_TRUE(h.tapTag(DisCloseDetailViewController::kVideoTag));
  ASSERT_TRUE(h.runUntil([&] {
    // The clock is advanced inside the wait so that player time can move while polling.
    h.advance(0.1);
    return !videoAlerts().empty();
  }));
  auto player = std::dynamic_pointer_cast<media::MoviePlayerViewController>(nav->presentedViewController());
  ASSERT_TRUE(player);
  EXPECT_FALSE(player->moviePlayer()->isPlaying());
  EXPECT_EQ(player->moviePlayer()->currentPlaybackTime(), 0);
}

// A video address that is not http gets no player at all, just the single video error alert.
TEST_F(TipDetailMediaTest, AVideoOnlyComesOverHttp) {
  openAnswer({{"video", {"file:///etc/passwd"}}});
  ASSERT_TRUE(h.tapTag(DisCloseDetailViewController::kVideoTag));
  h.advance(1);
  EXPECT_FALSE(nav->presentedViewController());
  EXPECT_EQ(videoAlerts().size(), 1u);
}

// The good video must load from its own address and either start advancing or alert; the test then
// requires that no alert appeared.
TEST_F(TipDetailMediaTest, AGoodVideoPlaysWithoutAnAlert) {
  open(kVideoTip);
  ASSERT_TRUE(h.tapTag(DisCloseDetailViewController::kVideoTag));
  h.advance(1);
  auto player = std::dynamic_pointer_cast<media::MoviePlayerViewController>(nav->presentedViewController());
  ASSERT_TRUE(player);
  EXPECT_EQ(player->moviePlayer()->contentUrl(), media("video_1.mp4"));
  ASSERT_TRUE(h.runUntil([&] {
    h.advance(0.1);
    return player->moviePlayer()->currentPlaybackTime() > 0 || !videoAlerts().empty();
  }));
  EXPECT_TRUE(videoAlerts().empty());
}

}  // namespace
