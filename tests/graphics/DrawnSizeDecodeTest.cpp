#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "Pixels.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Image.h"
#include "portal-sim/PictureBombs.h"

using namespace graphics;

namespace {

const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kHalfWhite = Color::white().withAlpha(0.5);

// Four quadrants, large: red, green, blue and half-transparent white.
Image bigQuadrants(int width, int height) {
  Canvas canvas({static_cast<double>(width), static_cast<double>(height)}, 1);
  const double w = width / 2.0, h = height / 2.0;
  canvas.fillRect({0, 0, w, h}, kRed);
  canvas.fillRect({w, 0, w, h}, kGreen);
  canvas.fillRect({0, h, w, h}, kBlue);
  canvas.fillRect({w, h, w, h}, kHalfWhite);
  return canvas.takeImage();
}

void expectQuadrantsAt(const Image& image, double tolerance, bool withAlpha = true) {
  const int w = image.pixelWidth(), h = image.pixelHeight();
  EXPECT_TRUE(colorNear(image.pixelAt(w / 4, h / 4), kRed, tolerance));
  EXPECT_TRUE(colorNear(image.pixelAt(3 * w / 4, h / 4), kGreen, tolerance));
  EXPECT_TRUE(colorNear(image.pixelAt(w / 4, 3 * h / 4), kBlue, tolerance));
  if (withAlpha) EXPECT_TRUE(colorNear(image.pixelAt(3 * w / 4, 3 * h / 4), kHalfWhite, tolerance));
}

// A GIF of the two colours red (0) and blue (1), its frames written by
// `frames`; empty when the library refuses it.
std::string writeGif(int width, int height, const std::function<void(GifFileType*)>& frames) {
  std::string out;
  int error = 0;
  GifFileType* gif = EGifOpen(
      &out,
      [](GifFileType* g, const GifByteType* bytes, int length) {
        static_cast<std::string*>(g->UserData)->append(reinterpret_cast<const char*>(bytes), length);
        return length;
      },
      &error);
  GifColorType colours[2] = {{255, 0, 0}, {0, 0, 255}};
  ColorMapObject* map = GifMakeMapObject(2, colours);
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, width, height, 1, 0, map);
  GifFreeMapObject(map);
  frames(gif);
  return EGifCloseFile(gif, &error) == GIF_OK ? out : std::string();
}

}  // namespace

// Each format decodes with the pixels the box needs and no more (JPEG in
// eighths, then shrunk once), keeps the whole picture's size in points and
// its colours, and says whether it covers a larger box.
TEST(DrawnSizeDecode, EachFormatDecodesForTheBoxAndKeepsItsSizeInPoints) {
  const Image source = bigQuadrants(1600, 1200);
  const struct {
    const char* what;
    std::string bytes;
    bool alpha;
  } kinds[] = {{"png", source.pngData(), true}, {"jpeg", source.jpegData(0.9), false}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.what);
    const Image fitted = Image::decode(kind.bytes, 1, {200, 200, false});
    ASSERT_FALSE(fitted.isNull());
    EXPECT_EQ(fitted.pixelWidth(), 200);
    EXPECT_EQ(fitted.pixelHeight(), 150);
    EXPECT_NEAR(fitted.size().width, 1600, 1);
    EXPECT_NEAR(fitted.size().height, 1200, 8);
    expectQuadrantsAt(fitted, kind.alpha ? 2.0 / 255 : 0.1, kind.alpha);

    const Image covering = Image::decode(kind.bytes, 1, {200, 200, true});
    EXPECT_EQ(covering.pixelHeight(), 200);
    EXPECT_GE(covering.pixelWidth(), 266);
    EXPECT_LE(covering.pixelWidth(), 267);
    EXPECT_TRUE(covering.covers({200, 200, true}));
    EXPECT_TRUE(covering.covers({100, 100, false}));
    EXPECT_FALSE(covering.covers({800, 800, true}));
    EXPECT_FALSE(fitted.covers({200, 200, true}));

    // A box larger than the picture takes it whole, and whole covers any box.
    const Image whole = Image::decode(kind.bytes, 1, {4000, 4000, true});
    EXPECT_EQ(whole.pixelWidth(), 1600);
    EXPECT_EQ(whole.scale(), 1);
    EXPECT_TRUE(whole.covers({9000, 9000, true}));
  }
}

