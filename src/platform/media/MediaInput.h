#pragma once
#include <atomic>
#include <memory>
#include <string>

#include "platform/media/Ffmpeg.h"

namespace media {

// A demuxer on a local file, an http/https address or bytes in memory. Local
// media are read through FFmpeg's file protocol only and remote media only
// over http/https, so a crafted file or playlist cannot make FFmpeg reach
// anything else.
class MediaInput {
 public:
  // Null when the file is missing or holds no media FFmpeg reads.
  static std::unique_ptr<MediaInput> openFile(const std::string& path);
  // A "file://" URL is opened as a file; "http"/"https" as a stream with a
  // time-out; any other scheme gives null. When `cancelled` is given (it must
  // outlive the input), its turning true makes the opening and every later
  // read give up soon, so a closing player need not wait out a slow server.
  static std::unique_ptr<MediaInput> openUrl(const std::string& url, const std::atomic<bool>* cancelled = nullptr);
  // Reads the bytes in place; they are kept alive by the input.
  static std::unique_ptr<MediaInput> openBytes(std::shared_ptr<const std::string> bytes);
  ~MediaInput();
  MediaInput(const MediaInput&) = delete;
  MediaInput& operator=(const MediaInput&) = delete;

  AVFormatContext* format() const { return format_; }
  // The stream FFmpeg deems best of the kind, or null when there is none.
  AVStream* bestStream(AVMediaType type) const;

 private:
  struct Memory;
  MediaInput() = default;
  static std::unique_ptr<MediaInput> open(const std::string& location, const char* whitelist,
                                          std::unique_ptr<Memory> memory, const std::atomic<bool>* cancelled);
  static int interruptCallback(void* self);
  bool findStreamInfo();
  AVFormatContext* format_ = nullptr;
  std::unique_ptr<Memory> memory_;
  const std::atomic<bool>* cancelled_ = nullptr;
};

struct CodecContextDeleter {
  void operator()(AVCodecContext* context) const { ffmpeg().avcodec_free_context(&context); }
};
using CodecContext = std::unique_ptr<AVCodecContext, CodecContextDeleter>;
struct FrameDeleter {
  void operator()(AVFrame* frame) const { ffmpeg().av_frame_free(&frame); }
};
using Frame = std::unique_ptr<AVFrame, FrameDeleter>;
struct PacketDeleter {
  void operator()(AVPacket* packet) const { ffmpeg().av_packet_free(&packet); }
};
using Packet = std::unique_ptr<AVPacket, PacketDeleter>;

// A picture of the size and format in buffers FFmpeg lays out: each row
// padded to the alignment its vector code wants, and rows to spare after
// the last, since the scaler writes whole blocks of pixels past the end of
// a small or odd picture. Null when memory fails.
Frame newPicture(int width, int height, AVPixelFormat format);

// A decoder for the stream, opened; null when FFmpeg has none for it, or
// for a video whose pictures are past 4K: a movie's pictures are decoded
// whole, several held at once by the decoder (its references, a picture
// per thread), whatever size they are shown at, so such a movie is one
// that cannot be played. Pictures that grow past the cap later in the
// stream fail to decode. It uses up to `threads` threads in the ways that
// `threadTypes` lets it: FF_THREAD_FRAME decodes several pictures at once,
// each thread holding pictures of its own; FF_THREAD_SLICE splits a picture
// between them, where the stream cuts it in slices.
CodecContext openDecoder(const AVStream& stream, int threads = 1,
                         int threadTypes = FF_THREAD_FRAME | FF_THREAD_SLICE);

// The clockwise turn, 0, 90, 180 or 270 degrees, that shows the stream's
// pictures upright (its display matrix, as the phone's preferred transform).
int displayRotation(const AVStream& stream);

// A stream time in seconds.
double secondsOf(std::int64_t timestamp, AVRational timeBase);

}  // namespace media
