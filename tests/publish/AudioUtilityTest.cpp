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
#include "support/TempHome.h"
#include "support/TestMedia.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

struct Owner : AudioUtilityDelegate {
  int recordFinishes = 0;
  std::vector<std::optional<std::string>> mp3Urls;
  std::vector<std::shared_ptr<media::AudioPlayer>> stops;
  std::shared_ptr<AudioUtility> utility;
  bool dropsUtilityWhenConverted = false;
  void recordAudioFinish() override { ++recordFinishes; }
  void convertMp3FinishWithMp3URL(const std::optional<std::string>& url) override {
    mp3Urls.push_back(url);
    if (dropsUtilityWhenConverted) utility.reset();
  }
  void audioPlayerStopWithPlayer(const std::shared_ptr<media::AudioPlayer>& player) override {
    stops.push_back(player);
  }
};

std::string bytesOf(const std::string& path) { return foundation::readWholeFile(path).value_or(""); }

struct Decoded {
  int rate = 0;
  int channels = 0;
  std::vector<std::int16_t> samples;
};
// The file as FFmpeg hands it out, at its own rate and channel count.
Decoded decode(const std::string& path) {
  Decoded d;
  auto input = media::MediaInput::openFile(path);
  if (!input || !input->bestStream(AVMEDIA_TYPE_AUDIO)) return d;
  auto* par = input->bestStream(AVMEDIA_TYPE_AUDIO)->codecpar;
  d.rate = par->sample_rate;
  d.channels = par->ch_layout.nb_channels;
  auto decoder = media::AudioDecoder::open(std::move(input), d.rate, d.channels);
  std::vector<std::int16_t> chunk(4096 * static_cast<std::size_t>(d.channels));
  while (std::size_t n = decoder->read(chunk.data(), 4096)) {
    d.samples.insert(d.samples.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(n) * d.channels);
  }
  return d;
}

double rms(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to, std::size_t step = 1) {
  double sum = 0;
  std::size_t n = 0;
  for (std::size_t i = from; i < to && i < samples.size(); i += step, ++n) sum += double(samples[i]) * samples[i];
  return n ? std::sqrt(sum / n) : 0;
}

