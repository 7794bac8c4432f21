#include "portal-sim/PictureBombs.h"

#include <gif_lib.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

namespace portalsim {
namespace {

std::string bigEndian(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

std::string chunk(const std::string& type, const std::string& data) {
  const std::string body = type + data;
  const auto crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
  return bigEndian(static_cast<std::uint32_t>(data.size())) + body + bigEndian(static_cast<std::uint32_t>(crc));
}

std::string makeBombPng() {
  constexpr std::uint32_t kSide = 8192;
  // Rows of a filter byte and grey zeros, deflated as they are made.
  z_stream zs{};
  deflateInit(&zs, Z_BEST_COMPRESSION);
  std::vector<unsigned char> row(kSide + 1, 0), out(1 << 16);
  std::string idat;
  for (std::uint32_t y = 0; y < kSide; ++y) {
    zs.next_in = row.data();
    zs.avail_in = static_cast<uInt>(row.size());
    const int flush = y + 1 == kSide ? Z_FINISH : Z_NO_FLUSH;
    do {
      zs.next_out = out.data();
      zs.avail_out = static_cast<uInt>(out.size());
      deflate(&zs, flush);
      idat.append(reinterpret_cast<const char*>(out.data()), out.size() - zs.avail_out);
    } while (zs.avail_out == 0);
  }
  deflateEnd(&zs);
  const std::string header = bigEndian(kSide) + bigEndian(kSide) + std::string("\x08\x00\x00\x00\x00", 5);
  return "\x89PNG\r\n\x1a\n" + chunk("IHDR", header) + chunk("IDAT", idat) + chunk("IEND", "");
}

int appendTo(GifFileType* gif, const GifByteType* bytes, int length) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), length);
  return length;
}

std::string makeBombGif() {
  constexpr int kSide = 2048, kFrames = 32;
  std::string out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, appendTo, &error);
  GifColorType colours[2] = {{200, 40, 40}, {40, 40, 200}};
  ColorMapObject* map = GifMakeMapObject(2, colours);
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, kSide, kSide, 1, 0, map);
  GifFreeMapObject(map);
  const std::size_t head = out.size();
  // One frame encoded, then repeated: the frames are alike, which is
  // what makes the file small.
  GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 10, NO_TRANSPARENT_COLOR};
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
  EGifPutImageDesc(gif, 0, 0, kSide, kSide, false, nullptr);
  std::vector<GifByteType> line(kSide, 1);
  for (int y = 0; y < kSide; ++y) EGifPutLine(gif, line.data(), kSide);
  EGifCloseFile(gif, &error);
  const std::string frame = out.substr(head, out.size() - head - 1);  // without the trailer
  std::string bomb = out.substr(0, head);
  for (int i = 0; i < kFrames; ++i) bomb += frame;
  return bomb + ";";
}

}  // namespace

const std::string& bombPng() {
  static const std::string bytes = makeBombPng();
  return bytes;
}

const std::string& bombGif() {
  static const std::string bytes = makeBombGif();
  return bytes;
}

std::optional<ScriptedAnswer> pictureBombAnswer(const std::string& kind) {
  if (kind != "bombpng" && kind != "bombgif") return std::nullopt;
  ScriptedAnswer answer;
  answer.body = kind == "bombpng" ? bombPng() : bombGif();
  answer.contentType = kind == "bombpng" ? "image/png" : "image/gif";
  return answer;
}

}  // namespace portalsim
