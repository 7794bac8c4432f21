// The sound track of the small MP4: mixed down to mono, resampled to
// 22,050 Hz and cut into the AAC encoder's frames.
#include <algorithm>
#include <cmath>

#include "platform/media/Ffmpeg.h"
#include "platform/media/Mp4Track.h"

extern "C" {
#include <libavutil/audio_fifo.h>
#include <libswresample/swresample.h>
}

namespace media {

namespace {

// This is also the encoder's time base, so output timestamps count samples.
constexpr int kSampleRate = 22050;
constexpr std::int64_t kBitRate = 32000;
constexpr AVSampleFormat kSampleFormat = AV_SAMPLE_FMT_FLTP;

// Decoded sound goes through the resampler into a FIFO, and the encoder takes it from there in
// whole frames of its own size.
class Mp4AudioTrack final : public Mp4Track {
 public:
  Mp4AudioTrack(AVStream& source, AVFormatContext& muxer, std::int64_t origin)
      : Mp4Track(source, muxer, origin, openDecoder(source)) {}
  ~Mp4AudioTrack() override {
    ffmpeg().swr_free(&resampler_);
    if (fifo_) ffmpeg().av_audio_fifo_free(fifo_);
  }

  // Must run once after construction: the decoder from the constructor may be null, and open()
  // checks it first.
  bool open() {
    if (!decoder_) return false;
    const AVCodec* codec = ffmpeg().avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec) return false;
    encoder_.reset(ffmpeg().avcodec_alloc_context3(codec));
    if (!encoder_) return false;
    encoder_->ch_layout = AV_CHANNEL_LAYOUT_MONO;
    encoder_->sample_rate = kSampleRate;
    encoder_->sample_fmt = kSampleFormat;
    encoder_->time_base = {1, kSampleRate};
    encoder_->bit_rate = kBitRate;
    encoder_->profile = FF_PROFILE_AAC_LOW;
    if (!openEncoder(codec, nullptr)) return false;
    // The encoder reports frame_size only after it opened, so the FIFO comes afterwards and starts
    // with room for one frame.
    fifo_ = ffmpeg().av_audio_fifo_alloc(kSampleFormat, 1, encoder_->frame_size);
    return fifo_ != nullptr;
  }

 private:
  // The resampler is made from the first decoded frame. That frame's time, rescaled, sets the
  // first timestamp, clamped at 0. For example, 0.5 s past the origin gives 11025. After that,
  // timestamps grow by the sample count alone.
  bool take(AVFrame& frame) override {
    if (!resampler_) {
      // The decoder knows its layout and rate for sure only once it decoded.
      AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
      if (ffmpeg().swr_alloc_set_opts2(&resampler_, &mono, kSampleFormat, kSampleRate, &frame.ch_layout,
                              static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr) < 0 ||
          ffmpeg().swr_init(resampler_) < 0) {
        return false;
      }
      std::int64_t when = frame.best_effort_timestamp;
      nextPts_ = when == AV_NOPTS_VALUE ? 0 : std::max<std::int64_t>(0, std::llround(outputTime(when)));
    }
    return resample(const_cast<const std::uint8_t**>(frame.extended_data), frame.nb_samples) && encodeFull(false);
  }

  // With no frame ever taken there is no resampler, and only the encoder is flushed.
  bool finish() override {
    // The resampler holds back a few samples until it is drained.
    if (resampler_ && !(resample(nullptr, 0) && encodeFull(true))) return false;
    return encode(nullptr);
  }

  // swr_get_out_samples gives an upper bound for this input, which is zero when draining finds
  // nothing held back. The buffer lives only for this call and is freed once the FIFO holds a
  // copy.
  bool resample(const std::uint8_t** samples, int count) {
    int room = ffmpeg().swr_get_out_samples(resampler_, count);
    if (room <= 0) return true;
    std::uint8_t* out = nullptr;
    if (ffmpeg().av_samples_alloc(&out, nullptr, 1, room, kSampleFormat, 0) < 0) return false;
    int made = ffmpeg().swr_convert(resampler_, &out, room, samples, count);
    bool kept = made >= 0 && ffmpeg().av_audio_fifo_write(fifo_, reinterpret_cast<void**>(&out), made) == made;
    ffmpeg().av_freep(&out);
    return kept;
  }

  // Encodes every whole frame waiting, and at the end the short rest too.
  bool encodeFull(bool withRest) {
    for (;;) {
      int waiting = ffmpeg().av_audio_fifo_size(fifo_);
      // With a frame_size of 1024 and 2500 samples waiting, two frames go out and 452 stay until
      // more come or the end sends the rest.
      if (waiting == 0 || (waiting < encoder_->frame_size && !withRest)) return true;
      Frame frame(ffmpeg().av_frame_alloc());
      if (!frame) return false;
      frame->nb_samples = std::min(waiting, encoder_->frame_size);
      frame->format = kSampleFormat;
      frame->sample_rate = kSampleRate;
      if (ffmpeg().av_channel_layout_copy(&frame->ch_layout, &encoder_->ch_layout) < 0 ||
          ffmpeg().av_frame_get_buffer(frame.get(), 0) < 0 ||
          ffmpeg().av_audio_fifo_read(fifo_, reinterpret_cast<void**>(frame->data), frame->nb_samples) != frame->nb_samples) {
        return false;
      }
      frame->pts = nextPts_;
      nextPts_ += frame->nb_samples;
      if (!encode(frame.get())) return false;
    }
  }

  SwrContext* resampler_ = nullptr;
  AVAudioFifo* fifo_ = nullptr;
  std::int64_t nextPts_ = 0;
};

}  // namespace

// Returns null when the decoder, the encoder or the FIFO could not be set up.
std::unique_ptr<Mp4Track> makeMp4AudioTrack(AVStream& source, AVFormatContext& muxer, std::int64_t origin) {
  auto track = std::make_unique<Mp4AudioTrack>(source, muxer, origin);
  if (!track->open()) return nullptr;
  return track;
}

}  // namespace media
