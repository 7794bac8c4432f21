/*
 * Exercises movie export to a small MP4 by driving sessions on the main run loop with a manual
 * clock and then reading the written file back with FFmpeg stream data. `start` configures a
 * session with the low-quality preset, an output path and MPEG-4 as the type, and counts
 * completions through a caller-owned integer. `waitFor` spins the loop until that count is
 * reached, then checks that no second report arrives. `read` turns the output into an `Output`
 * value and checks the codecs along the way. The cases cover rotation, scaling and frame-rate
 * caps, tiny and non-movie sources, cancelling, and two exports at once.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/foundation/FileUrl.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/AssetExportSession.h"
#include "platform/media/ImageGenerator.h"
#include "platform/media/MediaInput.h"
#include "support/TempHome.h"
#include "support/TestMedia.h"
#include "TinyMovie.h"

namespace {

using media::AssetExportSession;
using media::ExportStatus;

// What the tests read back from a written MP4.
struct Output {
  // Stays zero when `read` cannot open the file or finds no video stream, so later size checks
  // fail instead of crashing.
  int width = 0;
  int height = 0;
  int rotation = 0;
  double frameRate = 0;
  double seconds = 0;
  // Set only when the file has an audio stream, so a silent source is expected to come out with no
  // track at all.
  bool hasSound = false;
};

class AssetExportSessionTest : public ::testing::Test {
 protected:
  // Clears anything a previous test left queued on the shared main loop before switching it to the
  // manual clock.
  void SetUp() override {
    loop.reset();
    loop.useManualClock(true);
  }
  // Puts the main loop back on the real clock so later tests that expect real time are not
  // affected.
  void TearDown() override {
    loop.reset();
    loop.useManualClock(false);
  }

  // Builds a source movie in the temporary home; a failed build is recorded but the path is still
  // returned, so the export then reports the failure.
  std::string movie(const std::string& name, const testmedia::Movie& settings) {
    std::string path = home.path() + "/" + name;
    EXPECT_TRUE(testmedia::makeMovie(path, settings)) << name;
    return path;
  }

  // `completions` must outlive the session's completion call, because the lambda writes through
  // the pointer. The lambda captures the raw session pointer, so the completion holds no
  // ownership; the returned `shared_ptr` keeps the session alive.
  std::shared_ptr<AssetExportSession> start(const std::string& source, const std::string& output, int* completions) {
    auto session = AssetExportSession::withAsset(
        media::Asset::withUrl(foundation::fileUrlWithPath(source), true), media::kExportPresetLowQuality);
    session->outputURL = foundation::fileUrlWithPath(output);
    session->outputFileType = media::kFileTypeMPEG4;
    session->exportAsynchronously([completions, session = session.get(), this] {
      EXPECT_TRUE(loop.isLoopThread());
      // The status is final by the time the completion runs.
      EXPECT_GE(static_cast<int>(session->status()), 3);
      ++*completions;
    });
    return session;
  }

  // The `ASSERT` only leaves this helper, so the test itself keeps running after a timeout and its
  // later checks report what went wrong.
  void waitFor(const int& completions, int count) {
    ASSERT_TRUE(loop.runUntil([&] { return completions >= count; }, std::chrono::seconds(60)));
    loop.runOnce();  // a second report would have been posted by now
    EXPECT_EQ(completions, count);
  }

  // Exports the movie with the low-quality preset and waits for the end.
  std::shared_ptr<AssetExportSession> exportMovie(const std::string& source, const std::string& output) {
    int completions = 0;
    auto session = start(source, output, &completions);
    waitFor(completions, 1);
    return session;
  }

  // Returns a default `Output` on any open or stream failure so each caller's field checks still
  // run.
  static Output read(const std::string& path) {
    Output out;
    auto input = media::MediaInput::openFile(path);
    EXPECT_TRUE(input) << path;
    if (!input) return out;
    AVStream* video = input->bestStream(AVMEDIA_TYPE_VIDEO);
    EXPECT_TRUE(video);
    if (!video) return out;
    EXPECT_EQ(video->codecpar->codec_id, AV_CODEC_ID_H264);
    // The mask drops FFmpeg's constraint flag bits, so both Baseline and Constrained Baseline
    // match.
    EXPECT_EQ(video->codecpar->profile & 0xff, FF_PROFILE_H264_BASELINE);
    out.width = video->codecpar->width;
    out.height = video->codecpar->height;
    out.rotation = media::displayRotation(*video);
    out.frameRate = av_q2d(video->avg_frame_rate);
    // The container duration is in `AV_TIME_BASE` units, which gives seconds after the division.
    out.seconds = static_cast<double>(input->format()->duration) / AV_TIME_BASE;
    if (AVStream* audio = input->bestStream(AVMEDIA_TYPE_AUDIO)) {
      out.hasSound = true;
      EXPECT_EQ(audio->codecpar->codec_id, AV_CODEC_ID_AAC);
      EXPECT_EQ(audio->codecpar->profile, FF_PROFILE_AAC_LOW);
      EXPECT_EQ(audio->codecpar->ch_layout.nb_channels, 1);
      // The export is expected to mix any source down to mono at 22050 Hz, whatever the source's
      // channel count.
      EXPECT_EQ(audio->codecpar->sample_rate, 22050);
      EXPECT_GT(audio->codecpar->bit_rate, 16000);
      EXPECT_LT(audio->codecpar->bit_rate, 48000);
    }
    return out;
  }

  foundation::RunLoop& loop = foundation::RunLoop::main();
  TempHome home;
};

TEST_F(AssetExportSessionTest, AMovieFilmedUprightBecomesASmallMp4KeepingItsRotation) {
  testmedia::Movie filmed;
  filmed.rotation = 90;
  // A 90-degree turn is stored in the track's display metadata; the picture itself stays
  // landscape.
  const std::string source = movie("竖拍 movie.mov", filmed);
  auto asset = media::Asset::withUrl(foundation::fileUrlWithPath(source));
  // A real movie is offered exactly one preset, the low-quality one used by `start`.
  EXPECT_EQ(AssetExportSession::exportPresetsCompatibleWithAsset(asset),
            std::vector<std::string>{media::kExportPresetLowQuality});

  const std::string output = home.path() + "/视频 out.mp4";
  auto session = exportMovie(source, output);
  EXPECT_EQ(session->status(), ExportStatus::Completed);
  EXPECT_EQ(session->error(), "");
  Output out = read(output);
  // Stored landscape and turned a quarter on screen: 144×192 as the reader sees it.
  EXPECT_EQ(out.width, 192);
  EXPECT_EQ(out.height, 144);
  EXPECT_EQ(out.rotation, 90);
  EXPECT_NEAR(out.frameRate, 15, 0.01);
  EXPECT_NEAR(out.seconds, filmed.seconds, 0.1);
  EXPECT_TRUE(out.hasSound);
}

// The sizes fit a 192×144 box without enlarging. For 480×640 the scale is min(192/480, 144/640) =
// 0.225, which gives 108×144. For 250×150 it is 0.768, which gives 192×115.2, rounded to the even
// 114. The rate is capped at 15 fps, so 30 and 25 give 15, while 10 stays 10.
TEST_F(AssetExportSessionTest, PictureSizeAndRateFollowTheSourceWithoutEnlargingIt) {
  struct Case {
    const char* name;
    int width, height, fps, audioChannels;
    int outWidth, outHeight;
    double outRate;
  } cases[] = {
      {"stored portrait", 480, 640, 30, 2, 108, 144, 15},
      {"small and slow, no sound", 160, 120, 10, 0, 160, 120, 10},
      {"rounded to even sides", 250, 150, 25, 1, 192, 114, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testmedia::Movie settings;
    settings.width = c.width;
    settings.height = c.height;
    settings.fps = c.fps;
    settings.audioChannels = c.audioChannels;
    // Each case writes its own output file, named after the case, so no run can read another's
    // result.
    const std::string output = home.path() + "/" + c.name + ".mp4";
    auto session = exportMovie(movie(std::string(c.name) + ".mov", settings), output);
    ASSERT_EQ(session->status(), ExportStatus::Completed);
    Output out = read(output);
    EXPECT_EQ(out.width, c.outWidth);
    EXPECT_EQ(out.height, c.outHeight);
    EXPECT_EQ(out.rotation, 0);
    EXPECT_NEAR(out.frameRate, c.outRate, 0.01);
    EXPECT_NEAR(out.seconds, settings.seconds, 0.1);
    EXPECT_EQ(out.hasSound, c.audioChannels > 0);
  }
}

// A movie of one pixel comes out at the encoder's smallest picture, whose
// still the compose screen's strip then shows.
TEST_F(AssetExportSessionTest, AMovieOfOnePixelBecomesTwoByTwoWithAStill) {
  const std::string source = home.path() + "/一个像素.mov";
  // Built by `makeTinyMovie` because the shared movie builder is not used for a 1×1 source here.
  ASSERT_TRUE(testmedia::makeTinyMovie(source, 1, 1));
  const std::string output = home.path() + "/一个像素.mp4";
  auto session = exportMovie(source, output);
  ASSERT_EQ(session->status(), ExportStatus::Completed);
  Output out = read(output);
  EXPECT_EQ(out.width, 2);
  EXPECT_EQ(out.height, 2);

  media::ImageGenerator generator(media::Asset::withUrl(foundation::fileUrlWithPath(output)));
  generator.appliesPreferredTrackTransform = true;
  generator.maximumSize = {375, 640};
  // The still must decode at the file's own 2×2 size, because `maximumSize` limits the size and
  // does not enlarge.
  const graphics::Image still = generator.copyImageAtTime(0);
  EXPECT_EQ(still.pixelWidth(), 2);
  EXPECT_EQ(still.pixelHeight(), 2);
}

// Covers audio only, text with a movie extension, and a missing file. Each must get no preset, and
// exporting anyway must end in `Failed` with the fixed error text.
TEST_F(AssetExportSessionTest, ANonMovieIsNotOfferedAndAForcedExportFailsLeavingNoFile) {
  ASSERT_TRUE(testmedia::makeTone(home.path() + "/tone.wav", 1));
  std::ofstream(home.path() + "/notes.mov") << "not a movie";
  for (const char* name : {"tone.wav", "notes.mov", "missing.mov"}) {
    SCOPED_TRACE(name);
    const std::string source = home.path() + "/" + name;
    EXPECT_TRUE(AssetExportSession::exportPresetsCompatibleWithAsset(
                    media::Asset::withUrl(foundation::fileUrlWithPath(source)))
                    .empty());
    // The caller's placeholder, made to claim the name, goes too.
    const std::string output = home.path() + "/" + name + ".mp4";
    // Creates an empty file at the output path so the test can check that a failed export removes
    // the existing file too.
    std::ofstream(output).close();
    auto session = exportMovie(source, output);
    EXPECT_EQ(session->status(), ExportStatus::Failed);
    EXPECT_EQ(session->error(), "视频压缩失败");
    EXPECT_FALSE(std::filesystem::exists(output));
  }
}

// A 10-second source makes it likely that the export is still running when `cancelExport` is
// called.
TEST_F(AssetExportSessionTest, ACancelledExportReportsCancelledAndLeavesNoFile) {
  testmedia::Movie longer;
  longer.seconds = 10;
  const std::string source = movie("long.mov", longer);
  const std::string output = home.path() + "/long.mp4";
  int completions = 0;
  auto session = start(source, output, &completions);
  // Cancels before the loop has run at all; the completion must still be delivered once, through
  // `waitFor`.
  session->cancelExport();
  waitFor(completions, 1);
  EXPECT_EQ(session->status(), ExportStatus::Cancelled);
  EXPECT_EQ(session->error(), "");
  // A cancelled export reports an empty error, unlike a failed one, and leaves no partial file.
  EXPECT_FALSE(std::filesystem::exists(output));
}

TEST_F(AssetExportSessionTest, TwoExportsAtOnceEachReportOnTheirOwn) {
  testmedia::Movie turned;
  turned.rotation = 270;
  testmedia::Movie plain;
  plain.width = 320;
  plain.height = 240;
  const std::string turnedOut = home.path() + "/turned.mp4";
  const std::string plainOut = home.path() + "/plain.mp4";
  int turnedDone = 0;
  int plainDone = 0;
  auto first = start(movie("turned.mov", turned), turnedOut, &turnedDone);
  auto second = start(movie("plain.mov", plain), plainOut, &plainDone);
  // Waits on the sum so that neither export's speed decides the order; the exact counts below then
  // catch a session that reported twice or reported for the other.
  ASSERT_TRUE(loop.runUntil([&] { return turnedDone + plainDone >= 2; }, std::chrono::seconds(60)));
  EXPECT_EQ(turnedDone, 1);
  EXPECT_EQ(plainDone, 1);
  EXPECT_EQ(first->status(), ExportStatus::Completed);
  EXPECT_EQ(second->status(), ExportStatus::Completed);
  Output a = read(turnedOut);
  Output b = read(plainOut);
  EXPECT_EQ(a.rotation, 270);
  EXPECT_EQ(b.rotation, 0);
  // A 320×240 source is scaled by 0.6 to fill the 192×144 box exactly.
  EXPECT_EQ(b.width, 192);
  EXPECT_EQ(b.height, 144);
}

}  // namespace
