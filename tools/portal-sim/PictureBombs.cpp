#include "portal-sim/PictureBombs.h"

#include <gif_lib.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include <jpeglib.h>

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

// A GIF of one frame encoded once and repeated: the frames are alike,
// which is what makes the file small.
std::string repeatedGif(int side, int frames) {
  std::string out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, appendTo, &error);
  GifColorType colours[2] = {{200, 40, 40}, {40, 40, 200}};
  ColorMapObject* map = GifMakeMapObject(2, colours);
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, side, side, 1, 0, map);
  GifFreeMapObject(map);
  const std::size_t head = out.size();
  GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 10, NO_TRANSPARENT_COLOR};
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
  EGifPutImageDesc(gif, 0, 0, side, side, false, nullptr);
  std::vector<GifByteType> line(side, 1);
  for (int y = 0; y < side; ++y) EGifPutLine(gif, line.data(), side);
  EGifCloseFile(gif, &error);
  const std::string frame = out.substr(head, out.size() - head - 1);  // without the trailer
  std::string bomb = out.substr(0, head);
  for (int i = 0; i < frames; ++i) bomb += frame;
  return bomb + ";";
}

// libjpeg's errors jump back to the call that met them.
struct JpegErrors {
  jpeg_error_mgr manager{};
  std::jmp_buf jump{};
};

[[noreturn]] void jumpBack(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1); }

jpeg_error_mgr* quietErrors(JpegErrors& errors) {
  jpeg_std_error(&errors.manager);
  errors.manager.error_exit = jumpBack;
  errors.manager.emit_message = [](j_common_ptr, int) {};
  return &errors.manager;
}

// A JPEG of RGB pixels made a row at a time: `tune` sets the compressor
// past its defaults, `fill` writes row y into the row it is given.
std::string compressedRows(int width, int height, const std::function<void(jpeg_compress_struct&)>& tune,
                           const std::function<void(int y, JSAMPLE* row)>& fill) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  tune(info);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> line(static_cast<std::size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    fill(y, line.data());
    JSAMPROW rows[1] = {line.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string jpeg(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return jpeg;
}

// A grey picture with every component at full resolution: the most
// coefficients a pixel can hold.
std::string greyJpeg(int side) {
  return compressedRows(
      side, side,
      [](jpeg_compress_struct& info) {
        for (int c = 0; c < info.num_components; ++c)
          info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
      },
      [side](int, JSAMPLE* row) { std::fill(row, row + static_cast<std::ptrdiff_t>(side) * 3, JSAMPLE{128}); });
}

}  // namespace

std::string cameraJpeg(int grain, int width, int height) {
  std::uint32_t noise = 2463534242u;
  return compressedRows(
      width, height, [](jpeg_compress_struct& info) { jpeg_set_quality(&info, 85, TRUE); },
      [&](int y, JSAMPLE* row) {
        const bool sky = y < height * 11 / 20;
        for (int x = 0; x < width; ++x) {
          const int shade = sky ? y * 80 / height : (x + y) * 60 / (width + height);
          const int rgb[3] = {sky ? 90 + shade : 70 + shade, sky ? 140 + shade : 120 - shade / 2, sky ? 210 - shade : 50};
          for (int c = 0; c < 3; ++c) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const int value = rgb[c] + static_cast<int>(noise % static_cast<std::uint32_t>(2 * grain + 1)) - grain;
            row[static_cast<std::size_t>(x) * 3 + c] = static_cast<JSAMPLE>(std::clamp(value, 0, 255));
          }
        }
      });
}

std::string rescannedJpeg(const std::string& jpeg, JpegScans scans) {
  // Heap-held, as nothing with a destructor may live in the frame the errors jump to.
  struct Transcode {
    jpeg_decompress_struct in{};
    jpeg_compress_struct out{};
    JpegErrors errors;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_scan_info perComponent[MAX_COMPONENTS]{};
  };
  auto t = std::make_unique<Transcode>();
  t->in.err = t->out.err = quietErrors(t->errors);
  if (setjmp(t->errors.jump)) {
    jpeg_destroy_compress(&t->out);
    jpeg_destroy_decompress(&t->in);
    std::free(t->buffer);
    return {};
  }
  jpeg_create_decompress(&t->in);
  jpeg_create_compress(&t->out);
  jpeg_mem_src(&t->in, reinterpret_cast<const unsigned char*>(jpeg.data()), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&t->in, TRUE);
  jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&t->in);
  jpeg_copy_critical_parameters(&t->in, &t->out);
  jpeg_mem_dest(&t->out, &t->buffer, &t->size);
  if (scans == JpegScans::progressive) {
    jpeg_simple_progression(&t->out);
  } else {
    for (int c = 0; c < t->out.num_components; ++c) {
      t->perComponent[c].comps_in_scan = 1;
      t->perComponent[c].component_index[0] = c;
      t->perComponent[c].Se = DCTSIZE2 - 1;
    }
    t->out.scan_info = t->perComponent;
    t->out.num_scans = t->out.num_components;
  }
  jpeg_write_coefficients(&t->out, coefficients);
  jpeg_finish_compress(&t->out);
  jpeg_finish_decompress(&t->in);
  std::string rescanned(reinterpret_cast<const char*>(t->buffer), t->size);
  jpeg_destroy_compress(&t->out);
  jpeg_destroy_decompress(&t->in);
  std::free(t->buffer);
  return rescanned;
}

