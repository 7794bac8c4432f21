/*
 * Drives the publish screen's audio chip through an app harness with a simulated clock. It covers
 * the duration label and layout, tap to play and tap to stop, deleting while playing, hiding when
 * photos take the strip, and clips that cannot play. A suite-wide temporary folder holds generated
 * MP3s keyed by length, plus a text file under an .mp3 name. Each test gets a fresh strip,
 * delegate stub and TipMedia. Playback is read both from the speaker icon's animation and from the
 * utility's player.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/foundation/FileUrl.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "platform/media/AudioPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "publish/AudioUtility.h"
#include "publish/AudioView.h"
#include "publish/SetoutMediaLoadView.h"
#include "support/AppHarness.h"
#include "support/TestMedia.h"

namespace {

namespace fs = std::filesystem;
using graphics::Rect;

// Log line written when a playing clip stops through the normal path; its absence shows that
// playback ended some other way or never ran.
constexpr const char* kStopLine = "播放停止，停止音频动画";

// Clips by length in seconds, made once for the suite: ffmpeg takes seconds.
struct Clips {
  std::string folder;
  std::map<double, std::string> bySeconds;
  std::string broken;
};
// Owned by the suite: created in SetUpTestSuite and deleted in TearDownTestSuite, so tests may
// read it only between those two calls.
Clips* clips = nullptr;

// Gives the strip a delegate whose every handler does nothing, since these tests look only at the
// audio chip.
class Strip : public SetoutMediaLoadViewDelegate {
 public:
  void addSetoutUploadImage() override {}
  void addSetoutUploadVideo() override {}
  void playVideoWithVideoURL(const std::string&) override {}
  void previewImageWithIndex(int) override {}
  void removeImgWithIndex(int) override {}
};

class AudioViewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // mkdtemp rewrites the trailing XXXXXX in place, which is why it gets the mutable buffer of a
    // std::string; the unique folder it makes becomes clips->folder.
    std::string pattern = (fs::temp_directory_path() / "lanxi-chip-XXXXXX").string();
    clips = new Clips{mkdtemp(pattern.data()), {}, {}};
    // Lengths chosen for the checks below: 0.9 s truncates to 0', 2.0 s is short enough for timed
    // playback, 12.7 s outlasts the waits, and 61.5 s shows minutes are not split off;
    // std::to_string(0.9) names the file 0.900000.mp3.
    for (double seconds : {0.9, 2.0, 12.7, 61.5}) {
      const std::string path = clips->folder + "/" + std::to_string(seconds) + ".mp3";
      ASSERT_TRUE(testmedia::makeAudio(path, seconds, {"-c:a", "libmp3lame"}));
      clips->bySeconds[seconds] = path;
    }
    clips->broken = clips->folder + "/broken.mp3";
    // Text bytes under an .mp3 name give a file that exists but holds no decodable audio.
    std::ofstream(clips->broken) << "no sound in here";
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing during teardown.
    fs::remove_all(clips->folder, ec);
    delete clips;
    clips = nullptr;
  }

  // The player's output runs silently at the app's clock.
  void SetUp() override { foundation::changeSetting("LANXI_AUDIO_OUT", "none"); }
  // Clears the setting after each test so silent output does not carry into other tests.
  void TearDown() override { foundation::changeSetting("LANXI_AUDIO_OUT", ""); }

  static std::shared_ptr<media::Asset> clip(const std::string& path) {
    return media::Asset::withUrl(foundation::fileUrlWithPath(path), true);
  }
  // The chip as the strip shows it, over the tip's clip.
  std::shared_ptr<AudioView> showChip(const std::string& path) {
    // The clip is put on the shared TipMedia first because the strip builds its chip from media
    // during setupAudioLoadViewWithAVURLAssets; the chip returned is the strip's own.
    media->audio = clip(path);
    strip->setDelegate(screen);
    h.window()->addSubview(strip);
    strip->setupAudioLoadViewWithAVURLAssets(media);
    return strip->audioView();
  }
  // Animation is checked separately from the player in sounding, so tests can require the two to
  // agree.
  static bool moving(const AudioView& chip) { return chip.audioIconView()->isAnimating(); }
  static bool sounding(const AudioView& chip) {
    // A chip may have no player yet, hence the null check before isPlaying.
    const auto& player = chip.audioUtility()->avPlay();
    return player && player->isPlaying();
  }

  harness::AppHarness h;
  foundation::LogCapture logs;
  std::shared_ptr<Strip> screen = std::make_shared<Strip>();
  std::shared_ptr<SetoutMediaLoadView> strip = SetoutMediaLoadView::initWithFrame({0, 265, 375, 175});
  std::shared_ptr<TipMedia> media = std::make_shared<TipMedia>();
};

// One chip is reused, so each new asset must replace the label: 12.7 s gives 12', 61.5 s gives
// 61', and a null asset or the unreadable file falls back to 0'.
TEST_F(AudioViewTest, ShowsTheClipsWholeSecondsBesideTheSpeaker) {
  auto chip = AudioView::initWithFrame({15, 20, 98, 42});
  struct Case {
    std::shared_ptr<media::Asset> clip;
    const char* text;
  };
  for (const Case& c : {Case{clip(clips->bySeconds[0.9]), "0'"}, Case{clip(clips->bySeconds[12.7]), "12'"},
                        Case{clip(clips->bySeconds[61.5]), "61'"}, Case{nullptr, "0'"},
                        Case{clip(clips->broken), "0'"}}) {
    SCOPED_TRACE(c.text);
    chip->setAudioAVURLAsset(c.clip);
    EXPECT_EQ(chip->audioDurationLabel()->text(), c.text);
  }

  EXPECT_EQ(chip->backgroundImage().name(), "recordBG");
  const graphics::Size icon = graphics::Image::named("delete_icon").size();
  // Subview order is part of the layout contract: icon, then label, then delete button.
  ASSERT_EQ(chip->subviews().size(), 3u);
  EXPECT_EQ(chip->subviews()[0], chip->audioIconView());
  EXPECT_EQ(chip->subviews()[1], chip->audioDurationLabel());
  EXPECT_EQ(chip->subviews()[2], chip->deleteBtn());
  // Label spans x 0 to 65 and the icon starts at 70, 18 points square, both at y 12.
  EXPECT_EQ(chip->audioIconView()->frame(), (Rect{70, 12, 18, 18}));
  EXPECT_EQ(chip->audioDurationLabel()->frame(), (Rect{0, 12, 65, 18}));
  EXPECT_EQ(chip->audioDurationLabel()->textAlignment(), graphics::TextAlignment::Right);
  // The delete button's bottom-right corner is pinned at (101, 45), past the 98x42 chip, so its
  // origin depends on the image; a 20x20 icon would sit at (81, 25).
  EXPECT_EQ(chip->deleteBtn()->frame(), (Rect{101 - icon.width, 45 - icon.height, icon.width, icon.height}));
  EXPECT_EQ(chip->audioIconView()->image().name(), "playRecord");
  ASSERT_EQ(chip->audioIconView()->animationImages().size(), 3u);
  EXPECT_EQ(chip->audioIconView()->animationImages()[2].name(), "speaker_animate_3");
  EXPECT_EQ(chip->audioIconView()->animationDuration(), 1.0);
}

// Against the 2.0 s clip, it is still playing at 1.5 s and has ended by 2.5 s, logging the stop
// line.
TEST_F(AudioViewTest, ATapPlaysUntilTheClipEndsOrTheNextTap) {
  auto chip = showChip(clips->bySeconds[2.0]);
  ASSERT_TRUE(h.tap(chip));
  EXPECT_TRUE(moving(*chip));
  EXPECT_TRUE(sounding(*chip));
  h.advance(1.5);
  EXPECT_TRUE(moving(*chip));
  h.advance(1);
  EXPECT_FALSE(moving(*chip));
  EXPECT_FALSE(sounding(*chip));
  EXPECT_TRUE(logs.contains(kStopLine));

  // Second tap stops halfway; the third plays the whole clip again.
  ASSERT_TRUE(h.tap(chip));
  h.advance(1);
  // A tap on a playing chip stops it at once, 1 s into the 2 s clip.
  ASSERT_TRUE(h.tap(chip));
  EXPECT_FALSE(moving(*chip));
  EXPECT_FALSE(sounding(*chip));
  // A new tap restarts from the beginning: it still plays at 1.5 s instead of ending after the 1 s
  // left from before.
  ASSERT_TRUE(h.tap(chip));
  h.advance(1.5);
  EXPECT_TRUE(moving(*chip));
  EXPECT_TRUE(sounding(*chip));
  h.advance(1);
  EXPECT_FALSE(moving(*chip));
  EXPECT_EQ(chip->audioIconView()->currentImage().name(), "playRecord");
}

// Only weak pointers and the button survive chip.reset(). Expiry after the delete tap proves the
// strip released both the chip and its player. After the 15 s wait, which outlasts the 12.7 s
// clip, no stop line appears.
TEST_F(AudioViewTest, DeletingThePlayingChipEndsThePlayback) {
  auto chip = showChip(clips->bySeconds[12.7]);
  ASSERT_TRUE(h.tap(chip));
  ASSERT_TRUE(sounding(*chip));
  std::weak_ptr<media::AudioPlayer> player = chip->audioUtility()->avPlay();
  std::weak_ptr<AudioView> gone = chip;
  auto deleteButton = chip->deleteBtn();
  chip.reset();
  ASSERT_TRUE(h.tap(deleteButton));
  EXPECT_TRUE(gone.expired());
  EXPECT_TRUE(player.expired());
  EXPECT_EQ(media->audio, nullptr);
  h.advance(15);
  EXPECT_FALSE(logs.contains(kStopLine));
}

TEST_F(AudioViewTest, SwitchingToPhotosHidesThePlayingChipAndTheClipPlaysOn) {
  auto chip = showChip(clips->bySeconds[2.0]);
  ASSERT_TRUE(h.tap(chip));
  // emplace makes images an engaged but empty list, which is enough for the strip to switch to
  // photos.
  media->images.emplace();
  strip->setupImageLoadViewWithImages(media);
  EXPECT_TRUE(chip->isHidden());
  EXPECT_TRUE(sounding(*chip));
  // The hidden chip still finishes its 2.0 s clip, and both player and animation stop at the end.
  h.advance(2.5);
  EXPECT_FALSE(sounding(*chip));
  EXPECT_FALSE(moving(*chip));
}

TEST_F(AudioViewTest, AClipThatCannotPlayLeavesTheSpeakerStill) {
  // Covers an undecodable file and a path with no file: the tap is taken but nothing starts, so no
  // stop line is logged.
  for (const std::string& path : {clips->broken, clips->folder + "/gone.mp3"}) {
    SCOPED_TRACE(path);
    auto chip = showChip(path);
    ASSERT_TRUE(h.tap(chip));
    EXPECT_FALSE(moving(*chip));
    EXPECT_FALSE(sounding(*chip));
  }
  EXPECT_FALSE(logs.contains(kStopLine));
}

}  // namespace
