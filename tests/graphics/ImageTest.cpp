/*
 * Covers Image decoding and encoding across PNG, JPEG and GIF, using pictures drawn on a Canvas or
 * written directly with libpng and giflib. Helpers build a four-quadrant picture, a two-frame GIF
 * assembled in memory and a PNG header claiming an enormous size. Decoded pixels are compared with
 * colorNear. The ImageFiles fixture points the LANXI_HOME setting at a per-process temporary
 * directory for tests that touch files and removes it afterwards.
 */
#include <gif_lib.h>
#include <png.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Pixels.h"
#include "platform/foundation/Settings.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Image.h"

using namespace graphics;

namespace {

const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};

// Four quadrants: red, green, blue and half-transparent white.
Image quadrants() {
  Canvas canvas({16, 16}, 1);
  canvas.fillRect({0, 0, 8, 8}, kRed);
  canvas.fillRect({8, 0, 8, 8}, kGreen);
  canvas.fillRect({0, 8, 8, 8}, kBlue);
  canvas.fillRect({8, 8, 8, 8}, Color::white().withAlpha(0.5));
  return canvas.takeImage();
}

// Samples three quadrants at 3 and 12, each well inside one 8-pixel half; the translucent quadrant
// is left to callers, since JPEG keeps no alpha.
void expectQuadrants(const Image& image, double tolerance) {
  ASSERT_FALSE(image.isNull());
  ASSERT_EQ(image.pixelWidth(), 16);
  ASSERT_EQ(image.pixelHeight(), 16);
  EXPECT_TRUE(colorNear(image.pixelAt(3, 3), kRed, tolerance));
  EXPECT_TRUE(colorNear(image.pixelAt(12, 3), kGreen, tolerance));
  EXPECT_TRUE(colorNear(image.pixelAt(3, 12), kBlue, tolerance));
}

// giflib output callback: UserData is the std::string handed to EGifOpen, and returning length
// reports every byte as written.
int writeToString(GifFileType* gif, const GifByteType* bytes, int length) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), length);
  return length;
}

// A 4×2 GIF of two frames: a red 4×2 frame that is restored to the
// background (clear) when done, then a blue 2×2 frame at the right.
std::string twoFrameGif() {
  std::string out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, writeToString, &error);
  // Palette index 1 is red and 2 is blue; the frame lines below are runs of these indices.
  GifColorType colors[4] = {{0, 0, 0}, {255, 0, 0}, {0, 0, 255}, {0, 0, 0}};
  ColorMapObject* map = GifMakeMapObject(4, colors);
  // GIF89 is needed because the graphics control extensions carrying each frame's disposal exist
  // only in that version.
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, 4, 2, 8, 0, map);
  GifFreeMapObject(map);
  GifByteType red[4] = {1, 1, 1, 1};
  GifByteType blue[2] = {2, 2};
  const struct {
    int left, width, disposal;
    GifByteType* line;
  } frames[2] = {{0, 4, DISPOSE_BACKGROUND, red}, {2, 2, DISPOSE_DO_NOT, blue}};
  for (const auto& f : frames) {
    // Disposal, no user input, a delay of 10 and no transparent index, packed into the 4-byte
    // extension that precedes the frame's image descriptor.
    GraphicsControlBlock control{f.disposal, false, 10, NO_TRANSPARENT_COLOR};
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
    EGifPutImageDesc(gif, f.left, 0, f.width, 2, false, nullptr);
    for (int y = 0; y < 2; ++y) EGifPutLine(gif, f.line, f.width);
  }
  EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
  return out;
}

// Bitwise reflected CRC-32 as PNG chunks carry it: 0u - (crc & 1) is all ones when the low bit is
// set, so the polynomial is XORed in only then.
std::uint32_t crc32(const std::string& bytes) {
  std::uint32_t crc = 0xffffffff;
  for (unsigned char b : bytes) {
    crc ^= b;
    for (int i = 0; i < 8; ++i) crc = (crc >> 1) ^ (0xedb88320 & (0u - (crc & 1)));
  }
  return ~crc;
}

