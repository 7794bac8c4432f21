// The picture track of the small MP4: scaled down, thinned to the frame
// rate, encoded by libx264; the source's rotation rides along unapplied.
#include <malloc.h>

#include <cmath>
#include <optional>

#include "platform/foundation/Sanitizers.h"
#include "platform/media/Ffmpeg.h"
#include "platform/media/MediaOutput.h"
#include "platform/media/Mp4Track.h"
#include "platform/media/VideoFrameReader.h"

extern "C" {
#include <libswscale/swscale.h>
}

namespace media {

namespace {

constexpr int kThreads = 2;
constexpr graphics::Size kLimits{192, 144};
constexpr AVRational kMaxFrameRate{15, 1};
constexpr std::int64_t kBitRate = 128000;
// A decoder's frame threads each hold pictures of their own at the movie's
// size, whatever size it is exported at: for a 4K movie a second thread
// costs some 40 MB. Past this size (1440p takes 5.5 MB a picture, 4K
// 12.4 MB) the threads share each picture instead, where the movie cuts it
// in slices, and the decoder holds no more than one thread does: a 4K
// export then adds under 100 MB, at the price of decoding on one thread a
// movie of one slice a picture.
constexpr int kMaxFrameThreadedPictureBytes = 8 << 20;

// Even sides, rounded down so a side never grows past the source's; the
// slack keeps 640 × 0.3 from landing just under 192.
int evenSide(double side) { return std::max(2, static_cast<int>(std::floor(side + 0.001)) / 2 * 2); }

AVRational frameRateOf(const AVStream& source) {
  AVRational rate = source.avg_frame_rate;
  if (rate.num <= 0 || rate.den <= 0) rate = source.r_frame_rate;
  if (rate.num <= 0 || rate.den <= 0 || av_cmp_q(rate, kMaxFrameRate) > 0) return kMaxFrameRate;
  return rate;
}

// Pictures too large for frame threads, or of a size not known.
bool largePictures(const AVStream& source) {
  const AVCodecParameters& pictures = *source.codecpar;
  const int bytes = ffmpeg().av_image_get_buffer_size(static_cast<AVPixelFormat>(pictures.format), pictures.width,
                                                      pictures.height, 1);
  return bytes <= 0 || bytes > kMaxFrameThreadedPictureBytes;
}

class Mp4VideoTrack final : public Mp4Track {
 public:
  Mp4VideoTrack(AVStream& source, AVFormatContext& muxer, std::int64_t origin)
      : Mp4Track(source, muxer, origin,
                 openDecoder(source, kThreads,
                             largePictures(source) ? FF_THREAD_SLICE : FF_THREAD_FRAME | FF_THREAD_SLICE)) {}
  ~Mp4VideoTrack() override { ffmpeg().sws_freeContext(scaler_); }

  bool open() {
    if (!decoder_) return false;
    const AVCodec* codec = ffmpeg().avcodec_find_encoder_by_name("libx264");
    if (!codec) return false;
    encoder_.reset(ffmpeg().avcodec_alloc_context3(codec));
    if (!encoder_) return false;
    graphics::Size size = fittedSize({double(decoder_->width), double(decoder_->height)}, kLimits);
    encoder_->width = evenSide(size.width);
    encoder_->height = evenSide(size.height);
    encoder_->pix_fmt = AV_PIX_FMT_YUV420P;
    encoder_->framerate = frameRateOf(source_);
    encoder_->time_base = av_inv_q(encoder_->framerate);
    encoder_->bit_rate = kBitRate;
    encoder_->thread_count = kThreads;
    packetDuration_ = 1;
    AVDictionary* options = nullptr;
    ffmpeg().av_dict_set(&options, "profile", "baseline", 0);
    ffmpeg().av_dict_set(&options, "preset", "veryfast", 0);
    bool opened = openEncoder(codec, &options);
    ffmpeg().av_dict_free(&options);
    return opened && keepRotation(source_, *stream_);
  }

 private:
  bool take(AVFrame& frame) override {
    std::int64_t when = frame.best_effort_timestamp;
    // The nearest place of the rate, a tie going to the earlier one, so a
    // 30-fps second gives 15 pictures, not 16.
    std::int64_t pts = when != AV_NOPTS_VALUE ? static_cast<std::int64_t>(std::ceil(outputTime(when) - 0.5 - 1e-6))
                       : lastPts_         ? *lastPts_ + 1
                                          : 0;
    // A faster source gives more pictures than the rate has places for.
    if (lastPts_ && pts <= *lastPts_) return true;
    lastPts_ = pts;
    Frame picture = newPicture(encoder_->width, encoder_->height, encoder_->pix_fmt);
    if (!picture) return false;
    scaler_ = ffmpeg().sws_getCachedContext(scaler_, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format),
                                   picture->width, picture->height, encoder_->pix_fmt, SWS_BICUBIC, nullptr, nullptr,
                                   nullptr);
    if (!scaler_) return false;
    ffmpeg().sws_scale(scaler_, frame.data, frame.linesize, 0, frame.height, picture->data, picture->linesize);
    picture->pts = pts;
    return encode(picture.get());
  }

  bool finish() override { return encode(nullptr); }

  SwsContext* scaler_ = nullptr;
  std::optional<std::int64_t> lastPts_;
};

}  // namespace

std::unique_ptr<Mp4Track> makeMp4VideoTrack(AVStream& source, AVFormatContext& muxer, std::int64_t origin) {
  // Opening the movie decoded and let go of its first pictures; their memory
  // stays with this thread's heap, where the decoder's pictures, taken in
  // another order, do not all fit again. Given back first, a 4K export
  // peaks some 5 MB lower; smaller movies, far within the bound, are spared
  // the pass over the heaps (some milliseconds). The sanitizers' allocators
  // stand in for the C library's, whose heap is then never set up.
  if (!foundation::kUnderSanitizer && largePictures(source)) ::malloc_trim(0);
  auto track = std::make_unique<Mp4VideoTrack>(source, muxer, origin);
  if (!track->open()) return nullptr;
  return track;
}

}  // namespace media
