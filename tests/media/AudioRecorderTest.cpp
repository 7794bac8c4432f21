/*
 * Tests a recorder that takes its input from a file set as the microphone feed and writes a WAV
 * file whose samples start at byte 4096. Time is driven by the manual main-loop clock, so each
 * second advanced should add 8000 stereo 16-bit frames, or 32000 bytes. The fixture makes a
 * recorder on a fixed path with default settings, wires a `Reports` delegate, and clears the feed
 * on teardown. `decoded` reads the file back with FFmpeg so the tests can compare samples with the
 * raw bytes. A separate test checks that the permission request follows a setting and answers on
 * another thread.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/media/AudioDecoder.h"
#include "platform/media/AudioRecorder.h"
#include "platform/media/MediaDuration.h"
#include "platform/media/RecordPermission.h"
#include "support/TempHome.h"
#include "support/TestMedia.h"

namespace {

using namespace std::chrono_literals;

struct Reports : media::AudioRecorderDelegate {
  // One entry per finish report, holding its success flag, so both the number and the outcome of
  // reports can be checked.
  std::vector<bool> finishes;
  std::vector<std::string> errors;
  void audioRecorderDidFinishRecording(const std::shared_ptr<media::AudioRecorder>&, bool ok) override {
    finishes.push_back(ok);
  }
  void audioRecorderEncodeErrorDidOccur(const std::shared_ptr<media::AudioRecorder>&, const std::string& e) override {
    errors.push_back(e);
  }
};

class AudioRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override { foundation::RunLoop::main().useManualClock(true); }
  void TearDown() override {
    // Clears the feed so the next test does not record from a file this one made.
    media::MicrophoneSource::setFeed(std::nullopt);
    foundation::RunLoop::main().reset();
    foundation::RunLoop::main().useManualClock(false);
  }
  // Every recorder writes to the same path in the temporary home, and the feed must be set before
  // the recorder is made.
  std::shared_ptr<media::AudioRecorder> recorder(const std::string& feed) {
    media::MicrophoneSource::setFeed(feed);
    auto made = media::AudioRecorder::withPath(home.path() + "/录音.pcm", media::RecordSettings{});
    made->setDelegate(reports);
    return made;
  }
  // The finish report is asynchronous, so this helper runs the loop until one arrives or 5 seconds
  // pass.
  void stopAndWait(media::AudioRecorder& r) {
    r.stop();
    foundation::RunLoop::main().runUntil([&] { return !reports->finishes.empty(); }, 5s);
  }
  std::string bytes(const std::string& path) { return foundation::readWholeFile(path).value_or(""); }
  // The recording as FFmpeg decodes it, at its own rate and channels.
  std::vector<std::int16_t> decoded(const std::string& path) {
    auto decoder = media::AudioDecoder::open(media::MediaInput::openFile(path), 8000, 2);
    std::vector<std::int16_t> all;
    if (!decoder) return all;
    // Holds 4096 stereo frames; `read` returns a frame count, so 2×n samples are copied, and a
    // return of 0 ends the loop.
    std::vector<std::int16_t> chunk(2 * 4096);
    while (std::size_t n = decoder->read(chunk.data(), 4096)) all.insert(all.end(), chunk.begin(), chunk.begin() + 2 * n);
    return all;
  }
  TempHome home;
  std::shared_ptr<Reports> reports = std::make_shared<Reports>();
};

TEST_F(AudioRecorderTest, FiveSecondsOfClockMakeAWavOfExactly40000FramesWithTheFeedThenSilence) {
  const std::string feed = home.path() + "/tone.wav";
  ASSERT_TRUE(testmedia::makeTone(feed, 2));  // tone left, silence right
  auto r = recorder(feed);
  r->setMeteringEnabled(true);
  ASSERT_TRUE(r->record());
  EXPECT_TRUE(r->isRecording());
  foundation::RunLoop::main().advance(1s);
  r->updateMeters();
  EXPECT_GT(r->averagePowerForChannel(0), -30);
  foundation::RunLoop::main().advance(4s);
  stopAndWait(*r);
  EXPECT_FALSE(r->isRecording());
  EXPECT_EQ(reports->finishes, std::vector<bool>{true});
  EXPECT_TRUE(reports->errors.empty());

  const std::string file = bytes(r->path());
  // 4096 header bytes plus 5 s × 8000 frames × 4 bytes, or 160000 data bytes.
  ASSERT_EQ(file.size(), 4096u + 40000u * 4);
  EXPECT_EQ(file.substr(0, 4), "RIFF");
  // A `JUNK` chunk at byte 36 pads the header, which puts the `data` chunk header at 4088 and its
  // samples at 4096.
  EXPECT_EQ(file.substr(36, 4), "JUNK");
  EXPECT_EQ(file.substr(4088, 4), "data");
  ASSERT_TRUE(media::durationOfFile(r->path()));
  EXPECT_DOUBLE_EQ(*media::durationOfFile(r->path()), 5.0);

  auto samples = decoded(r->path());
  ASSERT_EQ(samples.size(), 80000u);
  // The sample at byte 4096 is the first of the decoded stream.
  EXPECT_EQ(std::memcmp(file.data() + 4096, samples.data(), samples.size() * 2), 0);
  int loudLeft = 0, loudRight = 0, loudAfterFeed = 0;
  for (std::size_t f = 0; f < 40000; ++f) {
    // The 2-second feed covers frames 0 to 15999. Over 8000 of those left samples must exceed
    // 1000, the right channel must stay zero, and everything after the feed must be silent.
    if (f < 16000 && std::abs(samples[2 * f]) > 1000) ++loudLeft;
    if (std::abs(samples[2 * f + 1]) > 0) ++loudRight;
    if (f >= 16000 && samples[2 * f] != 0) ++loudAfterFeed;
  }
  EXPECT_GT(loudLeft, 8000);
  EXPECT_EQ(loudRight, 0);
  EXPECT_EQ(loudAfterFeed, 0);
}

TEST_F(AudioRecorderTest, APauseRecordsNothingAndDeleteLeavesNothing) {
  const std::string feed = home.path() + "/tone.wav";
  ASSERT_TRUE(testmedia::makeTone(feed, 10));
  auto r = recorder(feed);
  ASSERT_TRUE(r->record());
  foundation::RunLoop::main().advance(2s);
  // Time advanced while paused is not recorded: 2 s before the pause and 1 s after it give 3 s, or
  // 24000 frames.
  r->pause();
  EXPECT_FALSE(r->isRecording());
  foundation::RunLoop::main().advance(3s);
  ASSERT_TRUE(r->record());
  foundation::RunLoop::main().advance(1s);
  // Deleting is refused while recording, so the file survives until after `stop`.
  EXPECT_FALSE(r->deleteRecording());  // not while it records
  stopAndWait(*r);
  EXPECT_EQ(bytes(r->path()).size(), 4096u + 24000u * 4);
  EXPECT_DOUBLE_EQ(r->currentTime(), 3.0);

  EXPECT_TRUE(r->deleteRecording());
  EXPECT_FALSE(std::filesystem::exists(r->path()));
}

TEST_F(AudioRecorderTest, StoppedBeforeTheClockMovesItLeavesAnEmptyRecording) {
  const std::string feed = home.path() + "/tone.wav";
  ASSERT_TRUE(testmedia::makeTone(feed, 1));
  auto r = recorder(feed);
  ASSERT_TRUE(r->record());
  // Stopping before any clock advance leaves only the 4096-byte header and a time of zero.
  stopAndWait(*r);
  EXPECT_EQ(reports->finishes, std::vector<bool>{true});
  EXPECT_TRUE(reports->errors.empty());
  EXPECT_EQ(bytes(r->path()).size(), 4096u);
  EXPECT_DOUBLE_EQ(r->currentTime(), 0.0);
}

TEST_F(AudioRecorderTest, WithoutASourceTheRecordingFailsAndIsReported) {
  std::ofstream(home.path() + "/notes.txt") << "no sound here";
  // A missing file and a text file both count as no source.
  for (const std::string& feed : {home.path() + "/missing.wav", home.path() + "/notes.txt"}) {
    SCOPED_TRACE(feed);
    reports = std::make_shared<Reports>();
    auto r = recorder(feed);
    // `record` fails at once, but the failed finish and one encode error still arrive through the
    // loop, and no file is left behind.
    EXPECT_FALSE(r->record());
    EXPECT_FALSE(r->isRecording());
    foundation::RunLoop::main().runUntil([&] { return !reports->finishes.empty(); }, 5s);
    EXPECT_EQ(reports->finishes, std::vector<bool>{false});
    EXPECT_EQ(reports->errors.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(r->path()));
  }
}

TEST(RecordPermission, FollowsTheSettingAndAnswersOnAnotherThread) {
  struct Case {
    const char* setting;
    bool granted;
  };
  // An empty setting grants permission, as "granted" does; only "denied" refuses it.
  for (const Case& c : {Case{"denied", false}, Case{"granted", true}, Case{"", true}}) {
    SCOPED_TRACE(c.setting);
    foundation::changeSetting("LANXI_MIC_PERMISSION", c.setting);
    std::promise<std::pair<bool, std::thread::id>> answer;
    media::requestRecordPermission([&](bool granted) { answer.set_value({granted, std::this_thread::get_id()}); });
    // Blocks this thread until the callback runs, so the answer must come from another thread or
    // this would hang.
    auto [granted, thread] = answer.get_future().get();
    EXPECT_EQ(granted, c.granted);
    EXPECT_NE(thread, std::this_thread::get_id());
  }
  // Clears the setting so later tests see the default.
  foundation::changeSetting("LANXI_MIC_PERMISSION", "");
}

}  // namespace