std::string bigEndian(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// A PNG whose header promises 100000 × 100000 pixels.
std::string hugePngHeader() {
  // The CRC covers the chunk type and data but not the length, as in PNG, so the header chunk is
  // well formed; only its dimensions and the lack of any image data after it set it apart.
  const std::string ihdr = "IHDR" + bigEndian(100000) + bigEndian(100000) + std::string("\x08\x06\x00\x00\x00", 5);
  return "\x89PNG\r\n\x1a\n" + bigEndian(13) + ihdr + bigEndian(crc32(ihdr));
}

class TempHome : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at once from sharing one directory.
    dir_ = std::filesystem::temp_directory_path() / ("lanxi-graphics-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    foundation::changeSetting("LANXI_HOME", dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

using ImageFiles = TempHome;

}  // namespace

TEST(Image, PngRoundTripKeepsPixels) {
  const Image decoded = Image::decode(quadrants().pngData());
  expectQuadrants(decoded, 0);
  // Checked with a small tolerance, as alpha 0.5 is stored in 8 bits.
  EXPECT_TRUE(colorNear(decoded.pixelAt(12, 12), Color::white().withAlpha(0.5), 0.01));
}

// Every kind of PNG lands in the surface's own byte order, with or
// without alpha, from a palette with transparency too.
TEST(Image, PngOfEveryColourKindDecodesToTheSamePixel) {
  struct Kind {
    const char* what;
    png_uint_32 format;
    std::vector<unsigned char> pixel;     // one pixel, or a palette index
    std::vector<unsigned char> colormap;  // RGBA entries, for a palette
    Color expected;
  };
  const Color orange{200 / 255.0, 100 / 255.0, 50 / 255.0, 1};
  const Color halfOrange = orange.withAlpha(128 / 255.0);
  const Color gray = Color::fromWhite(90 / 255.0);
  const std::vector<Kind> kinds = {
      {"gray", PNG_FORMAT_GRAY, {90}, {}, gray},
      {"gray and alpha", PNG_FORMAT_GA, {90, 128}, {}, gray.withAlpha(128 / 255.0)},
      {"rgb", PNG_FORMAT_RGB, {200, 100, 50}, {}, orange},
      {"rgba", PNG_FORMAT_RGBA, {200, 100, 50, 128}, {}, halfOrange},
      {"rgba, clear", PNG_FORMAT_RGBA, {200, 100, 50, 0}, {}, Color::clear()},
      {"palette", PNG_FORMAT_RGB_COLORMAP, {0}, {200, 100, 50}, orange},
      {"palette with transparency", PNG_FORMAT_RGBA_COLORMAP, {0}, {200, 100, 50, 128}, halfOrange},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.what);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 1;
    image.height = 1;
    image.format = kind.format;
    image.colormap_entries = kind.colormap.empty() ? 0 : 1;
    png_alloc_size_t size = 0;
    const void* colormap = kind.colormap.empty() ? nullptr : kind.colormap.data();
    // The first call, with a null buffer, only reports the size needed; the second writes and may
    // set size to the bytes actually written, hence the substr below.
    ASSERT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, kind.pixel.data(), 0, colormap));
    std::string bytes(size, '\0');
    ASSERT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, kind.pixel.data(), 0, colormap));
    const Image decoded = Image::decode(bytes.substr(0, size));
    ASSERT_FALSE(decoded.isNull());
    EXPECT_TRUE(colorNear(decoded.pixelAt(0, 0), kind.expected, 0.01));
  }
}

// A picture is written as the smallest exact kind of file: a colour map
// when it has at most 256 colours (transparent ones too), RGB when it is
// opaque, RGBA otherwise; each reads back as the same pixels, known to be
// opaque when it is.
TEST(Image, PngIsWrittenAsTheSmallestExactKind) {
  // Colour index v = x % colours splits into red v % 100 and green v / 100, so each v is a
  // distinct colour: 256 gives 256 colours (x 256..299 repeat 0..43), 300 gives too many for a
  // 256-entry palette.
  const auto gradient = [](int colours, double alpha) {
    Canvas canvas({300, 2}, 1);
    for (int x = 0; x < 300; ++x)
      canvas.fillRect({double(x), 0, 1, 2}, Color{(x % colours % 100) / 99.0, (x % colours / 100) / 3.0, 0.3, alpha});
    return canvas.takeImage();
  };
  const struct {
    const char* what;
    Image picture;
    int colourType;  // as the file's header gives it
    bool opaque;
  } kinds[] = {
      {"few colours", gradient(256, 1), PNG_COLOR_TYPE_PALETTE, true},
      {"few colours, some clear", quadrants(), PNG_COLOR_TYPE_PALETTE, false},
      {"many colours", gradient(300, 1), PNG_COLOR_TYPE_RGB, true},
      {"many colours, see-through", gradient(300, 0.5), PNG_COLOR_TYPE_RGB_ALPHA, false},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.what);
    const std::string png = kind.picture.pngData();
    ASSERT_GT(png.size(), 25u);
    // Byte 25 is the IHDR colour type: 8 signature bytes, the chunk's 4-byte length and type,
    // 4-byte width and height, then one bit-depth byte.
    EXPECT_EQ(static_cast<unsigned char>(png[25]), kind.colourType);
    const Image decoded = Image::decode(png);
    ASSERT_EQ(decoded.pixelWidth(), kind.picture.pixelWidth());
    EXPECT_EQ(decoded.isOpaque(), kind.opaque);
    for (int y = 0; y < decoded.pixelHeight(); ++y)
      for (int x = 0; x < decoded.pixelWidth(); ++x)
        ASSERT_TRUE(colorNear(decoded.pixelAt(x, y), kind.picture.pixelAt(x, y), 1.0 / 255)) << x << "," << y;
  }
}

TEST(Image, JpegRoundTripIsCloseAndQualityShrinksIt) {
  const Image source = quadrants();
  const std::string good = source.jpegData(0.9);
  const std::string poor = source.jpegData(0.1);
  // JPEG is lossy, so colours are checked within 0.1, and the 0.1 quality file must come out
  // smaller.
  expectQuadrants(Image::decode(good), 0.1);
  EXPECT_LT(poor.size(), good.size());
  EXPECT_TRUE(colorNear(Image::decode(good).pixelAt(12, 12), Color::fromWhite(0.5), 0.1));  // over black
}