std::string jpegClaiming(std::string jpeg, unsigned width, unsigned height) {
  // The segments after the start marker, each a marker and its length, up
  // to the frame header (any marker from C0 to CF but the tables' C4, C8
  // and CC): its precision, height and width.
  std::size_t at = 2;
  while (at + 9 <= jpeg.size() && static_cast<unsigned char>(jpeg[at]) == 0xff) {
    const auto marker = static_cast<unsigned char>(jpeg[at + 1]);
    if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc) {
      jpeg[at + 5] = static_cast<char>(height >> 8);
      jpeg[at + 6] = static_cast<char>(height & 0xff);
      jpeg[at + 7] = static_cast<char>(width >> 8);
      jpeg[at + 8] = static_cast<char>(width & 0xff);
      break;
    }
    at += 2 + (static_cast<unsigned char>(jpeg[at + 2]) << 8 | static_cast<unsigned char>(jpeg[at + 3]));
  }
  return jpeg;
}

namespace {

// The bits of one H.264 unit, most significant first, with the
// exp-Golomb codes the headers use.
class Bits {
 public:
  void put(std::uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) bit((value >> i) & 1);
  }
  void ue(std::uint32_t value) {
    const std::uint32_t coded = value + 1;
    int length = 0;
    while ((coded >> length) > 1) ++length;
    put(0, length);
    put(coded, length + 1);
  }
  void se(std::int32_t value) { ue(value > 0 ? 2 * value - 1 : -2 * value); }
  // The stop bit and the zeros to the byte's end, then the unit's header
  // and its bytes, a zero pair never followed by 0 to 3.
  std::string unit(int refIdc, int type) {
    bit(1);
    while (count_ % 8) bit(0);
    std::string out(1, static_cast<char>(refIdc << 5 | type));
    int zeros = 0;
    for (const unsigned char byte : bytes_) {
      if (zeros == 2 && byte <= 3) {
        out += '\3';
        zeros = 0;
      }
      out += static_cast<char>(byte);
      zeros = byte == 0 ? zeros + 1 : 0;
    }
    return out;
  }

 private:
  void bit(unsigned b) {
    if (count_ % 8 == 0) bytes_.push_back(0);
    bytes_.back() |= static_cast<unsigned char>(b << (7 - count_ % 8));
    ++count_;
  }
  std::vector<unsigned char> bytes_;
  std::size_t count_ = 0;
};

std::string bigEndian16(unsigned v) { return {static_cast<char>(v >> 8), static_cast<char>(v)}; }

std::string box(const char* type, const std::string& body) {
  return bigEndian(static_cast<std::uint32_t>(body.size() + 8)) + type + body;
}

// A box with a version and flags before its body.
std::string fullBox(const char* type, std::uint32_t flags, const std::string& body) {
  return box(type, bigEndian(flags) + body);
}

// The matrix that leaves a picture as it is.
std::string unturned() {
  return bigEndian(0x10000) + bigEndian(0) + bigEndian(0) + bigEndian(0) + bigEndian(0x10000) + bigEndian(0) +
         bigEndian(0) + bigEndian(0) + bigEndian(0x40000000);
}

