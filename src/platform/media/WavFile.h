#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace media {

// Writes 16-bit linear PCM as a WAV file whose samples start at byte 4096:
// a "JUNK" chunk pads the header, so a reader that skips a fixed 4096 bytes
// lands on the first sample. The sizes are written at close.
class WavFile {
 public:
  static constexpr long kDataOffset = 4096;

  WavFile(int rate, int channels) : rate_(rate), channels_(channels) {}
  ~WavFile() { close(); }
  WavFile(const WavFile&) = delete;
  WavFile& operator=(const WavFile&) = delete;

  // Creates or empties the file and writes the header; false when it cannot.
  bool open(const std::string& path);
  bool write(const std::int16_t* samples, std::size_t frames);
  // Writes the sizes and closes; false when any write failed.
  bool close();
  bool isOpen() const { return file_ != nullptr; }

 private:
  bool writeHeader();
  int rate_;
  int channels_;
  std::FILE* file_ = nullptr;
  std::uint32_t dataBytes_ = 0;
  bool failed_ = false;
};

}  // namespace media
