#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/media/ExifOrientation.h"
#include "support/TestMedia.h"

namespace {

std::string smallJpeg() { return graphics::Image::filled(graphics::Color::white(), {8, 4}).jpegData(0.9); }

// Read from a buffer of exactly the bytes' size, so a read past them is a
// heap overflow the sanitizer build reports.
int orientationOfExactBytes(const std::string& bytes) {
  std::vector<char> exact(bytes.begin(), bytes.end());
  return media::exifOrientation(std::string_view(exact.data(), exact.size()));
}

TEST(ExifOrientation, ReadsTheTagInEitherByteOrder) {
  const std::string jpeg = smallJpeg();
  EXPECT_EQ(media::exifOrientation(jpeg), 1);
  for (int orientation = 1; orientation <= 8; ++orientation) {
    EXPECT_EQ(media::exifOrientation(testmedia::withExifOrientation(jpeg, orientation, true)), orientation);
    EXPECT_EQ(media::exifOrientation(testmedia::withExifOrientation(jpeg, orientation, false)), orientation);
  }
  // A value outside 1 to 8 says nothing valid.
  EXPECT_EQ(media::exifOrientation(testmedia::withExifOrientation(jpeg, 9)), 1);
  EXPECT_EQ(media::exifOrientation(testmedia::withExifOrientation(jpeg, 0)), 1);
}

TEST(ExifOrientation, PassesOverOtherSegmentsAndFillBytes) {
  const std::string exif = testmedia::withExifOrientation(smallJpeg(), 6);
  // Another APP1 block (not EXIF) and fill bytes before the EXIF block.
  const std::string other = std::string("\xFF\xE1\x00\x07", 4) + "XMP\0x" + std::string("\xFF\xFF", 2);
  const std::string both = exif.substr(0, 2) + other + exif.substr(2);
  EXPECT_EQ(media::exifOrientation(both), 6);
}

TEST(ExifOrientation, OutsideBytesNeverReadPastTheirEnd) {
  const std::string exif = testmedia::withExifOrientation(smallJpeg(), 8);
  // Every cut of a picture with an EXIF block.
  for (std::size_t length = 0; length <= exif.size(); ++length) {
    const int orientation = orientationOfExactBytes(exif.substr(0, length));
    EXPECT_TRUE(orientation == 1 || orientation == 8) << length;
  }
  // Offsets and counts that point outside the block, lengths that lie.
  const std::size_t tiff = 2 + 4 + 6;  // start marker, segment head, "Exif\0\0"
  struct Case {
    const char* what;
    std::size_t at;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"directory offset past the end", tiff + 4, std::string("\xFF\xFF\xFF\xF0", 4)},
      {"directory offset near the end", tiff + 4, std::string("\x00\x00\x00\x19", 4)},
      {"entry count far too large", tiff + 8, std::string("\xFF\xFF\x01\x13", 4)},
      {"not a SHORT", tiff + 12, std::string("\x00\x04", 2)},
      {"two values", tiff + 14, std::string("\x00\x00\x00\x02", 4)},
      {"byte order mark unknown", tiff, "XX"},
      {"segment longer than the data", 4, std::string("\xFF\xF0", 2)},
      {"segment length below two", 4, std::string("\x00\x01", 2)},
  };
  for (const auto& c : cases) {
    std::string broken = exif;
    broken.replace(c.at, c.bytes.size(), c.bytes);
    EXPECT_EQ(orientationOfExactBytes(broken), 1) << c.what;
    for (std::size_t length = 0; length <= broken.size(); ++length) orientationOfExactBytes(broken.substr(0, length));
  }
  // Not a JPEG at all.
  EXPECT_EQ(media::exifOrientation(graphics::Image::filled(graphics::Color::white(), {4, 4}).pngData()), 1);
  EXPECT_EQ(media::exifOrientation(""), 1);
  EXPECT_EQ(media::exifOrientation(std::string("\xFF\xD8", 2)), 1);
}

}  // namespace