// decode yields only the first frame; decodeFrames is expected to draw each frame over what the
// previous disposal left, so frame 1 is clear at x 0..1 and blue at x 2..3, where the blue frame
// lies.
TEST(Image, GifFirstFrameAndFrames) {
  const std::string gif = twoFrameGif();
  const Image first = Image::decode(gif);
  ASSERT_FALSE(first.isNull());
  EXPECT_TRUE(colorNear(first.pixelAt(0, 0), kRed));
  const std::vector<Image> frames = Image::decodeFrames(gif);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_TRUE(colorNear(frames[1].pixelAt(0, 0), Color::clear()));  // the red frame was disposed
  EXPECT_TRUE(colorNear(frames[1].pixelAt(3, 1), kBlue));
  EXPECT_EQ(Image::decodeFrames(quadrants().pngData()).size(), 1u);
}

TEST(Image, BadBytesGiveNoImage) {
  const std::string png = quadrants().pngData();
  const std::string jpeg = quadrants().jpegData(0.8);
  const std::string gif = twoFrameGif();
  // Empty and non-image bytes, signatures followed by junk, each format cut short, and the
  // oversized header: every one must give a null image and no frames.
  const std::string cases[] = {
      "",
      "hello",
      std::string("\x89PNG\r\n\x1a\n") + "garbage",
      png.substr(0, png.size() / 2),
      "\xff\xd8\xff\xe0 not really",
      jpeg.substr(0, 20),
      "GIF89a",
      gif.substr(0, gif.size() / 2),
      hugePngHeader(),
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes.size());
    EXPECT_TRUE(Image::decode(bytes).isNull());
    EXPECT_TRUE(Image::decodeFrames(bytes).empty());
  }
  // A JPEG cut short in its picture data keeps what it had, at full size.
  Canvas stripes({64, 64}, 1);
  for (int i = 0; i < 64; ++i) {
    stripes.fillRect({0, static_cast<double>(i), 64, 1}, Color{i / 64.0, 0.5, 1 - i / 64.0, 1});
  }
  const std::string striped = stripes.takeImage().jpegData(1);
  const Image cut = Image::decode(striped.substr(0, striped.size() * 3 / 4));
  ASSERT_FALSE(cut.isNull());
  EXPECT_EQ(cut.pixelWidth(), 64);
  // Known opaque only where every line is drawn, as it is read whole.
  EXPECT_EQ(cut.isOpaque(), cut.pixelAt(0, 63).alpha == 1);
  EXPECT_TRUE(Image::decode(striped).isOpaque());

  // A default Image is null: it encodes to no bytes, scales to another null image and has zero
  // size.
  const Image none;
  EXPECT_TRUE(none.pngData().empty());
  EXPECT_TRUE(none.scaledTo({10, 10}).isNull());
  EXPECT_EQ(none.size(), (Size{}));
}

TEST_F(ImageFiles, ReadsScaleFromName) {
  const std::string path = (dir_ / "dot@2x.png").string();
  ASSERT_TRUE(quadrants().writePng(path));
  const Image image = Image::fromFile(path);
  // The @2x suffix sets scale 2, so 16 pixels make a size of 8 by 8; passing scale 1 overrides the
  // name.
  EXPECT_EQ(image.scale(), 2);
  EXPECT_EQ(image.size(), (Size{8, 8}));
  EXPECT_EQ(Image::fromFile(path, 1).size(), (Size{16, 16}));
  EXPECT_TRUE(Image::fromFile((dir_ / "missing.png").string()).isNull());
}

TEST(Image, FilledAndScaled) {
  // Size is in points: 1 by 1 at scale 2 is 2 by 2 pixels, so pixel 1,1 is the last one.
  const Image dot = Image::filled(Color::fromHex("d9d9d9"), {1, 1}, 2);
  EXPECT_EQ(dot.pixelWidth(), 2);
  EXPECT_EQ(dot.size(), (Size{1, 1}));
  EXPECT_TRUE(colorNear(dot.pixelAt(1, 1), Color::fromHex("d9d9d9")));

  // At scale 2 the 16-pixel picture is 8 by 8 points; scaling to 4 by 2 points keeps scale 2,
  // giving 8 by 4 pixels. Pixel x 1 maps near source x 2 (red) and x 6 near source x 12 (green);
  // 0.05 allows for filtering.
  const Image half = quadrants().withScale(2).scaledTo({4, 2});
  EXPECT_EQ(half.pixelWidth(), 8);
  EXPECT_EQ(half.pixelHeight(), 4);
  EXPECT_EQ(half.scale(), 2);
  EXPECT_TRUE(colorNear(half.pixelAt(1, 0), kRed, 0.05));
  EXPECT_TRUE(colorNear(half.pixelAt(6, 0), kGreen, 0.05));
}
