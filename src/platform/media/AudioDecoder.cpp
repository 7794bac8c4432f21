/*
 * Pulls packets of one audio stream from a MediaInput, decodes them with FFmpeg, and resamples
 * each frame into a pending buffer of interleaved S16 at the asked rate and channel count. read
 * calls decodeMore until enough frames are pending or decoding ends, then copies them out.
 * decodeMore runs the receive/send loop, drains the decoder at the end of input, and flushes the
 * resampler last.
 */
#include "platform/media/AudioDecoder.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include "platform/media/Ffmpeg.h"

namespace media {

std::unique_ptr<AudioDecoder> AudioDecoder::open(std::unique_ptr<MediaInput> input, int rate, int channels) {
  // A non-positive channel count is refused, since pendingFrames divides by it.
  if (!input || rate <= 0 || channels <= 0) return nullptr;
  AVStream* stream = input->bestStream(AVMEDIA_TYPE_AUDIO);
  if (!stream) return nullptr;
  CodecContext codec = openDecoder(*stream);
  if (!codec) return nullptr;
  std::unique_ptr<AudioDecoder> decoder(new AudioDecoder);
  // A layout with no order is replaced by the default layout for its channel count, or mono when
  // that count is unknown, so the resampler can map channels.
  if (codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
    int count = codec->ch_layout.nb_channels > 0 ? codec->ch_layout.nb_channels : 1;
    ffmpeg().av_channel_layout_uninit(&codec->ch_layout);
    ffmpeg().av_channel_layout_default(&codec->ch_layout, count);
  }
  AVChannelLayout outLayout;
  ffmpeg().av_channel_layout_default(&outLayout, channels);
  int status = ffmpeg().swr_alloc_set_opts2(&decoder->resampler_, &outLayout, AV_SAMPLE_FMT_S16, rate, &codec->ch_layout,
                                   codec->sample_fmt, codec->sample_rate, 0, nullptr);
  ffmpeg().av_channel_layout_uninit(&outLayout);
  // An early return destroys the half-built decoder, and its destructor frees the resampler.
  if (status < 0 || ffmpeg().swr_init(decoder->resampler_) < 0) return nullptr;
  decoder->packet_.reset(ffmpeg().av_packet_alloc());
  decoder->frame_.reset(ffmpeg().av_frame_alloc());
  if (!decoder->packet_ || !decoder->frame_) return nullptr;
  // The fields are set only after every allocation has succeeded.
  decoder->input_ = std::move(input);
  decoder->stream_ = stream;
  decoder->codec_ = std::move(codec);
  decoder->rate_ = rate;
  decoder->channels_ = channels;
  return decoder;
}

AudioDecoder::~AudioDecoder() { ffmpeg().swr_free(&resampler_); }

std::size_t AudioDecoder::read(std::int16_t* out, std::size_t frames) {
  // Keeps decoding until enough frames are pending, or decodeMore reports that nothing more will
  // come.
  while (pendingFrames() < frames && decodeMore()) {
  }
  const std::size_t n = std::min(frames, pendingFrames());
  const std::size_t samples = n * static_cast<std::size_t>(channels_);
  std::copy_n(pending_.begin() + static_cast<std::ptrdiff_t>(consumed_), samples, out);
  consumed_ += samples;
  // Consumed samples are erased only once they exceed half the buffer. For example, with 1000
  // samples and 600 consumed, the 600 go and consumed_ resets to 0, which keeps the copying
  // amortized.
  if (consumed_ * 2 > pending_.size()) {
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(consumed_));
    consumed_ = 0;
  }
  return n;
}

bool AudioDecoder::decodeMore() {
  while (!ended_) {
    // Frames the decoder already holds are taken before another packet is read.
    int status = ffmpeg().avcodec_receive_frame(codec_.get(), frame_.get());
    if (status == 0) {
      convert(frame_.get());
      ffmpeg().av_frame_unref(frame_.get());
      return true;
    }
    // After draining, the resampler is flushed. This call returns true even if the flush adds
    // nothing; the next call sees ended_ and returns false.
    if (status == AVERROR_EOF) {
      convert(nullptr);  // what the resampler still holds
      ended_ = true;
      return true;
    }
    if (status != AVERROR(EAGAIN)) {
      noteError(status);
      ended_ = true;
      return false;
    }
    // A decoder still asking for input after the null packet has nothing left to give, so decoding
    // ends.
    if (draining_) {
      ended_ = true;
      return false;
    }
    status = ffmpeg().av_read_frame(input_->format(), packet_.get());
    // At the end of input, or on a read failure, a null packet starts draining, and the loop goes
    // back to collect the remaining frames.
    if (status < 0) {
      draining_ = true;
      ffmpeg().avcodec_send_packet(codec_.get(), nullptr);
      continue;
    }
    // Packets of other streams are dropped unread.
    if (packet_->stream_index == stream_->index) {
      status = ffmpeg().avcodec_send_packet(codec_.get(), packet_.get());
      // A refused packet is noted and skipped; decoding goes on with the next one.
      if (status < 0 && status != AVERROR(EAGAIN)) noteError(status);
    }
    ffmpeg().av_packet_unref(packet_.get());
  }
  return false;
}

void AudioDecoder::convert(const AVFrame* frame) {
  const int inSamples = frame ? frame->nb_samples : 0;
  // This is an upper bound on output for this input plus what the resampler has buffered. With a
  // null frame it asks only for the buffered part.
  const int room = ffmpeg().swr_get_out_samples(resampler_, inSamples);
  if (room <= 0) return;
  const std::size_t start = pending_.size();
  pending_.resize(start + static_cast<std::size_t>(room) * static_cast<std::size_t>(channels_));
  // The int16 buffer is handed over as bytes, since packed S16 output uses a single plane.
  auto* out = reinterpret_cast<std::uint8_t*>(pending_.data() + start);
  int made = ffmpeg().swr_convert(resampler_, &out, room, frame ? const_cast<const std::uint8_t**>(frame->extended_data) : nullptr,
                         inSamples);
  // The buffer shrinks back to the frames actually made; a failed conversion adds none.
  pending_.resize(start + static_cast<std::size_t>(std::max(made, 0)) * static_cast<std::size_t>(channels_));
}

void AudioDecoder::noteError(int status) {
  // Only the first error is kept.
  if (!error_.empty()) return;
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  ffmpeg().av_strerror(status, text, sizeof text);
  error_ = text;
}

}  // namespace media
