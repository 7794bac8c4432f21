/*
 * Checks the duration readers against files and in-memory bytes for WAV, for VBR MP3 with and
 * without its lame tag, and for MP4, each within about a frame of 12.7 seconds. It also checks
 * that loadDuration, asked from another thread, answers on the main loop for a clip served by the
 * portal simulator or read from a file URL. It answers on the main loop as well when it refuses a
 * clip that is too large, a 404 or an unknown scheme. The media are made with ffmpeg and lame
 * through testmedia helpers inside a TempHome.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "platform/foundation/FileUrl.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/Asset.h"
#include "platform/media/MediaDuration.h"
#include "portal-sim/PortalSim.h"
#include "support/TempHome.h"
#include "support/TestMedia.h"

namespace {

using namespace std::chrono_literals;

// A missing file gives empty bytes.
std::string bytesOf(const std::string& path) { return foundation::readWholeFile(path).value_or(""); }

// Four seconds of silence, then noise: a VBR encoder spends few bits and
// then many, so a length guessed from the first frame's bit rate is far off.
std::vector<std::string> quietThenLoud(const std::string& wav) {
  // The doubled backslashes reach ffmpeg as \, which keeps the commas inside the expression
  // instead of splitting the filter's options. The clip runs 12.7 s at 44100 Hz.
  return {"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
          "aevalsrc=if(gt(t\\,4)\\,random(0)-0.5\\,0):s=44100:d=12.7", "-c:a", "pcm_s16le", wav};
}

TEST(MediaDuration, ReadsEachKindWithinAFrame) {
  TempHome home;
  const std::string dir = home.path() + "/";
  const std::string wav = testmedia::between(".wav");
  ASSERT_TRUE(testmedia::make(dir + "clip.wav", {quietThenLoud(testmedia::kOut)}));
  ASSERT_TRUE(
      testmedia::make(dir + "vbr.mp3", {quietThenLoud(wav), {"lame", "--quiet", "-V", "4", wav, testmedia::kOut}}));
  // Lame's -t leaves out its tag, so the length cannot be taken from the tag and has to come from
  // the frames themselves.
  ASSERT_TRUE(testmedia::make(dir + "untagged.mp3",
                              {quietThenLoud(wav), {"lame", "--quiet", "-t", "-V", "4", wav, testmedia::kOut}}));
  testmedia::Movie movie;
  movie.seconds = 12.7;
  movie.width = 160;
  movie.height = 120;
  movie.container = "mp4";
  ASSERT_TRUE(testmedia::makeMovie(dir + "movie.mp4", movie));

  struct Case {
    const char* file;
    double tolerance;  // a frame; an MP3's length also holds the encoder's delay and padding, another frame
  };
  // 1/44100 is one sample. 2 × 1152/44100 is two MP3 frames of 1152 samples each. 1/30 is one
  // video frame at 30 per second.
  for (const Case& c : {Case{"clip.wav", 1 / 44100.0}, Case{"vbr.mp3", 2 * 1152 / 44100.0},
                        Case{"untagged.mp3", 2 * 1152 / 44100.0}, Case{"movie.mp4", 1 / 30.0}}) {
    SCOPED_TRACE(c.file);
    auto fromFile = media::durationOfFile(dir + c.file);
    auto fromBytes = media::durationOfBytes(std::make_shared<const std::string>(bytesOf(dir + c.file)));
    ASSERT_TRUE(fromFile && fromBytes);
    EXPECT_NEAR(*fromFile, 12.7, c.tolerance);
    EXPECT_NEAR(*fromBytes, 12.7, c.tolerance);
    // The asset's duration is truncated, so 12.7 is compared as 12.
    EXPECT_EQ(static_cast<int>(media::Asset::withUrl(foundation::fileUrlWithPath(dir + c.file))->duration()), 12);
  }
  std::ofstream(dir + "notes.txt") << "words";
  EXPECT_FALSE(media::durationOfFile(dir + "notes.txt"));
  EXPECT_FALSE(media::durationOfFile(dir + "missing.mp3"));
  // Empty bytes give no duration.
  EXPECT_FALSE(media::durationOfBytes(std::make_shared<const std::string>()));
}

TEST(MediaDuration, LoadsARemoteClipAndAnswersOnTheMainLoop) {
  TempHome home;
  ASSERT_TRUE(testmedia::makeAudio(home.path() + "/clip.mp3", 3, {"-c:a", "libmp3lame"}));
  portalsim::PortalSim sim;
  ASSERT_GT(sim.start(), 0);
  sim.script("/media/clip.mp3", {200, bytesOf(home.path() + "/clip.mp3"), "audio/mpeg"});
  // The body is one byte over kMaxClipBytes, so that case must give no duration.
  sim.script("/media/huge.mp3", {200, std::string(media::kMaxClipBytes + 1, '\0'), "audio/mpeg"});
  sim.script("/media/gone.mp3", {404, "", "text/plain"});

  struct Case {
    std::string url;
    std::optional<int> seconds;
  };
  // Cases: the served clip of 3 s, a clip that is too large, a 404, the same clip through a file
  // URL, and an ftp URL. The last four besides the served clip must be refused, except the file
  // URL, which must give 3 s.
  for (const Case& c : {Case{sim.baseUrl() + "media/clip.mp3", 3}, Case{sim.baseUrl() + "media/huge.mp3", {}},
                        Case{sim.baseUrl() + "media/gone.mp3", {}},
                        Case{foundation::fileUrlWithPath(home.path() + "/clip.mp3"), 3}, Case{"ftp://x/y.mp3", {}}}) {
    SCOPED_TRACE(c.url);
    bool answered = false;
    std::optional<double> seconds;
    // Asked from a thread of its own, as the tip detail screen does.
    std::thread([&] {
      media::loadDuration(c.url, [&](std::optional<double> s) {
        EXPECT_TRUE(foundation::RunLoop::main().isLoopThread());
        answered = true;
        seconds = s;
      });
    }).join();
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return answered; }, 10s));
    ASSERT_EQ(seconds.has_value(), c.seconds.has_value());
    // The duration is truncated before comparing, so a 3 s clip read as 3.02 still matches.
    if (seconds) EXPECT_EQ(static_cast<int>(*seconds), *c.seconds);
  }
}

}  // namespace
