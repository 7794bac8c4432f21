/*
 * Tests that a movie player shown over the key window reveals each picture when the harness clock
 * reaches it and posts exactly one playback-finished notification with a reason. They also cover
 * movies served by the portal simulator, unplayable inputs, stopped players and released players.
 * Finishes records every such notification, so a test can compare the whole list of reasons
 * against what it expects. Pixels read from a scale-1 screen capture tell which picture is on
 * show. Each test makes its own AppHarness: advance moves the app's clock, and runUntil reports
 * whether a condition came true.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>

#include "platform/foundation/FileUrl.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/MoviePlayerController.h"
#include "platform/media/MoviePlayerViewController.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "portal-sim/PictureBombs.h"
#include "portal-sim/PortalSim.h"
#include "support/AppHarness.h"
#include "support/TestMedia.h"

namespace {

using media::MovieFinishReason;
using media::MoviePlayerController;

// Every finish notification while it lives, in order.
struct Finishes {
  Finishes() {
    // The lambda captures this, so the observer is removed in the destructor with the token it got
    // here before the vectors it fills are gone.
    token = foundation::NotificationCenter::defaultCenter().addObserver(
        {}, media::kMoviePlayerPlaybackDidFinishNotification, [this](const foundation::Notification& n) {
          // finishReason gives an optional, so a notification that carries no reason is still
          // recorded, as an empty entry that no expected list matches.
          reasons.push_back(MoviePlayerController::finishReason(n));
          senders.push_back(n.sender);
        });
  }
  ~Finishes() { foundation::NotificationCenter::defaultCenter().removeObserver(token); }
  foundation::NotificationCenter::Token token;
  std::vector<std::optional<MovieFinishReason>> reasons;
  std::vector<const void*> senders;
};

// Channels run from 0 to 1 and the limits are loose: (0.9, 0.1, 0.1) counts as red and (0.1, 0.1,
// 0.9) as blue.
bool isRed(graphics::Color c) { return c.red > 0.8 && c.green < 0.2 && c.blue < 0.2; }
bool isBlue(graphics::Color c) { return c.blue > 0.8 && c.red < 0.2 && c.green < 0.2; }
// The tests take a non-black middle pixel to mean that a picture has reached the screen.
bool isBlack(graphics::Color c) { return c.red < 0.05 && c.green < 0.05 && c.blue < 0.05; }

// What the reader sees at a point of the screen (points at scale 1).
graphics::Color seenAt(double x, double y) { return ui::captureScreen(1).pixelAt(int(x), int(y)); }
graphics::Color seenInTheMiddle() {
  // On a 375 × 667 screen this reads the pixel at (187, 333).
  const graphics::Rect screen = ui::Screen::main().bounds();
  return seenAt(screen.width() / 2, screen.height() / 2);
}

// Red for its first second, blue for the next, ten pictures a second.
std::string redThenBlueMoviePath(const harness::AppHarness& app) {
  const std::string path = app.home() + "/红蓝 movie.mp4";
  // EXPECT rather than ASSERT: a failed make is reported, but the path is still returned and the
  // test goes on to fail later.
  EXPECT_TRUE(testmedia::makeRedThenBlueMovie(path, 1));
  return path;
}
std::string redThenBlueMovie(const harness::AppHarness& app) {
  // Tests that play from disk use this file URL, while the network test reads the bytes through
  // the plain path.
  return foundation::fileUrlWithPath(redThenBlueMoviePath(app));
}

// As the tip's video is played by the compose screen: on top of the key
// window with the main screen's bounds.
std::shared_ptr<MoviePlayerController> playOverKeyWindow(const std::string& url) {
  // Held by shared_ptr so a test can reset it while the player is still working.
  auto player = std::make_shared<MoviePlayerController>(url);
  player->setControlStyle(media::MovieControlStyle::Fullscreen);
  player->view()->setFrame(ui::Screen::main().bounds());
  ui::Application::shared().keyWindow()->addSubview(player->view());
  player->play();
  return player;
}

TEST(MoviePlayer, ShowsEachPictureWhenTheClockReachesItAndEndsAfterTheLast) {
  harness::AppHarness app;
  const std::string url = redThenBlueMovie(app);
  Finishes finishes;
  auto player = playOverKeyWindow(url);

  struct Step {
    double advance;
    double shown;  // the movie time of the picture on show
    bool red;
  };
  // At ten pictures a second: advancing 0 shows the picture at 0 (red), then 0.9 is still red,
  // then 1.0 is the first blue picture. The last step reaches a clock of 1.95, yet the picture on
  // show is still the one at 1.9.
  const Step steps[] = {{0, 0, true}, {0.9, 0.9, true}, {0.1, 1.0, false}, {0.95, 1.9, false}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.shown);
    app.advance(step.advance);
    ASSERT_TRUE(app.runUntil(
        [&] { return !isBlack(seenInTheMiddle()) && player->currentPlaybackTime() >= step.shown - 1e-6; }));
    EXPECT_NEAR(player->currentPlaybackTime(), step.shown, 1e-6);
    EXPECT_TRUE(step.red ? isRed(seenInTheMiddle()) : isBlue(seenInTheMiddle()));
    EXPECT_TRUE(player->isPlaying());
  }
  // No picture up to 1.9 ends the clip.
  EXPECT_TRUE(finishes.reasons.empty());

  // 1.95 + 0.05 = 2.0, the end of the two-second clip.
  app.advance(0.05);  // the clip's end, 2 s
  ASSERT_TRUE(app.runUntil([&] { return !finishes.reasons.empty(); }));
  EXPECT_EQ(finishes.reasons, (std::vector<std::optional<MovieFinishReason>>{MovieFinishReason::PlaybackEnded}));
  // The notification's sender is the player object itself.
  EXPECT_EQ(finishes.senders.front(), player.get());
  EXPECT_FALSE(player->isPlaying());
}

TEST(MoviePlayer, PlaysAMovieFromTheNetworkOnItsWorkerAndLetsGoOfAStalledOne) {
  portalsim::PortalSim sim;
  // The simulator must start, returning a positive value, before any URL from it is used.
  ASSERT_GT(sim.start(), 0);
  harness::AppHarness app;
  std::ifstream in(redThenBlueMoviePath(app), std::ios::binary);
  portalsim::ScriptedAnswer movie;
  // The body is the whole movie file, read byte for byte.
  movie.body.assign(std::istreambuf_iterator<char>(in), {});
  movie.contentType = "video/mp4";
  // For the 200 ms the answer takes, the player's clock is expected to stand still.
  movie.delay = std::chrono::milliseconds(200);
  sim.script("/clips/movie.mp4", movie);
  Finishes finishes;
  auto player = playOverKeyWindow(sim.baseUrl() + "clips/movie.mp4");
  // The clock that stood still while the movie came starts at its first picture.
  ASSERT_TRUE(app.runUntil([] { return isRed(seenInTheMiddle()); }));
  // One second on from the first picture brings the blue half, and a second more brings the end.
  app.advance(1);
  ASSERT_TRUE(app.runUntil([] { return isBlue(seenInTheMiddle()); }));
  app.advance(1);
  ASSERT_TRUE(app.runUntil([&] { return !finishes.reasons.empty(); }));
  EXPECT_EQ(finishes.reasons, (std::vector<std::optional<MovieFinishReason>>{MovieFinishReason::PlaybackEnded}));
  // The finished player's view is taken down so that it does not cover the next player.
  player->view()->removeFromSuperview();

  // A server that never answers: the main thread goes on, and a player let
  // go meanwhile is never heard of.
  movie.delay = std::chrono::seconds(60);
  sim.script("/clips/stalled.mp4", movie);
  sim.clearRequests();
  auto stalled = playOverKeyWindow(sim.baseUrl() + "clips/stalled.mp4");
  // Waiting until the simulator has seen the request means the player is blocked on a connection
  // that never answers.
  ASSERT_TRUE(app.runUntil([&] { return !sim.requestsTo("/clips/stalled.mp4").empty(); }));
  // A player still waiting on its data counts as playing.
  EXPECT_TRUE(stalled->isPlaying());
  stalled->view()->removeFromSuperview();
  stalled.reset();
  sim.clearScripts();
  // One turn of the main run loop delivers anything the released player posted. The count stays at
  // the single finish of the first clip.
  foundation::RunLoop::main().runOnce();
  EXPECT_EQ(finishes.reasons.size(), 1u);
}

TEST(MoviePlayer, ItsScreenClosesWhenTheReaderTapsDoneOrTheClipEnds) {
  // Each case builds its own harness, so the two runs share no screen or clock.
  for (bool tapsDone : {true, false}) {
    SCOPED_TRACE(tapsDone ? "完成" : "end");
    harness::AppHarness app;
    const std::string url = redThenBlueMovie(app);
    auto navigation = app.start(std::make_shared<ui::ViewController>());
    auto screen = std::make_shared<media::MoviePlayerViewController>(url);
    // With AspectFill, the 4:3 picture on a taller screen is scaled until it fills the height. The
    // bottom corners are then red, not black.
    screen->moviePlayer()->setScalingMode(media::MovieScalingMode::AspectFill);
    screen->moviePlayer()->setControlStyle(media::MovieControlStyle::Fullscreen);
    Finishes finishes;
    navigation->presentViewController(screen, true);
    // The presentation animation has to finish before the movie screen is captured.
    app.advance(ui::ViewController::kPresentationDuration);
    ASSERT_TRUE(app.runUntil([] { return isRed(seenInTheMiddle()); }));
    // Filling the screen, the 4:3 picture reaches its bottom corners.
    const graphics::Rect bounds = ui::Screen::main().bounds();
    EXPECT_TRUE(isRed(seenAt(1, bounds.height() - 2)));
    EXPECT_TRUE(isRed(seenAt(bounds.width() - 2, bounds.height() - 2)));

    if (tapsDone) {
      // tapText fails when no view shows the text, so a missing Done button stops the case here.
      ASSERT_TRUE(app.tapText("完成"));
    } else {
      app.advance(2);
      ASSERT_TRUE(app.runUntil([&] { return !finishes.reasons.empty(); }));
    }
    // Tapping Done is reported as UserExited, and running out of pictures as PlaybackEnded.
    const auto reason = tapsDone ? MovieFinishReason::UserExited : MovieFinishReason::PlaybackEnded;
    EXPECT_EQ(finishes.reasons, (std::vector<std::optional<MovieFinishReason>>{reason}));
    EXPECT_FALSE(screen->moviePlayer()->isPlaying());
    // After the dismissal animation, nothing is left presented.
    app.advance(ui::ViewController::kPresentationDuration);
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
  }
}

TEST(MoviePlayer, ReportsAPlaybackErrorForWhatItCannotPlay) {
  harness::AppHarness app;
  const std::string text = app.home() + "/not a movie.mp4";
  std::ofstream(text) << "这不是电影";
  // Pictures of 8192 × 8192, which the decoder would hold several of at
  // once: refused before it opens.
  const std::string huge = app.home() + "/巨幅.mp4";
  std::ofstream(huge, std::ios::binary) << portalsim::bombMovie();
  // Five inputs that cannot be played: a missing file, a text file, a movie of huge pictures, a
  // port with no listener, and an ftp URL. Each must give exactly one PlaybackError.
  const std::string urls[] = {
      foundation::fileUrlWithPath(app.home() + "/missing.mp4"),
      foundation::fileUrlWithPath(text),
      foundation::fileUrlWithPath(huge),
      "http://127.0.0.1:1/movie.mp4",  // nothing listens there
      "ftp://127.0.0.1/movie.mp4",
  };
  for (const std::string& url : urls) {
    SCOPED_TRACE(url);
    // Made inside the loop, so each URL's list starts empty and only its own notifications count.
    Finishes finishes;
    auto player = playOverKeyWindow(url);
    ASSERT_TRUE(app.runUntil([&] { return !finishes.reasons.empty(); }));
    EXPECT_EQ(finishes.reasons, (std::vector<std::optional<MovieFinishReason>>{MovieFinishReason::PlaybackError}));
    EXPECT_FALSE(player->isPlaying());
    // The view is removed so that the next player is the only one over the key window.
    player->view()->removeFromSuperview();
  }
}

TEST(MoviePlayer, StoppedOrGoneItReportsNothingAndPlaysAgainFromTheStart) {
  harness::AppHarness app;
  const std::string url = redThenBlueMovie(app);
  Finishes finishes;
  auto player = playOverKeyWindow(url);
  ASSERT_TRUE(app.runUntil([] { return isRed(seenInTheMiddle()); }));
  app.advance(1.5);
  ASSERT_TRUE(app.runUntil([] { return isBlue(seenInTheMiddle()); }));
  // Stopped halfway through the blue half.
  player->stop();
  EXPECT_FALSE(player->isPlaying());
  app.advance(3);
  // Advancing 3 s runs past the clip's end. This turn delivers anything the worker posted before
  // the stop, and still no finish may arrive.
  foundation::RunLoop::main().runOnce();  // what the worker had posted before
  EXPECT_TRUE(finishes.reasons.empty());

  player->play();
  ASSERT_TRUE(app.runUntil([] { return isRed(seenInTheMiddle()); }));
  // Playing again after a stop starts from exactly 0.
  EXPECT_EQ(player->currentPlaybackTime(), 0);
  app.advance(2);
  ASSERT_TRUE(app.runUntil([&] { return !finishes.reasons.empty(); }));
  // The replay ends with one notification, the first one this test sees.
  EXPECT_EQ(finishes.reasons.size(), 1u);

  // Let go while it decodes: its thread ends on its own and nothing is heard.
  auto gone = playOverKeyWindow(url);
  gone->view()->removeFromSuperview();
  // Released at once after play, while its worker may still be decoding.
  gone.reset();
  app.advance(3);
  foundation::RunLoop::main().runOnce();
  // Advancing past the clip's length and turning the loop adds nothing to the single earlier
  // finish.
  EXPECT_EQ(finishes.reasons.size(), 1u);
}

}  // namespace

namespace {

TEST(MoviePlayer, AMovieWithSoundPlaysItsPicturesToTheEnd) {
  harness::AppHarness app;
  testmedia::Movie movie;
  movie.width = 160;
  movie.height = 120;
  movie.seconds = 1.5;
  ASSERT_TRUE(testmedia::makeMovie(app.home() + "/有声.mov", movie));
  Finishes finishes;
  auto player = playOverKeyWindow(foundation::fileUrlWithPath(app.home() + "/有声.mov"));
  ASSERT_TRUE(app.runUntil([&] { return !isBlack(seenInTheMiddle()); }));
  // Each turn of the wait moves the clock 0.1 s, so the clip advances while the test waits for its
  // end.
  ASSERT_TRUE(app.runUntil([&]() -> bool {
    app.advance(0.1);
    return !finishes.reasons.empty();
  }));
  // The clock stops within one 0.1 s step of the 1.5 s length.
  EXPECT_NEAR(player->currentPlaybackTime(), 1.5, 0.1);
  EXPECT_EQ(finishes.reasons, (std::vector<std::optional<MovieFinishReason>>{MovieFinishReason::PlaybackEnded}));
}

}  // namespace