// A camera photo for a list's thumbnail is read at an eighth of its sides
// by the decoder, then shrunk to the box.
TEST(DrawnSizeDecode, CameraPhotoForAThumbnail) {
  const std::string jpeg = bigQuadrants(3264, 2448).jpegData(0.8);
  const Image thumb = Image::decode(jpeg, 1, {220, 164, true});
  ASSERT_FALSE(thumb.isNull());
  EXPECT_LE(static_cast<long>(thumb.pixelWidth()) * thumb.pixelHeight(), 1.5 * 220 * 165);
  EXPECT_GE(thumb.pixelWidth(), 220);
  EXPECT_GE(thumb.pixelHeight(), 164);
  EXPECT_TRUE(thumb.isOpaque());
  expectQuadrantsAt(thumb, 0.1, false);
}

// A PNG of 64 megapixels in a few KB, shown as a thumbnail: read a row at
// a time into the thumbnail's pixels, never held whole.
TEST(DrawnSizeDecode, PngBombDecodesIntoTheBoxOnly) {
  const std::string& bomb = portalsim::bombPng();
  EXPECT_LT(bomb.size(), 300u * 1024);
  const Image thumb = Image::decode(bomb, 1, {200, 150, true});
  ASSERT_FALSE(thumb.isNull());
  EXPECT_EQ(thumb.pixelWidth(), 200);
  EXPECT_EQ(thumb.pixelHeight(), 200);
  EXPECT_EQ(thumb.size(), (Size{8192, 8192}));
  EXPECT_TRUE(colorNear(thumb.pixelAt(100, 100), Color::black()));
  EXPECT_TRUE(thumb.isOpaque());
}

// A progressive JPEG, or one whose components come in scans of their own,
// is read whole into the decoder's coefficients before its first line
// comes out, whatever size it is drawn at: such a photo decodes as any
// does, yet one whose frame claims 64 megapixels (the cap of a baseline
// file, which holds a few rows at a time) is refused as a bad picture
// before the decoder takes its hundreds of MB.
TEST(DrawnSizeDecode, MultiScanJpegsAreRefusedWhenTheirWholePictureWouldNotFit) {
  const std::string baseline = bigQuadrants(1600, 1200).jpegData(0.9);
  for (const auto scans : {portalsim::JpegScans::progressive, portalsim::JpegScans::perComponent}) {
    SCOPED_TRACE(static_cast<int>(scans));
    const std::string jpeg = portalsim::rescannedJpeg(baseline, scans);
    ASSERT_FALSE(jpeg.empty());
    const Image fitted = Image::decode(jpeg, 1, {200, 200, false});
    ASSERT_FALSE(fitted.isNull());
    EXPECT_EQ(fitted.pixelWidth(), 200);
    expectQuadrantsAt(fitted, 0.1, false);
    EXPECT_TRUE(Image::decode(portalsim::jpegClaiming(jpeg, 16384, 4096), 1, {200, 200, false}).isNull());
    EXPECT_TRUE(Image::decode(portalsim::jpegClaiming(jpeg, 8192, 8192)).isNull());
  }
  const std::string& bomb = portalsim::bombJpeg();
  EXPECT_LT(bomb.size(), 1024u);
  EXPECT_TRUE(Image::decode(bomb, 1, {375, 200, true}).isNull());
  const Image claimed = Image::decode(portalsim::jpegClaiming(baseline, 16384, 4096), 1, {200, 200, false});
  ASSERT_FALSE(claimed.isNull());
  EXPECT_EQ(claimed.size(), (Size{16384, 4096}));
}

