#include <gtest/gtest.h>

#include <fstream>

#include "platform/foundation/FileUrl.h"
#include "platform/media/ImageGenerator.h"
#include "portal-sim/PictureBombs.h"
#include "support/TempHome.h"
#include "support/TestMedia.h"
#include "TinyMovie.h"

namespace {

graphics::Image stillOf(const std::string& path, double seconds, graphics::Size max, bool upright = true) {
  media::ImageGenerator generator(media::Asset::withUrl(foundation::fileUrlWithPath(path)));
  generator.appliesPreferredTrackTransform = upright;
  generator.maximumSize = max;
  return generator.copyImageAtTime(seconds);
}

bool isRed(graphics::Color c) { return c.red > 0.8 && c.blue < 0.2; }
bool isBlue(graphics::Color c) { return c.blue > 0.8 && c.red < 0.2; }

TEST(StillFrame, TurnsARotatedMovieUprightWithinTheMaximumSize) {
  TempHome home;
  const std::string path = home.path() + "/转动 movie.mov";
  testmedia::Movie movie;
  movie.rotation = 90;
  movie.redTopBlueBottom = true;
  movie.fps = 5;  // every picture up to the still is decoded, turned and scaled
  ASSERT_TRUE(testmedia::makeMovie(path, movie));

  graphics::Image still = stillOf(path, 1, {320, 640});
  ASSERT_TRUE(still);
  EXPECT_EQ(still.pixelWidth(), 320);
  EXPECT_EQ(still.pixelHeight(), 427);
  // Shown a quarter turn clockwise, the stored top is on the right.
  EXPECT_TRUE(isRed(still.pixelAt(300, 200)));
  EXPECT_TRUE(isBlue(still.pixelAt(20, 200)));

  graphics::Image stored = stillOf(path, 1, {}, false);
  EXPECT_EQ(stored.pixelWidth(), 640);
  EXPECT_EQ(stored.pixelHeight(), 480);
  EXPECT_TRUE(isRed(stored.pixelAt(320, 20)));
}

TEST(StillFrame, AClipShorterThanTheTimeGivesItsLastFrameAndANonMovieNone) {
  TempHome home;
  testmedia::Movie movie;
  movie.seconds = 0.5;
  movie.width = 160;
  movie.height = 120;
  ASSERT_TRUE(testmedia::makeMovie(home.path() + "/short.mp4", movie));
  EXPECT_EQ(stillOf(home.path() + "/short.mp4", 1, {}).pixelWidth(), 160);

  ASSERT_TRUE(testmedia::makeTone(home.path() + "/tone.wav", 1));
  std::string error;
  media::ImageGenerator generator(media::Asset::withUrl(foundation::fileUrlWithPath(home.path() + "/tone.wav")));
  EXPECT_FALSE(generator.copyImageAtTime(1, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(stillOf(home.path() + "/missing.mov", 1, {}));
}

// The scaler's vector code writes pictures in blocks of pixels: a still of a
// tiny or odd picture must not end past the rows it was given.
TEST(StillFrame, MoviesOfTinyAndOddSizesGiveAStillOfTheirSize) {
  TempHome home;
  struct Case {
    const char* codec;
    const char* pixelFormat;
    int width, height;
    graphics::Size limits;
    int stillWidth, stillHeight;
  } cases[] = {
      {"libx264", "yuv444p", 1, 1, {}, 1, 1},
      {"libx264", "yuv420p", 2, 2, {120, 120}, 2, 2},  // as the export rounds a 1 × 1 movie
      {"ffv1", "yuv420p", 1, 1, {}, 1, 1},
      {"ffv1", "yuv420p", 1, 9, {120, 120}, 1, 9},
      {"ffv1", "yuv420p", 1, 200, {120, 120}, 1, 120},
      {"ffv1", "yuv420p", 9, 1, {}, 9, 1},
      {"mpeg4", "yuv420p", 3, 5, {}, 3, 5},
      {"ffv1", "yuv422p", 17, 3, {}, 17, 3},
      {"libx264", "yuv444p", 35, 7, {6, 6}, 6, 1},
  };
  for (const Case& c : cases) {
    const std::string name = std::string(c.codec) + " " + c.pixelFormat + " " + std::to_string(c.width) + "x" +
                             std::to_string(c.height);
    SCOPED_TRACE(name);
    const std::string path = home.path() + "/" + name + ".mov";
    ASSERT_TRUE(testmedia::makeTinyMovie(path, c.width, c.height, c.codec, c.pixelFormat));
    const graphics::Image still = stillOf(path, 0, c.limits);
    ASSERT_TRUE(still);
    EXPECT_EQ(still.pixelWidth(), c.stillWidth);
    EXPECT_EQ(still.pixelHeight(), c.stillHeight);
  }
}

// A movie of 8192 × 8192 pictures gives no still, not even one picture
// fitted into a tile: its decoder is never opened.
TEST(StillFrame, AMovieOfHugePicturesGivesNone) {
  TempHome home;
  const std::string path = home.path() + "/巨幅.mp4";
  std::ofstream(path, std::ios::binary) << portalsim::bombMovie();
  std::string error;
  media::ImageGenerator generator(media::Asset::withUrl(foundation::fileUrlWithPath(path)));
  generator.maximumSize = {120, 120};
  EXPECT_FALSE(generator.copyImageAtTime(0, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