// The header of an MP4 of one H.264 track whose samples (one unit each)
// lie in one chunk from the offset, the first the only one to start from.
std::string moovOf(const std::string& sps, const std::string& pps, const std::vector<std::string>& samples,
                   unsigned side, unsigned perSecond, std::uint32_t firstSample) {
  const auto count = static_cast<std::uint32_t>(samples.size());
  std::string sizes;
  for (const std::string& sample : samples) sizes += bigEndian(static_cast<std::uint32_t>(sample.size() + 4));
  // The decoder's set-up: version 1, the profile and level of the
  // parameters, lengths of four bytes, one sequence and one picture parameter set.
  const std::string avcC = box("avcC", std::string("\1", 1) + sps.substr(1, 3) + "\xff\xe1" +
                                           bigEndian16(static_cast<unsigned>(sps.size())) + sps + "\1" +
                                           bigEndian16(static_cast<unsigned>(pps.size())) + pps);
  // The sample entry: reserved, data reference 1, pre-defined; the size;
  // 72 dpi both ways; a picture a sample, no compressor name, 24-bit colour.
  const std::string avc1 =
      box("avc1", std::string(6, '\0') + bigEndian16(1) + std::string(16, '\0') + bigEndian16(side) +
                      bigEndian16(side) + bigEndian(0x480000) + bigEndian(0x480000) + bigEndian(0) + bigEndian16(1) +
                      std::string(32, '\0') + bigEndian16(24) + bigEndian16(0xffff) + avcC);
  // Each sample a tick long, the first the only key, all in one chunk.
  const std::string stbl =
      box("stbl", fullBox("stsd", 0, bigEndian(1) + avc1) +
                      fullBox("stts", 0, bigEndian(1) + bigEndian(count) + bigEndian(1)) +
                      fullBox("stss", 0, bigEndian(1) + bigEndian(1)) +
                      fullBox("stsc", 0, bigEndian(1) + bigEndian(1) + bigEndian(count) + bigEndian(1)) +
                      fullBox("stsz", 0, bigEndian(0) + bigEndian(count) + sizes) +
                      fullBox("stco", 0, bigEndian(1) + bigEndian(firstSample)));
  const std::string minf =
      box("minf", fullBox("vmhd", 1, std::string(8, '\0')) +
                      box("dinf", fullBox("dref", 0, bigEndian(1) + fullBox("url ", 1, ""))) + stbl);
  // Ticks of a picture each; the language "und".
  const std::string mdhd = fullBox("mdhd", 0,
                                   bigEndian(0) + bigEndian(0) + bigEndian(perSecond) + bigEndian(count) +
                                       bigEndian16(0x55c4) + bigEndian16(0));
  const std::string hdlr =
      fullBox("hdlr", 0, bigEndian(0) + "vide" + std::string(12, '\0') + std::string("VideoHandler", 13));
  const std::uint32_t millis = count * 1000 / perSecond;
  // Track 1, enabled and in the movie, of the size.
  const std::string tkhd =
      fullBox("tkhd", 3,
              bigEndian(0) + bigEndian(0) + bigEndian(1) + bigEndian(0) + bigEndian(millis) + std::string(16, '\0') +
                  unturned() + bigEndian(side << 16) + bigEndian(side << 16));
  // Milliseconds, played at the normal rate and volume; the next track 2.
  const std::string mvhd =
      fullBox("mvhd", 0,
              bigEndian(0) + bigEndian(0) + bigEndian(1000) + bigEndian(millis) + bigEndian(0x10000) +
                  bigEndian16(0x100) + std::string(10, '\0') + unturned() + std::string(24, '\0') + bigEndian(2));
  return box("moov", mvhd + box("trak", tkhd + box("mdia", mdhd + hdlr + minf)));
}

// The header before the samples, as a movie streamed from the web has it,
// so that its first bytes alone tell what it holds.
std::string mp4Of(const std::string& sps, const std::string& pps, const std::vector<std::string>& samples,
                  unsigned side, unsigned perSecond) {
  const std::string ftyp = box("ftyp", std::string("isom") + bigEndian(512) + "isomiso2avc1mp41");
  std::string mdat;
  for (const std::string& sample : samples) mdat += bigEndian(static_cast<std::uint32_t>(sample.size())) + sample;
  // The header's size does not depend on the offset it holds.
  const std::size_t moovSize = moovOf(sps, pps, samples, side, perSecond, 0).size();
  const auto firstSample = static_cast<std::uint32_t>(ftyp.size() + moovSize + 8);
  return ftyp + moovOf(sps, pps, samples, side, perSecond, firstSample) + box("mdat", mdat);
}

