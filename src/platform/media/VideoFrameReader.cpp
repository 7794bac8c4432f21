/*
 * Reads a movie's video track picture by picture. open() picks the best video stream and opens its
 * decoder. next() takes frames from the decoder and reads it more packets of that stream only when
 * it asks for them. convert() scales each frame to BGRA within the limits and marks its
 * orientation. seek() moves the demuxer, flushes the decoder and clears draining_, which next()
 * sets once the file has ended, so the two must agree on it.
 */
#include "platform/media/VideoFrameReader.h"

#include "platform/media/Ffmpeg.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libswscale/swscale.h>
}

namespace media {

namespace {
// Maps a clockwise turn to the EXIF orientation value that shows the stored picture turned by it;
// any other angle counts as upright.
int exifOrientationOfTurn(int degrees) {
  switch (degrees) {
    case 90: return 6;
    case 180: return 3;
    case 270: return 8;
    default: return 1;
  }
}
}  // namespace

// For 1920×1080 within 192×144 the factors are 0.1 and 0.133; the smaller one wins, giving
// 192×108. Because the factor starts at 1, the picture is never enlarged.
graphics::Size fittedSize(graphics::Size size, graphics::Size limits) {
  if (size.width <= 0 || size.height <= 0) return size;
  double factor = 1;
  if (limits.width > 0) factor = std::min(factor, limits.width / size.width);
  if (limits.height > 0) factor = std::min(factor, limits.height / size.height);
  return {size.width * factor, size.height * factor};
}

// Every failure returns null and frees the input together with the argument.
std::unique_ptr<VideoFrameReader> VideoFrameReader::open(std::unique_ptr<MediaInput> input, graphics::Size maxPixels,
                                                         bool applyRotation) {
  if (!input) return nullptr;
  std::unique_ptr<VideoFrameReader> reader(new VideoFrameReader);
  reader->stream_ = input->bestStream(AVMEDIA_TYPE_VIDEO);
  if (!reader->stream_) return nullptr;
  reader->decoder_ = openDecoder(*reader->stream_, 2);
  reader->packet_.reset(ffmpeg().av_packet_alloc());
  reader->frame_.reset(ffmpeg().av_frame_alloc());
  if (!reader->decoder_ || !reader->packet_ || !reader->frame_) return nullptr;
  reader->rotation_ = displayRotation(*reader->stream_);
  reader->maxPixels_ = maxPixels;
  reader->applyRotation_ = applyRotation;
  reader->input_ = std::move(input);
  return reader;
}

VideoFrameReader::~VideoFrameReader() { ffmpeg().sws_freeContext(scaler_); }

double VideoFrameReader::duration() const {
  if (stream_->duration != AV_NOPTS_VALUE) return secondsOf(stream_->duration, stream_->time_base);
  const AVFormatContext* format = input_->format();
  return format->duration == AV_NOPTS_VALUE ? 0 : static_cast<double>(format->duration) / AV_TIME_BASE;
}

bool VideoFrameReader::seek(double seconds) {
  // At 2.5 s with a time base of 1/90000 the target is 225000 plus the stream's start time,
  // truncated.
  auto target = static_cast<std::int64_t>(std::max(0.0, seconds) / av_q2d(stream_->time_base));
  if (stream_->start_time != AV_NOPTS_VALUE) target += stream_->start_time;
  if (ffmpeg().av_seek_frame(input_->format(), stream_->index, target, AVSEEK_FLAG_BACKWARD) < 0) return false;
  // Flushing drops frames from before the jump, and clearing draining_ lets next() read packets
  // again after the track had reached its end.
  ffmpeg().avcodec_flush_buffers(decoder_.get());
  draining_ = false;
  return true;
}

// Takes a frame whenever the decoder has one, and otherwise reads it the next packet of this
// track. A frame that fails to convert ends the reading just as the end of the track does.
std::optional<VideoFrame> VideoFrameReader::next() {
  for (;;) {
    int status = ffmpeg().avcodec_receive_frame(decoder_.get(), frame_.get());
    if (status == 0) {
      std::int64_t pts = frame_->best_effort_timestamp;
      // Times are counted from the stream's start, so the first picture is near 0 s.
      if (stream_->start_time != AV_NOPTS_VALUE && pts != AV_NOPTS_VALUE) pts -= stream_->start_time;
      VideoFrame out{convert(*frame_), secondsOf(pts, stream_->time_base)};
      ffmpeg().av_frame_unref(frame_.get());
      if (out.image) return out;
      return std::nullopt;
    }
    // Once draining, the decoder's need for input means the track is done.
    if (status != AVERROR(EAGAIN) || draining_) return std::nullopt;
    // Feed the decoder the next packet of our track, or tell it the end.
    for (;;) {
      int read = ffmpeg().av_read_frame(input_->format(), packet_.get());
      if (read < 0) {
        // After the end of the file or a read error, a null packet asks the decoder for the frames
        // it holds back; the outer loop receives them until it reports the end.
        draining_ = true;
        ffmpeg().avcodec_send_packet(decoder_.get(), nullptr);
        break;
      }
      bool ours = packet_->stream_index == stream_->index;
      int sent = ours ? ffmpeg().avcodec_send_packet(decoder_.get(), packet_.get()) : 0;
      ffmpeg().av_packet_unref(packet_.get());
      if (ours && sent < 0 && sent != AVERROR(EAGAIN)) return std::nullopt;
      if (ours) break;
    }
  }
}

// A 1920×1080 frame with a 90° turn and limits of 192×144 is 1080×1920 upright. The factor is
// min(0.178, 0.075), so it fits at 81×144. The scaler makes 144×81 stored, and the orientation
// then shows it as 81×144.
graphics::Image VideoFrameReader::convert(const AVFrame& frame) {
  if (frame.width <= 0 || frame.height <= 0) return {};
  const int turn = applyRotation_ ? rotation_ : 0;
  const bool sideways = turn == 90 || turn == 270;
  // The limits apply to the upright picture; the scaler works before the turn.
  graphics::Size upright = sideways ? graphics::Size{double(frame.height), double(frame.width)}
                                    : graphics::Size{double(frame.width), double(frame.height)};
  graphics::Size fitted = fittedSize(upright, maxPixels_);
  int outWidth = std::max(1, static_cast<int>(std::lround(sideways ? fitted.height : fitted.width)));
  int outHeight = std::max(1, static_cast<int>(std::lround(sideways ? fitted.width : fitted.height)));
  scaler_ = ffmpeg().sws_getCachedContext(scaler_, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format),
                                 outWidth, outHeight, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!scaler_) return {};
  // Never a buffer of the bare size: the scaler writes past it.
  Frame picture = newPicture(outWidth, outHeight, AV_PIX_FMT_BGRA);
  // sws_scale returns the height it wrote, and anything short of the full output counts as
  // failure.
  if (!picture ||
      ffmpeg().sws_scale(scaler_, frame.data, frame.linesize, 0, frame.height, picture->data, picture->linesize) !=
          outHeight)
    return {};
  // Video is opaque; the scaler leaves the alpha byte to the format.
  for (int y = 0; y < outHeight; ++y) {
    // In BGRA the fourth byte of each pixel is alpha, and each row starts at its own linesize.
    std::uint8_t* row = picture->data[0] + static_cast<std::ptrdiff_t>(y) * picture->linesize[0];
    for (int x = 0; x < outWidth; ++x) row[x * 4 + 3] = 0xff;
  }
  return graphics::Image::fromPixels(outWidth, outHeight, picture->data[0], picture->linesize[0])
      .oriented(exifOrientationOfTurn(turn));
}

}  // namespace media