// Each scan of a progressive file passes over the blocks of its components
// again, however little of the file it takes: thousands of scans of a few
// bytes each held a decoder for minutes. Real files have about ten; one of
// hundreds is refused as a bad picture.
TEST(DrawnSizeDecode, AProgressiveJpegOfHundredsOfScansIsRefused) {
  const std::string jpeg =
      portalsim::rescannedJpeg(bigQuadrants(64, 64).jpegData(0.9), portalsim::JpegScans::progressive);
  ASSERT_FALSE(Image::decode(jpeg).isNull());
  // The first component's coefficients sent again, a scan of one byte each.
  const std::string scan("\xff\xda\x00\x08\x01\x01\x00\x00\x00\x00\x00", 11);
  std::string many = jpeg.substr(0, jpeg.size() - 2);
  for (int i = 0; i < 500; ++i) many += scan;
  EXPECT_TRUE(Image::decode(many + "\xff\xd9").isNull());
}

// An animation of 32 frames of 4 megapixels: its first frame is one
// picture, at the size of the box; all its frames together are over the
// cap and refused before any is decoded.
TEST(DrawnSizeDecode, GifBombGivesItsFirstFrameAndRefusesTheAnimation) {
  const std::string& bomb = portalsim::bombGif();
  EXPECT_LT(bomb.size(), 1024u * 1024);
  const Image first = Image::decode(bomb, 1, {100, 100, false});
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(first.pixelWidth(), 100);
  EXPECT_TRUE(colorNear(first.pixelAt(50, 50), Color{40 / 255.0, 40 / 255.0, 200 / 255.0, 1}));
  EXPECT_TRUE(Image::decodeFrames(bomb, 1, {100, 100, false}).empty());
}

// A short animation's frames each come at the box's size.
TEST(DrawnSizeDecode, GifFramesAtTheBoxSize) {
  const std::string out = writeGif(400, 200, [](GifFileType* gif) {
    for (GifByteType colour : {0, 1, 0}) {
      EGifPutImageDesc(gif, 0, 0, 400, 200, colour == 1, nullptr);  // the blue one interlaced
      std::vector<GifByteType> line(400, colour);
      for (int y = 0; y < 200; ++y) EGifPutLine(gif, line.data(), 400);
    }
  });
  ASSERT_FALSE(out.empty());
  const std::vector<Image> frames = Image::decodeFrames(out, 1, {40, 40, false});
  ASSERT_EQ(frames.size(), 3u);
  for (const Image& frame : frames) {
    EXPECT_EQ(frame.pixelWidth(), 40);
    EXPECT_EQ(frame.pixelHeight(), 20);
    EXPECT_EQ(frame.size(), (Size{400, 200}));
  }
  EXPECT_TRUE(colorNear(frames[1].pixelAt(20, 10), kBlue));
  EXPECT_TRUE(colorNear(frames[2].pixelAt(20, 10), kRed));
}

// The first frame alone, shrunk as it is read, is where the frame puts it
// and as clear as it is, as the whole frame shrunk once decoded is: a
// frame on part of the screen, interlaced, its left half red and its right
// half the transparent colour.
TEST(DrawnSizeDecode, GifFirstFrameShrunkAsReadKeepsItsPlaceAndItsClearPart) {
  const std::string out = writeGif(400, 400, [](GifFileType* gif) {
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, 1};
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
    EGifPutImageDesc(gif, 0, 200, 400, 200, true, nullptr);  // the lower half, interlaced
    std::vector<GifByteType> line(400, 1);
    std::fill_n(line.begin(), 200, 0);
    for (int y = 0; y < 200; ++y) EGifPutLine(gif, line.data(), 400);
  });
  ASSERT_FALSE(out.empty());
  const Image first = Image::decode(out, 1, {40, 40, false});
  const std::vector<Image> frames = Image::decodeFrames(out, 1, {40, 40, false});
  ASSERT_FALSE(first.isNull());
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(first.pixelWidth(), 40);
  EXPECT_EQ(first.size(), (Size{400, 400}));
  for (const Image& image : {first, frames[0]}) {
    EXPECT_TRUE(colorNear(image.pixelAt(10, 30), kRed));
    EXPECT_LT(image.pixelAt(10, 10).alpha, 0.01);  // above the frame
    EXPECT_LT(image.pixelAt(30, 30).alpha, 0.01);  // its clear half
  }
}
