/*
 * Tests an audio player that reads a file or raw bytes and tells its delegate when playback ends.
 * Most tests put the main loop on a manual clock, so `advance` moves playback time forward. A
 * 2-second mono MP3 made in `SetUp` is the shared clip. One test uses the real clock and a real
 * SDL output device.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/foundation/FileUrl.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/AudioPlayer.h"
#include "support/ScopedSetting.h"
#include "support/TempHome.h"
#include "support/TestMedia.h"

namespace {

using namespace std::chrono_literals;

struct Reports : media::AudioPlayerDelegate {
  int finishes = 0;
  // Counts finish reports only; the success flag is not checked.
  void audioPlayerDidFinishPlaying(const std::shared_ptr<media::AudioPlayer>&, bool) override { ++finishes; }
};

// An unreadable file yields empty bytes, which `withData` must refuse.
std::string bytesOf(const std::string& path) { return foundation::readWholeFile(path).value_or(""); }

class AudioPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::RunLoop::main().useManualClock(true);
    clip = home.path() + "/片段.mp3";
    // Mono at 8000 Hz through the MP3 encoder, 2 seconds long, so the end falls between the two
    // `advance` checks.
    ASSERT_TRUE(testmedia::makeAudio(clip, 2, {"-ac", "1", "-ar", "8000", "-c:a", "libmp3lame"}));
  }
  void TearDown() override {
    foundation::RunLoop::main().reset();
    foundation::RunLoop::main().useManualClock(false);
  }
  TempHome home;
  std::string clip;
  std::shared_ptr<Reports> reports = std::make_shared<Reports>();
};

TEST_F(AudioPlayerTest, TheFinishIsReportedAsTheClockPassesTheClipsEnd) {
  // The same checks run for a player opened from a URL and one built from the file's bytes.
  for (auto player : {media::AudioPlayer::withContentsOfUrl(foundation::fileUrlWithPath(clip)),
                      media::AudioPlayer::withData(bytesOf(clip))}) {
    // A new delegate for each player, so the count for the second starts from zero.
    reports = std::make_shared<Reports>();
    ASSERT_TRUE(player);
    player->setDelegate(reports);
    ASSERT_TRUE(player->play());
    // 1.9 seconds is still short of the 2-second clip.
    foundation::RunLoop::main().advance(1900ms);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(reports->finishes, 0);
    // 2.2 seconds total, past the end, so exactly one finish has been reported.
    foundation::RunLoop::main().advance(300ms);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(reports->finishes, 1);
  }
}

TEST_F(AudioPlayerTest, AStoppedPlayerReportsNothing) {
  auto player = media::AudioPlayer::withContentsOfUrl(foundation::fileUrlWithPath(clip));
  player->setDelegate(reports);
  player->play();
  foundation::RunLoop::main().advance(500ms);
  player->stop();
  EXPECT_FALSE(player->isPlaying());
  // A stopped player refuses to play again.
  EXPECT_FALSE(player->play());
  foundation::RunLoop::main().advance(3s);
  EXPECT_EQ(reports->finishes, 0);
}

TEST_F(AudioPlayerTest, NothingThatHoldsNoAudioMakesAPlayer) {
  ASSERT_TRUE(testmedia::makePicture(home.path() + "/p.png", 32, 32));
  EXPECT_FALSE(media::AudioPlayer::withContentsOfUrl(foundation::fileUrlWithPath(home.path() + "/missing.mp3")));
  // Port 1 on the loopback address is expected to refuse connections, so a network URL yields no
  // player.
  EXPECT_FALSE(media::AudioPlayer::withContentsOfUrl("http://127.0.0.1:1/a.mp3"));
  EXPECT_FALSE(media::AudioPlayer::withData(""));
  EXPECT_FALSE(media::AudioPlayer::withData("这不是声音 not audio at all, just words"));
  EXPECT_FALSE(media::AudioPlayer::withData(bytesOf(home.path() + "/p.png")));
}

// Real SDL2 playback through its dummy driver (the test programs' choice),
// which plays at real time. Skipped where SDL offers no device even so.
TEST_F(AudioPlayerTest, PlaysToTheEndThroughAnSdlDevice) {
  // The tests' silent output comes back however this test ends.
  ScopedSetting toDevice("LANXI_AUDIO_OUT", "");
  // Real time is needed because the device consumes samples at its own pace.
  foundation::RunLoop::main().useManualClock(false);
  ASSERT_TRUE(testmedia::makeAudio(home.path() + "/short.wav", 0.3));
  auto output = media::AudioOutput::open(44100, 2);
  // The probe output is opened only to find out whether a device exists.
  if (!output->audible()) GTEST_SKIP() << "no SDL2 audio device";
  // The probe output is dropped before the player starts.
  output.reset();
  auto player = media::AudioPlayer::withContentsOfUrl(foundation::fileUrlWithPath(home.path() + "/short.wav"));
  player->setDelegate(reports);
  player->play();
  // 10 seconds allows a wide margin over the 0.3-second clip played in real time.
  EXPECT_TRUE(foundation::RunLoop::main().runUntil([&] { return reports->finishes == 1; }, 10s));
}

}  // namespace