// The plainest stream a decoder takes whole: the baseline profile, one
// reference picture, a first picture of macroblocks that each predict
// their mean from what lies above and left (grey from the start) and code
// nothing more, then pictures that skip every macroblock.
std::string makeBombMovie() {
  constexpr unsigned kSide = 8192;
  constexpr std::uint32_t kMacroblocksAcross = kSide / 16;
  constexpr std::uint32_t kMacroblocks = kMacroblocksAcross * kMacroblocksAcross;
  constexpr unsigned kPerSecond = 25;
  constexpr int kPictures = 2 * kPerSecond;
  Bits sps;
  sps.put(66, 8);  // baseline
  sps.put(0, 8);
  sps.put(51, 8);  // level 5.1, though no level holds the size
  sps.ue(0);       // its id
  sps.ue(0);       // 16 picture numbers
  sps.ue(2);       // pictures shown in the order they come
  sps.ue(1);       // one reference picture
  sps.put(0, 1);
  sps.ue(kMacroblocksAcross - 1);
  sps.ue(kMacroblocksAcross - 1);
  sps.put(1, 1);  // frames only
  sps.put(1, 1);
  sps.put(0, 1);  // no cropping
  sps.put(0, 1);  // no usability information
  Bits pps;
  pps.ue(0);
  pps.ue(0);
  pps.put(0, 1);  // variable-length codes
  pps.put(0, 1);
  pps.ue(0);
  pps.ue(0);
  pps.ue(0);
  pps.put(0, 3);  // no weighted prediction
  pps.se(0);
  pps.se(0);
  pps.se(0);
  pps.put(1, 1);  // slices may turn the deblocking off
  pps.put(0, 2);
  std::vector<std::string> pictures;
  Bits first;
  first.ue(0);  // from the first macroblock
  first.ue(7);  // intra, as every slice of the picture
  first.ue(0);
  first.put(0, 4);  // picture number 0
  first.ue(0);      // the refresh's id
  first.put(0, 2);  // earlier pictures output, not kept long
  first.se(0);
  first.ue(1);  // no deblocking
  for (std::uint32_t m = 0; m < kMacroblocks; ++m) {
    first.ue(3);  // 16 × 16 intra from the mean, no coded residual
    first.ue(0);  // chroma from the mean too
    first.se(0);
    first.put(1, 1);  // no DC coefficient
  }
  pictures.push_back(first.unit(3, 5));
  for (int p = 1; p < kPictures; ++p) {
    Bits next;
    next.ue(0);
    next.ue(5);  // predicted, as every slice of the picture
    next.ue(0);
    next.put(static_cast<std::uint32_t>(p % 16), 4);
    next.put(0, 1);  // the default reference count
    next.put(0, 1);  // the default reference list
    next.put(0, 1);  // the sliding window keeps references
    next.se(0);
    next.ue(1);
    next.ue(kMacroblocks);  // all skipped
    pictures.push_back(next.unit(2, 1));
  }
  return mp4Of(sps.unit(3, 7), pps.unit(3, 8), pictures, kSide, kPerSecond);
}

}  // namespace

const std::string& bombPng() {
  static const std::string bytes = makeBombPng();
  return bytes;
}

const std::string& bombGif() {
  static const std::string bytes = repeatedGif(2048, 32);
  return bytes;
}

const std::string& animatedGif() {
  static const std::string bytes = repeatedGif(2400, 40);
  return bytes;
}

const std::string& bombJpeg() {
  static const std::string bytes = jpegClaiming(rescannedJpeg(greyJpeg(16), JpegScans::progressive), 16384, 4096);
  return bytes;
}

const std::string& bombMovie() {
  static const std::string bytes = makeBombMovie();
  return bytes;
}

const std::string& photoJpeg() {
  static const std::string bytes = cameraJpeg(16);
  return bytes;
}

const std::string& phoneJpeg() {
  static const std::string bytes = cameraJpeg(16, 3264, 2448);
  return bytes;
}

const std::string& largeJpeg() {
  static const std::string bytes = cameraJpeg(64);
  return bytes;
}

namespace {

struct Bomb {
  const char* kind;
  const std::string& (*bytes)();
  const char* contentType;
};
constexpr Bomb kBombs[] = {{"bombpng", bombPng, "image/png"},
                           {"bombgif", bombGif, "image/gif"},
                           {"animgif", animatedGif, "image/gif"},
                           {"bombjpeg", bombJpeg, "image/jpeg"},
                           {"bombmovie", bombMovie, "video/mp4"},
                           {"photojpeg", photoJpeg, "image/jpeg"},
                           {"phonejpeg", phoneJpeg, "image/jpeg"}};

}  // namespace

std::optional<ScriptedAnswer> pictureBombAnswer(const std::string& kind) {
  for (const Bomb& bomb : kBombs) {
    if (kind != bomb.kind) continue;
    ScriptedAnswer answer;
    answer.body = bomb.bytes();
    answer.contentType = bomb.contentType;
    return answer;
  }
  return std::nullopt;
}

std::vector<std::string> pictureBombKinds() {
  std::vector<std::string> kinds;
  for (const Bomb& bomb : kBombs) kinds.emplace_back(bomb.kind);
  return kinds;
}

}  // namespace portalsim