class AudioUtilityTest : public ::testing::Test {
 protected:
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
  std::string cache() const { return home.path() + "/Documents/quillon_cache_data/audio_cache"; }
  std::vector<std::string> cacheFiles() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(cache(), ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Records the feed for the span of the clock, as the compose screen does.
  void record(const std::string& feed, std::chrono::milliseconds span) {
    media::MicrophoneSource::setFeed(feed);
    owner->utility->audioRecorder()->record();
    foundation::RunLoop::main().advance(span);
    owner->utility->audioRecorder()->stop();
    foundation::RunLoop::main().runUntil([&] { return owner->recordFinishes == 1; }, 5s);
  }

  TempHome home;
  foundation::LogCapture logs;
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
  EXPECT_FALSE(fs::exists(home.path() + "/Documents/quillon_cache_data"));
}

TEST_F(AudioUtilityTest, ARecordingBecomesAMonoMp3OfItsLeftChannel) {
  const std::string feed = home.path() + "/tone.wav";
  ASSERT_TRUE(testmedia::makeTone(feed, 60));  // the tone on the left, silence on the right
  record(feed, 60s);
  EXPECT_TRUE(logs.contains("录音完成"));
  const std::string pcm = owner->utility->pcmFilePathStr();
  EXPECT_EQ(fs::file_size(pcm), 4096u + 60u * 8000 * 4);
  EXPECT_EQ(owner->utility->pcmFileName().size(), std::string("yyyyMMddHHmmss.pcm").size());

  owner->utility->toMp3();
  ASSERT_EQ(owner->mp3Urls.size(), 1u);
  ASSERT_TRUE(owner->mp3Urls[0]);
  EXPECT_TRUE(logs.contains("转为mp3成功"));
  const std::string mp3 = *foundation::pathOfFileUrl(*owner->mp3Urls[0]);
  EXPECT_EQ(fs::path(mp3).parent_path(), fs::path(cache()));
  EXPECT_EQ(fs::path(mp3).extension(), ".mp3");
  EXPECT_NEAR(media::durationOfFile(mp3).value_or(0), 60, 4 * 576 / 8000.0);

  Decoded d = decode(mp3);
  EXPECT_EQ(d.rate, 8000);
  EXPECT_EQ(d.channels, 1);
  // The encoder adds its delay (1105 samples), an empty tag frame and its
  // padding: under four frames of 576, and never takes any away.
  EXPECT_GE(d.samples.size(), 480000u);
  EXPECT_LT(d.samples.size(), 480000u + 4 * 576);
  // The tone, not a mix with the silent right channel (half as loud).
  const std::string wav = bytesOf(pcm);
  std::vector<std::int16_t> pcmSamples(wav.size() / 2 - 2048);
  std::memcpy(pcmSamples.data(), wav.data() + 4096, pcmSamples.size() * 2);
  const double left = rms(pcmSamples, 0, pcmSamples.size(), 2);
  EXPECT_GT(left, 1000);
  EXPECT_NEAR(rms(d.samples, 8000, d.samples.size() - 8000), left, left * 0.15);
}

TEST_F(AudioUtilityTest, AFailedConversionLeavesNoMp3AndReportsNoUrl) {
  const std::string header(4096, 'h');
  const std::string second(8000 * 4, '\0');
  struct Case {
    const char* name;
    std::optional<std::string> pcm;  // nothing: no PCM file
    bool mp3Writable;
    bool converts;
    bool pcmIsFolder = false;
  };
  const Case cases[] = {
      {"header only", header, true, true},
      {"shorter than the header", std::string(100, 'h'), true, false},
      {"a second and an incomplete frame", header + second + "abc", true, true},
      {"missing PCM", std::nullopt, true, false},
      {"unwritable MP3 folder", header + second, false, false},
      // Opens, then fails to read once the MP3 is begun.
      {"a folder in place of the PCM", std::nullopt, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    owner = std::make_shared<Owner>();
    owner->utility = std::make_shared<AudioUtility>();
    owner->utility->setDelegate(owner);
    const std::string pcm = home.path() + "/in.pcm";
    fs::remove_all(pcm);
    if (c.pcmIsFolder) fs::create_directory(pcm);
    if (c.pcm) std::ofstream(pcm, std::ios::binary) << *c.pcm;
    owner->utility->setPcmFilePathStr(pcm);
    // A folder that is a file: not even root writes there.
    if (!c.mp3Writable) owner->utility->setMp3FilePathStr(pcm + "/out.mp3");
    const auto before = cacheFiles();
    owner->utility->toMp3();
    ASSERT_EQ(owner->mp3Urls.size(), 1u);
    EXPECT_EQ(owner->mp3Urls[0].has_value(), c.converts);
    if (c.converts) {
      EXPECT_TRUE(fs::exists(*foundation::pathOfFileUrl(*owner->mp3Urls[0])));
    } else {
      EXPECT_EQ(cacheFiles(), before);
    }
  }
}

TEST_F(AudioUtilityTest, TheIncompleteLastFrameIsNotEncoded) {
  const std::string body = std::string(4096, 'h') + std::string(8000 * 4, '\0');
  std::vector<std::size_t> lengths;
  for (const std::string& tail : {std::string(), std::string("abc")}) {
    owner->mp3Urls.clear();
    std::ofstream(home.path() + "/in.pcm", std::ios::binary) << body + tail;
    owner->utility->setPcmFilePathStr(home.path() + "/in.pcm");
    owner->utility->toMp3();
    ASSERT_TRUE(owner->mp3Urls.at(0));
    lengths.push_back(decode(*foundation::pathOfFileUrl(*owner->mp3Urls[0])).samples.size());
  }
  EXPECT_EQ(lengths[0], lengths[1]);
  EXPECT_GE(lengths[0], 8000u);
}

TEST_F(AudioUtilityTest, ARecordingWithoutASourceIsNeverConvertedAsGood) {
  record(home.path() + "/no-such-feed.wav", 2s);
  EXPECT_EQ(owner->recordFinishes, 1);
  EXPECT_TRUE(logs.contains("录音失败："));
  owner->utility->toMp3();
  ASSERT_EQ(owner->mp3Urls.size(), 1u);
  EXPECT_FALSE(owner->mp3Urls[0]);
  for (const auto& name : cacheFiles()) EXPECT_NE(fs::path(name).extension(), ".mp3") << name;
}

TEST_F(AudioUtilityTest, TwoUtilitiesInOneSecondRecordIntoTwoFiles) {
  auto other = std::make_shared<AudioUtility>();
  const std::string first = owner->utility->audioRecorder()->path();
  const std::string second = other->audioRecorder()->path();
  EXPECT_NE(first, second);
  EXPECT_EQ(cacheFiles().size(), 2u);
}

TEST_F(AudioUtilityTest, ADelegateThatDropsTheUtilityWhileToldEndsNormally) {
  std::ofstream(home.path() + "/in.pcm", std::ios::binary) << std::string(4096 + 400, '\0');
  owner->utility->setPcmFilePathStr(home.path() + "/in.pcm");
  owner->dropsUtilityWhenConverted = true;
  std::weak_ptr<AudioUtility> weak = owner->utility;
  owner->utility->toMp3();
  EXPECT_EQ(owner->mp3Urls.size(), 1u);
  EXPECT_TRUE(weak.expired());
}

TEST_F(AudioUtilityTest, PlayingTogglesAndReportsEachStop) {
  const std::string clip = home.path() + "/clip.mp3";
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
