/*
 * Writes 16-bit PCM audio to a WAV file through stdio. open writes a header with zero sizes, write
 * appends raw little-endian samples and counts their bytes, and close writes the header again with
 * the final count before it closes the file. A failed step sets failed_, which stays set until the
 * next open, so close reports it.
 */
#include "platform/media/WavFile.h"

#include <bit>
#include <cstring>
#include <vector>

namespace media {

namespace {
// Stores the low byte first. For example, 0x1234 becomes 0x34, 0x12.
void put16(std::vector<unsigned char>& out, std::size_t at, std::uint32_t v) {
  out[at] = static_cast<unsigned char>(v);
  out[at + 1] = static_cast<unsigned char>(v >> 8);
}
// Low half first, so 0x00010002 becomes 02 00 01 00.
void put32(std::vector<unsigned char>& out, std::size_t at, std::uint32_t v) {
  put16(out, at, v & 0xffff);
  put16(out, at + 2, v >> 16);
}
void tag(std::vector<unsigned char>& out, std::size_t at, const char* name) { std::memcpy(&out[at], name, 4); }
}  // namespace

bool WavFile::open(const std::string& path) {
  close();
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) return false;
  dataBytes_ = 0;
  failed_ = false;
  return writeHeader();
}

bool WavFile::writeHeader() {
  // RIFF (12) + fmt (24) + JUNK (8 + padding) + data header (8) = 4096.
  std::vector<unsigned char> header(kDataOffset, 0);
  // Bytes per frame: two per sample times the channel count. Stereo gives 4, and at 44100 Hz the
  // byte rate below is 176400.
  const std::uint32_t blockAlign = 2 * static_cast<std::uint32_t>(channels_);
  tag(header, 0, "RIFF");
  // The RIFF size counts every byte after its first 8: 4088 plus the samples.
  put32(header, 4, kDataOffset - 8 + dataBytes_);
  tag(header, 8, "WAVE");
  tag(header, 12, "fmt ");
  put32(header, 16, 16);
  put16(header, 20, 1);  // integer PCM
  put16(header, 22, static_cast<std::uint32_t>(channels_));
  put32(header, 24, static_cast<std::uint32_t>(rate_));
  put32(header, 28, static_cast<std::uint32_t>(rate_) * blockAlign);
  put16(header, 32, blockAlign);
  put16(header, 34, 16);
  tag(header, 36, "JUNK");
  // The fmt chunk ends at byte 36, so JUNK's 8-byte head plus 4096 - 44 - 8 = 4044 zero bytes puts
  // "data" at 4088.
  put32(header, 40, kDataOffset - 44 - 8);
  tag(header, kDataOffset - 8, "data");
  put32(header, kDataOffset - 4, dataBytes_);
  if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(header.data(), 1, header.size(), file_) != header.size()) {
    failed_ = true;
  }
  // Seeking back to the end makes later samples append after those already written, instead of
  // overwriting the header's tail.
  return !failed_ && std::fseek(file_, 0, SEEK_END) == 0;
}

bool WavFile::write(const std::int16_t* samples, std::size_t frames) {
  if (!file_) return false;
  // A tick with no frames due hands over no samples at all.
  if (frames == 0) return !failed_;
  const std::size_t count = frames * static_cast<std::size_t>(channels_);
  static_assert(std::endian::native == std::endian::little, "WAV samples are little-endian");
  if (std::fwrite(samples, sizeof(std::int16_t), count, file_) != count) failed_ = true;
  dataBytes_ += static_cast<std::uint32_t>(count * sizeof(std::int16_t));
  return !failed_;
}

bool WavFile::close() {
  // With no file open, this returns the last outcome again, so the destructor after an explicit
  // close agrees with it.
  if (!file_) return !failed_;
  writeHeader();
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

}  // namespace media
