/*
 * Tests AudioUtility, which records microphone input into a PCM file, converts it off the main
 * loop to a mono MP3, and plays clips, telling an AudioUtilityDelegate of each finish, conversion
 * result and stop. The fixture runs the main RunLoop on a manual clock, so record() moves time by
 * hand while the microphone reads a feed file, and converted() spins the loop until the delegate
 * hears of the MP3. Owner records every callback and can keep the MP3 or drop the utility
 * mid-callback; decode() and rms() read a result back through FFmpeg to check rate, channels,
 * length and loudness. convertRecordingToMp3 is also run directly on recordings written by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/foundation/FileUrl.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/AudioDecoder.h"
#include "platform/media/AudioSession.h"
#include "platform/media/MediaDuration.h"
#include "publish/AudioUtility.h"
#include "publish/MediaFile.h"
#include "publish/MediaFolders.h"
#include "publish/Mp3Conversion.h"
#include "support/RequestRoad.h"
#include "support/TempHome.h"
#include "support/TestMedia.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Owner counts record finishes, collects each reported MP3 URL, empty on a failure, and each
// stopped player; keepsMp3 takes the utility's mp3File during the report, and
// dropsUtilityWhenConverted releases the utility from inside the callback.
struct Owner : AudioUtilityDelegate {
  int recordFinishes = 0;
  std::vector<std::optional<std::string>> mp3Urls;
  std::vector<std::shared_ptr<media::AudioPlayer>> stops;
  std::shared_ptr<AudioUtility> utility;
  bool dropsUtilityWhenConverted = false;
  bool keepsMp3 = false;
  std::shared_ptr<MediaFile> kept;
  void recordAudioFinish() override { ++recordFinishes; }
  void convertMp3FinishWithMp3URL(const std::optional<std::string>& url) override {
    mp3Urls.push_back(url);
    if (keepsMp3) kept = utility->mp3File();
    if (dropsUtilityWhenConverted) utility.reset();
  }
  void audioPlayerStopWithPlayer(const std::shared_ptr<media::AudioPlayer>& player) override {
    stops.push_back(player);
  }
};

// A missing file reads as an empty string.
std::string bytesOf(const std::string& path) { return foundation::readWholeFile(path).value_or(""); }

struct Decoded {
  int rate = 0;
  int channels = 0;
  std::vector<std::int16_t> samples;
};
// The file as FFmpeg hands it out, at its own rate and channel count.
Decoded decode(const std::string& path) {
  // Returns an empty Decoded when the file cannot be opened or has no audio stream; otherwise the
  // decoder is opened at the stream's own rate and channel count, so samples come back unconverted
  // and interleaved.
  Decoded d;
  auto input = media::MediaInput::openFile(path);
  if (!input || !input->bestStream(AVMEDIA_TYPE_AUDIO)) return d;
  auto* par = input->bestStream(AVMEDIA_TYPE_AUDIO)->codecpar;
  d.rate = par->sample_rate;
  d.channels = par->ch_layout.nb_channels;
  auto decoder = media::AudioDecoder::open(std::move(input), d.rate, d.channels);
  std::vector<std::int16_t> chunk(4096 * static_cast<std::size_t>(d.channels));
  // read returns frames, not samples, so each chunk appends n times the channel count values; a
  // zero return ends the loop.
  while (std::size_t n = decoder->read(chunk.data(), 4096)) {
    d.samples.insert(d.samples.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(n) * d.channels);
  }
  return d;
}

// Root mean square over indices from up to to, taking every step-th value; step 2 picks one
// channel out of interleaved stereo. The range is cut at the vector's size, and an empty range
// gives 0.
double rms(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to, std::size_t step = 1) {
  double sum = 0;
  std::size_t n = 0;
  for (std::size_t i = from; i < to && i < samples.size(); i += step, ++n) sum += double(samples[i]) * samples[i];
  return n ? std::sqrt(sum / n) : 0;
}

class AudioUtilityTest : public ::testing::Test {
 protected:
  // The manual clock lets tests move time with advance(); TearDown clears the feed and resets the
  // loop so no timer or feed carries into the next test.
  void SetUp() override {
    foundation::RunLoop::main().useManualClock(true);
    owner->utility = std::make_shared<AudioUtility>();
    owner->utility->setDelegate(owner);
  }
  void TearDown() override {
    media::MicrophoneSource::setFeed(std::nullopt);
    foundation::RunLoop::main().reset();
    foundation::RunLoop::main().useManualClock(false);
  }
  std::string cache() const { return mediafolders::path("audio_cache"); }
  std::vector<std::string> cacheFiles() const { return mediafolders::names("audio_cache"); }
  // Until the conversion has reported its end.
  bool converted() {
    // Spins the main loop until the delegate has an entry or 30 seconds pass, returning whether
    // the condition was met.
    return foundation::RunLoop::main().runUntil([&] { return !owner->mp3Urls.empty(); }, 30s);
  }
  // Records the feed for the span of the clock, as the compose screen does.
  void record(const std::string& feed, std::chrono::milliseconds span) {
    // setFeed makes the microphone read from that file; advancing the clock by span gives the
    // recording its length before stop, and the final wait lets the finish callback arrive.
    media::MicrophoneSource::setFeed(feed);
    owner->utility->audioRecorder()->record();
    foundation::RunLoop::main().advance(span);
    owner->utility->audioRecorder()->stop();
    foundation::RunLoop::main().runUntil([&] { return owner->recordFinishes == 1; }, 5s);
  }

  TempHome home;
  foundation::LogCapture logs;
  // Shared so the utility can be handed it as its delegate.
  std::shared_ptr<Owner> owner = std::make_shared<Owner>();
};

TEST_F(AudioUtilityTest, APlaybackOnlyUtilitySetsTheSessionAndLeavesNoFile) {
  ASSERT_TRUE(testmedia::makeAudio(home.path() + "/clip.mp3", 1, {"-c:a", "libmp3lame"}));
  owner->utility->playAudioWithURL(foundation::fileUrlWithPath(home.path() + "/clip.mp3"));
  EXPECT_TRUE(owner->utility->avPlay()->isPlaying());
  const auto& session = media::AudioSession::sharedInstance();
  EXPECT_TRUE(session.isActive());
  EXPECT_EQ(session.category(), media::AudioSession::kCategoryPlayAndRecord);
  EXPECT_EQ(session.categoryOptions(), media::AudioSession::kCategoryOptionDefaultToSpeaker);
  // Playing alone creates no cache folder under Documents.
  EXPECT_FALSE(fs::exists(home.path() + "/Documents/quillon_cache_data"));
}

TEST_F(AudioUtilityTest, ARecordingBecomesAMonoMp3OfItsLeftChannelThatSaysItsLength) {
  const std::string feed = home.path() + "/tone.wav";
  ASSERT_TRUE(testmedia::makeTone(feed, 60));  // the tone on the left, silence on the right
  record(feed, 60s);
  EXPECT_TRUE(logs.contains("录音完成"));
  const std::string pcm = owner->utility->pcmFilePathStr();
  // A 4096-byte header then 60 s × 8000 Hz × 4 bytes a frame, two 16-bit channels: 4096 + 1920000
  // = 1924096 bytes. The name has the length of the timestamp pattern, 18 characters.
  EXPECT_EQ(fs::file_size(pcm), 4096u + 60u * 8000 * 4);
  EXPECT_EQ(owner->utility->pcmFileName().size(), std::string("yyyyMMddHHmmss.pcm").size());
  const std::string wav = bytesOf(pcm);

  // The conversion runs off the main loop, which hears of its end.
  owner->keepsMp3 = true;
  owner->utility->toMp3();
  EXPECT_TRUE(owner->utility->isConverting());
  ASSERT_TRUE(converted());
  ASSERT_TRUE(owner->mp3Urls[0]);
  EXPECT_TRUE(logs.contains("转为mp3成功"));
  const std::string mp3 = *foundation::pathOfFileUrl(*owner->mp3Urls[0]);
  EXPECT_EQ(fs::path(mp3).parent_path(), fs::path(cache()));
  EXPECT_EQ(fs::path(mp3).extension(), ".mp3");
  // The tolerance is four MP3 frames: 4 × 576 samples / 8000 Hz = 0.288 s.
  EXPECT_NEAR(media::durationOfFile(mp3).value_or(0), 60, 4 * 576 / 8000.0);
  // A player that reads the header alone is told the clip's length: the
  // first frame carries the encoder's tag.
  auto input = media::MediaInput::openFile(mp3);
  ASSERT_TRUE(input);
  // Dividing by AV_TIME_BASE turns the container's duration into seconds.
  EXPECT_NEAR(double(input->format()->duration) / AV_TIME_BASE, 60, 0.25);

  Decoded d = decode(mp3);
  EXPECT_EQ(d.rate, 8000);
  EXPECT_EQ(d.channels, 1);
  // The tag tells the decoder the encoder's delay and padding, which it
  // leaves out: the recording's samples, no more, no fewer.
  EXPECT_GE(d.samples.size(), 480000u);
  EXPECT_LT(d.samples.size(), 480000u + 4 * 576);
  // The tone, not a mix with the silent right channel (half as loud).
  std::vector<std::int16_t> pcmSamples(wav.size() / 2 - 2048);
  std::memcpy(pcmSamples.data(), wav.data() + 4096, pcmSamples.size() * 2);
  const double left = rms(pcmSamples, 0, pcmSamples.size(), 2);
  EXPECT_GT(left, 1000);
  // The MP3's level, leaving out one second at each end, must be within 15 % of the left
  // channel's.
  EXPECT_NEAR(rms(d.samples, 8000, d.samples.size() - 8000), left, left * 0.15);

  // The recording went once the MP3 was made.
  ASSERT_TRUE(harness::runUntilAllIdle());
  // Once all work is idle only the MP3 remains in the cache; the recording was deleted.
  EXPECT_EQ(cacheFiles(), std::vector<std::string>{fs::path(mp3).filename().string()});
}

TEST_F(AudioUtilityTest, TheMp3StaysWhileItsOwnerKeepsIt) {
  // A recording written by hand: the header plus one second of silent stereo frames.
  std::ofstream(owner->utility->pcmFilePathStr(), std::ios::binary) << std::string(4096 + 8000 * 4, '\0');
  owner->keepsMp3 = true;
  owner->utility->toMp3();
  ASSERT_TRUE(converted());
  ASSERT_TRUE(owner->kept);
  // The file outlives the report for as long as the kept MediaFile does, and is gone once that
  // last holder lets go.
  EXPECT_EQ(owner->utility->mp3File(), nullptr);  // the report is over
  ASSERT_TRUE(harness::runUntilAllIdle());
  EXPECT_EQ(cacheFiles(), std::vector<std::string>{fs::path(owner->kept->path()).filename().string()});
  owner->kept.reset();
  ASSERT_TRUE(harness::runUntilAllIdle());
  EXPECT_EQ(cacheFiles(), std::vector<std::string>{});
}

// A recording of the recorder's layout: header, then interleaved frames.
TEST_F(AudioUtilityTest, TheConversionTakesWhatARecordingHoldsAndFailsOnWhatItCannotRead) {
  const std::string header(4096, 'h');
  const std::string second(8000 * 4, '\0');
  struct Case {
    const char* name;
    std::optional<std::string> pcm;  // nothing: no recording file
    bool mp3Writable;
    bool converts;
    bool pcmIsFolder = false;
  };
  // A header alone converts; fewer bytes than the header fail; three bytes short of a 4-byte frame
  // are tolerated; a missing file, an MP3 path inside a regular file, and a folder where the
  // recording should be all fail.
  const Case cases[] = {
      {"header only", header, true, true},
      {"shorter than the header", std::string(100, 'h'), true, false},
      {"a second and an incomplete frame", header + second + "abc", true, true},
      {"missing recording", std::nullopt, true, false},
      {"unwritable MP3 folder", header + second, false, false},
      // Opens, then fails to read once the MP3 is begun.
      {"a folder in place of the recording", std::nullopt, true, false, true},
  };
  std::atomic<bool> cancelled{false};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string pcm = home.path() + "/in.pcm";
    fs::remove_all(pcm);
    if (c.pcmIsFolder) fs::create_directory(pcm);
    if (c.pcm) std::ofstream(pcm, std::ios::binary) << *c.pcm;
    // A folder that is a file: not even root writes there.
    const std::string mp3 = c.mp3Writable ? home.path() + "/out.mp3" : pcm + "/out.mp3";
    std::atomic<double> done{0};
    // Returns an empty string on success, else a failure message; on success done must reach
    // exactly 1.0, and cancelled stays false throughout.
    const std::string failure = convertRecordingToMp3(pcm, mp3, cancelled, done);
    EXPECT_EQ(failure.empty(), c.converts) << failure;
    if (c.converts) {
      EXPECT_EQ(done, 1.0);
      EXPECT_TRUE(media::MediaInput::openFile(mp3));
    }
  }
}

TEST_F(AudioUtilityTest, TheIncompleteLastFrameIsNotEncoded) {
  const std::string body = std::string(4096, 'h') + std::string(8000 * 4, '\0');
  std::vector<std::size_t> lengths;
  std::atomic<bool> cancelled{false};
  std::atomic<double> done{0};
  // The same second converted with and without three stray bytes; the partial frame adds no
  // samples, so both decodes match, and one second gives at least 8000 samples.
  for (const std::string& tail : {std::string(), std::string("abc")}) {
    std::ofstream(home.path() + "/in.pcm", std::ios::binary) << body + tail;
    ASSERT_EQ(convertRecordingToMp3(home.path() + "/in.pcm", home.path() + "/out.mp3", cancelled, done), "");
    lengths.push_back(decode(home.path() + "/out.mp3").samples.size());
  }
  EXPECT_EQ(lengths[0], lengths[1]);
  EXPECT_GE(lengths[0], 8000u);
}

TEST_F(AudioUtilityTest, AFailedConversionReportsNoUrlAndLeavesNoFile) {
  // Shorter than the recorder's header.
  std::ofstream(owner->utility->pcmFilePathStr(), std::ios::binary) << std::string(100, 'h');
  owner->utility->toMp3();
  ASSERT_TRUE(converted());
  EXPECT_FALSE(owner->mp3Urls[0]);
  ASSERT_TRUE(harness::runUntilAllIdle());
  EXPECT_EQ(cacheFiles(), std::vector<std::string>{});
}

// A recording of an hour is converted for seconds: a reader who leaves
// meanwhile ends it, and nothing of it is left.
TEST_F(AudioUtilityTest, LettingGoOfTheUtilityEndsItsConversionAndLeavesNoFile) {
  // A minute of silent frames gives the conversion work in flight when the utility is released;
  // the expired weak pointer shows nothing else holds it, and no URL is ever reported.
  std::ofstream(owner->utility->pcmFilePathStr(), std::ios::binary) << std::string(4096 + 60 * 8000 * 4, '\0');
  owner->utility->toMp3();
  std::weak_ptr<AudioUtility> weak = owner->utility;
  owner->utility.reset();
  ASSERT_TRUE(weak.expired());
  ASSERT_TRUE(harness::runUntilAllIdle());
  EXPECT_TRUE(owner->mp3Urls.empty());
  EXPECT_EQ(cacheFiles(), std::vector<std::string>{});
}

TEST_F(AudioUtilityTest, ARecordingWithoutASourceIsNeverConvertedAsGood) {
  // A feed file that does not exist: the recorder still reports a finish and logs its failure
  // line, and the later conversion reports no URL and leaves no file.
  record(home.path() + "/no-such-feed.wav", 2s);
  EXPECT_EQ(owner->recordFinishes, 1);
  EXPECT_TRUE(logs.contains("录音失败："));
  owner->utility->toMp3();
  ASSERT_TRUE(converted());
  EXPECT_FALSE(owner->mp3Urls[0]);
  ASSERT_TRUE(harness::runUntilAllIdle());
  EXPECT_EQ(cacheFiles(), std::vector<std::string>{});
}

TEST_F(AudioUtilityTest, TwoUtilitiesInOneSecondRecordIntoTwoFiles) {
  // Two utilities made back to back get distinct recorder paths although names carry the time to
  // the second, and both files sit in the cache.
  auto other = std::make_shared<AudioUtility>();
  const std::string first = owner->utility->audioRecorder()->path();
  const std::string second = other->audioRecorder()->path();
  EXPECT_NE(first, second);
  EXPECT_EQ(cacheFiles().size(), 2u);
}

TEST_F(AudioUtilityTest, ADelegateThatDropsTheUtilityWhileToldEndsNormally) {
  // 400 bytes after the header are 100 frames; the delegate releasing the last reference inside
  // its callback must still leave exactly one report.
  std::ofstream(owner->utility->pcmFilePathStr(), std::ios::binary) << std::string(4096 + 400, '\0');
  owner->dropsUtilityWhenConverted = true;
  std::weak_ptr<AudioUtility> weak = owner->utility;
  owner->utility->toMp3();
  ASSERT_TRUE(converted());
  EXPECT_EQ(owner->mp3Urls.size(), 1u);
  EXPECT_TRUE(weak.expired());
}

TEST_F(AudioUtilityTest, PlayingTogglesAndReportsEachStop) {
  const std::string clip = home.path() + "/clip.mp3";
  // A two-second mono 8 kHz clip, so the stop timing below is predictable.
  ASSERT_TRUE(testmedia::makeAudio(clip, 2, {"-ac", "1", "-ar", "8000", "-c:a", "libmp3lame"}));
  ASSERT_TRUE(testmedia::makeAudio(home.path() + "/other.mp3", 1, {"-c:a", "libmp3lame"}));
  auto& utility = *owner->utility;
  utility.playAudioWithURL(foundation::fileUrlWithPath(clip));
  auto first = utility.avPlay();
  ASSERT_TRUE(first && first->isPlaying());
  EXPECT_EQ(first->volume(), 1.0f);
  foundation::RunLoop::main().advance(1s);

  // A second request stops it at once; a third plays it from its start.
  utility.playAudioWithURL(foundation::fileUrlWithPath(clip));
  EXPECT_FALSE(first->isPlaying());
  ASSERT_EQ(owner->stops.size(), 1u);
  EXPECT_EQ(owner->stops[0], first);
  utility.playAudioWithURL(foundation::fileUrlWithPath(clip));
  auto third = utility.avPlay();
  ASSERT_TRUE(third && third != first && third->isPlaying());
  // After 1.9 s no stop yet; by 2.2 s the two-second clip has ended and its player is reported.
  foundation::RunLoop::main().advance(1900ms);
  EXPECT_EQ(owner->stops.size(), 1u);
  foundation::RunLoop::main().advance(300ms);
  ASSERT_EQ(owner->stops.size(), 2u);
  EXPECT_EQ(owner->stops[1], third);
  EXPECT_TRUE(logs.contains("播放完成"));

  // Another clip's bytes while one plays only stop it.
  utility.playUrlAudio(bytesOf(clip));
  auto playing = utility.avPlay();
  utility.playUrlAudio(bytesOf(home.path() + "/other.mp3"));
  EXPECT_EQ(utility.avPlay(), playing);
  EXPECT_FALSE(playing->isPlaying());
  EXPECT_EQ(owner->stops.size(), 3u);
}

TEST_F(AudioUtilityTest, NoDataOrNonAudioPlaysAndReportsNothing) {
  ASSERT_TRUE(testmedia::makePicture(home.path() + "/p.png", 16, 16));
  // Empty data, HTML text and a PNG each give no player, as does a missing file; three seconds
  // later still no stop has been reported.
  for (const std::string& data : {std::string(), std::string("<html>not found</html>"), bytesOf(home.path() + "/p.png")}) {
    owner->utility->playUrlAudio(data);
    EXPECT_FALSE(owner->utility->avPlay());
  }
  owner->utility->playAudioWithURL(foundation::fileUrlWithPath(home.path() + "/missing.mp3"));
  EXPECT_FALSE(owner->utility->avPlay());
  foundation::RunLoop::main().advance(3s);
  EXPECT_TRUE(owner->stops.empty());
}

}  // namespace
