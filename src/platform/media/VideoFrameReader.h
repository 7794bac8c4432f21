#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/media/MediaInput.h"

struct SwsContext;

namespace media {

struct VideoFrame {
  graphics::Image image;  // upright when the reader applies the rotation
  double seconds = 0;     // presentation time from the start of the stream
};

// Decodes the pictures of a movie's video track in order, as images fitted
// within a size (aspect kept, never enlarged) and, when asked, turned
// upright by the track's rotation.
class VideoFrameReader {
 public:
  // Null when the input has no video track FFmpeg decodes. A zero side of
  // maxPixels leaves that side free.
  static std::unique_ptr<VideoFrameReader> open(std::unique_ptr<MediaInput> input, graphics::Size maxPixels,
                                                bool applyRotation);
  ~VideoFrameReader();
  VideoFrameReader(const VideoFrameReader&) = delete;
  VideoFrameReader& operator=(const VideoFrameReader&) = delete;

  // The next picture; nothing at the end of the track or on a broken one.
  std::optional<VideoFrame> next();
  // Goes back to the key frame at or before the time; the following next()
  // calls decode on from there.
  bool seek(double seconds);
  // The clockwise turn of the track (0, 90, 180, 270).
  int rotation() const { return rotation_; }
  // The track's length in seconds, 0 when the file does not say.
  double duration() const;
  MediaInput& input() { return *input_; }

 private:
  VideoFrameReader() = default;
  graphics::Image convert(const AVFrame& frame);
  std::unique_ptr<MediaInput> input_;
  AVStream* stream_ = nullptr;
  CodecContext decoder_;
  Packet packet_;
  Frame frame_;
  SwsContext* scaler_ = nullptr;
  graphics::Size maxPixels_;
  int rotation_ = 0;
  bool applyRotation_ = true;
  bool draining_ = false;
};

// The size within the limits (zero sides free), aspect kept, never enlarged.
graphics::Size fittedSize(graphics::Size size, graphics::Size limits);

}  // namespace media
