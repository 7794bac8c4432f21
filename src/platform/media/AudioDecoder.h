#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/MediaInput.h"

struct SwrContext;

namespace media {

// Decodes the best audio track of an input into interleaved signed 16-bit
// frames at the rate and channel count asked for, whatever the source's.
class AudioDecoder {
 public:
  // Null when the input has no audio track FFmpeg decodes.
  static std::unique_ptr<AudioDecoder> open(std::unique_ptr<MediaInput> input, int rate, int channels);
  ~AudioDecoder();
  AudioDecoder(const AudioDecoder&) = delete;
  AudioDecoder& operator=(const AudioDecoder&) = delete;

  // Writes up to `frames` frames to out and returns how many; fewer only at
  // the end of the track.
  std::size_t read(std::int16_t* out, std::size_t frames);
  bool ended() const { return ended_ && pendingFrames() == 0; }
  // The first packet the decoder refused, if any; such packets are skipped
  // and decoding goes on, as a player rides over a damaged frame.
  const std::string& error() const { return error_; }

  int rate() const { return rate_; }
  int channels() const { return channels_; }
  MediaInput& input() { return *input_; }

 private:
  AudioDecoder() = default;
  std::size_t pendingFrames() const { return (pending_.size() - consumed_) / static_cast<std::size_t>(channels_); }
  // Adds the next decoded frame's samples to pending_; false at the end.
  bool decodeMore();
  void convert(const AVFrame* frame);
  void noteError(int status);

  std::unique_ptr<MediaInput> input_;
  AVStream* stream_ = nullptr;
  CodecContext codec_;
  SwrContext* resampler_ = nullptr;
  Packet packet_;
  Frame frame_;
  int rate_ = 0;
  int channels_ = 0;
  bool draining_ = false;
  bool ended_ = false;
  std::string error_;
  std::vector<std::int16_t> pending_;
  std::size_t consumed_ = 0;
};

}  // namespace media
