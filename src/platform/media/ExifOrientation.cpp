#include "platform/media/ExifOrientation.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace media {

namespace {

constexpr int kUpright = 1;
constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;
constexpr std::size_t kEntrySize = 12;

// Big- or little-endian reads inside one block; nothing past its end.
class Reader {
 public:
  Reader(std::string_view bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}

  std::optional<std::uint32_t> read(std::size_t offset, std::size_t width) const {
    if (offset > bytes_.size() || bytes_.size() - offset < width) return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
      const auto byte = static_cast<unsigned char>(bytes_[offset + (bigEndian_ ? i : width - 1 - i)]);
      value = (value << 8) | byte;
    }
    return value;
  }

 private:
  std::string_view bytes_;
  bool bigEndian_;
};

// The orientation in a TIFF block (the EXIF payload): the tag among the
// first directory's entries.
int orientationInTiff(std::string_view tiff) {
  if (tiff.size() < 8) return kUpright;
  bool bigEndian = false;
  if (tiff.substr(0, 2) == "MM") {
    bigEndian = true;
  } else if (tiff.substr(0, 2) != "II") {
    return kUpright;
  }
  const Reader reader(tiff, bigEndian);
  if (reader.read(2, 2) != 42u) return kUpright;
  const auto directory = reader.read(4, 4);
  if (!directory) return kUpright;
  const auto count = reader.read(*directory, 2);
  if (!count) return kUpright;
  for (std::size_t i = 0; i < *count; ++i) {
    const std::size_t entry = *directory + 2 + i * kEntrySize;
    if (entry > tiff.size()) break;
    if (reader.read(entry, 2) != kOrientationTag) continue;
    if (reader.read(entry + 2, 2) != kShortType || reader.read(entry + 4, 4) != 1u) return kUpright;
    const auto value = reader.read(entry + 8, 2);
    return value && *value >= 1 && *value <= 8 ? static_cast<int>(*value) : kUpright;
  }
  return kUpright;
}

}  // namespace

int exifOrientation(std::string_view bytes) {
  const Reader reader(bytes, true);
  if (reader.read(0, 2) != 0xFFD8u) return kUpright;
  std::size_t at = 2;
  // The EXIF block comes among the segments before the picture data.
  while (true) {
    if (reader.read(at, 1) != 0xFFu) return kUpright;
    // Any number of fill bytes may precede a marker.
    while (reader.read(at + 1, 1) == 0xFFu) ++at;
    const auto marker = reader.read(at + 1, 1);
    if (!marker) return kUpright;
    at += 2;
    // Markers without a length.
    if (*marker == 0x01 || (*marker >= 0xD0 && *marker <= 0xD7)) continue;
    // Start of scan or end of image: no EXIF block came.
    if (*marker == 0xDA || *marker == 0xD9) return kUpright;
    const auto length = reader.read(at, 2);
    if (!length || *length < 2 || bytes.size() - at < *length) return kUpright;
    const std::string_view segment = bytes.substr(at + 2, *length - 2);
    if (*marker == 0xE1 && segment.substr(0, 6) == std::string_view("Exif\0\0", 6)) {
      return orientationInTiff(segment.substr(6));
    }
    at += *length;
  }
}

}  // namespace media
