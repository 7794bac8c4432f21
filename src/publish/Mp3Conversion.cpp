#include "publish/Mp3Conversion.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The recorder's WAV header ends here; the conversion skips it unread.
constexpr long kPcmHeaderBytes = 4096;
constexpr int kFramesPerRead = 8192;
constexpr int kBytesPerFrame = 4;
constexpr int kMp3BufferBytes = 8192;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

struct LameCloser {
  void operator()(lame_global_flags* lame) const { lame_close(lame); }
};

// The encoder leaves the first frame empty for this tag, whose frame count
// is known only at the end; without it a player guesses a VBR clip's length
// from its first frame's rate, a minute off an hour.
std::string writeLengthTag(lame_global_flags* lame, std::FILE* mp3) {
  std::vector<unsigned char> frame(kMp3BufferBytes);
  const std::size_t size = lame_get_lametag_frame(lame, frame.data(), frame.size());
  if (size == 0) return {};
  if (size > frame.size()) return "the MP3's tag does not fit its buffer";
  if (std::fseek(mp3, 0, SEEK_SET) != 0 || std::fwrite(frame.data(), 1, size, mp3) != size) {
    return "cannot write the MP3's tag";
  }
  return {};
}

}  // namespace

std::string convertRecordingToMp3(const std::string& recordingPath, const std::string& mp3Path,
                                  const std::atomic<bool>& cancelled, std::atomic<double>& done) {
  File pcm(std::fopen(recordingPath.c_str(), "rb"));
  if (!pcm) return "cannot open the recording";
  long length = 0;
  if (std::fseek(pcm.get(), 0, SEEK_END) != 0 || (length = std::ftell(pcm.get())) < kPcmHeaderBytes ||
      std::fseek(pcm.get(), kPcmHeaderBytes, SEEK_SET) != 0) {
    return "the recording is shorter than its header";
  }
  File mp3(std::fopen(mp3Path.c_str(), "wb"));
  if (!mp3) return "cannot open the MP3 file";

  std::unique_ptr<lame_global_flags, LameCloser> lame(lame_init());
  if (!lame) return "cannot start the MP3 encoder";
  lame_set_num_channels(lame.get(), 1);
  lame_set_in_samplerate(lame.get(), 8000);
  lame_set_brate(lame.get(), 128);
  lame_set_VBR(lame.get(), vbr_mtrh);
  if (lame_init_params(lame.get()) < 0) return "cannot start the MP3 encoder";

  // One channel is declared while the frames hold two interleaved samples:
  // the encoder takes the first of each, the left channel.
  std::vector<short> input(kFramesPerRead * 2);
  std::vector<unsigned char> output(kMp3BufferBytes);
  const double total = std::max(1.0, double(length - kPcmHeaderBytes));
  double read = 0;
  std::size_t frames = 0;
  do {
    if (cancelled) return "the conversion was cancelled";
    frames = std::fread(input.data(), kBytesPerFrame, kFramesPerRead, pcm.get());
    if (frames == 0 && std::ferror(pcm.get())) return "cannot read the recording";
    read += double(frames * kBytesPerFrame);
    done = std::min(1.0, read / total);
    const int bytes = frames > 0 ? lame_encode_buffer_interleaved(lame.get(), input.data(), static_cast<int>(frames),
                                                                  output.data(), kMp3BufferBytes)
                                 : lame_encode_flush(lame.get(), output.data(), kMp3BufferBytes);
    if (bytes < 0) return "the MP3 encoder failed (" + std::to_string(bytes) + ")";
    if (std::fwrite(output.data(), 1, static_cast<std::size_t>(bytes), mp3.get()) != static_cast<std::size_t>(bytes)) {
      return "cannot write the MP3 file";
    }
  } while (frames > 0);
  if (std::string failure = writeLengthTag(lame.get(), mp3.get()); !failure.empty()) return failure;
  lame.reset();
  if (std::fclose(mp3.release()) != 0) return "cannot write the MP3 file";
  done = 1;
  return {};
}
