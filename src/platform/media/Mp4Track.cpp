/*
 * Carries one output track through decoding and encoding: feed() sends each source packet to the
 * decoder and hands every decoded frame to the subclass's take(), which calls encode() to drain
 * the encoder's packets into the muxer. A null packet puts the decoder into draining, and its
 * end-of-stream calls the subclass's finish(). The subclass must set encoder_ and call
 * openEncoder() before any feed(), because encode() and outputTime() read encoder_ and stream_.
 */
#include "platform/media/Mp4Track.h"

#include "platform/media/Ffmpeg.h"

namespace media {

Mp4Track::Mp4Track(AVStream& source, AVFormatContext& muxer, std::int64_t origin, CodecContext decoder)
    : source_(source),
      muxer_(muxer),
      decoder_(std::move(decoder)),
      origin_(origin),
      packet_(ffmpeg().av_packet_alloc()),
      decoded_(ffmpeg().av_frame_alloc()) {}

bool Mp4Track::openEncoder(const AVCodec* codec, AVDictionary** options) {
  if (!codec || !encoder_ || !packet_ || !decoded_) return false;
  // The flag has to be set before avcodec_open2, so the encoder puts its headers in extradata,
  // which the stream's parameters then copy.
  if (muxer_.oformat->flags & AVFMT_GLOBALHEADER) encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (ffmpeg().avcodec_open2(encoder_.get(), codec, options) < 0) return false;
  stream_ = ffmpeg().avformat_new_stream(&muxer_, nullptr);
  if (!stream_ || ffmpeg().avcodec_parameters_from_context(stream_->codecpar, encoder_.get()) < 0) return false;
  stream_->time_base = encoder_->time_base;
  return true;
}

// With origin 1,000,000 (1 s), a source time base of 1/1000 and an encoder time base of 1/22050:
// start is 1000, and source time 1500 gives 0.5 s, which is 11025.
double Mp4Track::outputTime(std::int64_t sourceTime) const {
  const std::int64_t start = ffmpeg().av_rescale_q(origin_, AV_TIME_BASE_Q, source_.time_base);
  return secondsOf(sourceTime - start, source_.time_base) / av_q2d(encoder_->time_base);
}

bool Mp4Track::feed(const AVPacket* packet) {
  int sent = ffmpeg().avcodec_send_packet(decoder_.get(), packet);
  // A damaged packet is skipped, as a player skips it.
  if (sent < 0 && sent != AVERROR_INVALIDDATA) return false;
  for (;;) {
    int status = ffmpeg().avcodec_receive_frame(decoder_.get(), decoded_.get());
    if (status == AVERROR(EAGAIN)) return true;
    if (status == AVERROR_EOF) return finish();
    if (status < 0) return false;
    ++framesTaken_;
    bool taken = take(*decoded_);
    // The frame is released after take() so decoded_ can be reused; take() keeps no reference to
    // its data.
    ffmpeg().av_frame_unref(decoded_.get());
    if (!taken) return false;
  }
}

bool Mp4Track::encode(const AVFrame* frame) {
  if (ffmpeg().avcodec_send_frame(encoder_.get(), frame) < 0) return false;
  for (;;) {
    int status = ffmpeg().avcodec_receive_packet(encoder_.get(), packet_.get());
    if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return true;
    if (status < 0) return false;
    if (packet_->duration == 0) packet_->duration = packetDuration_;
    // The muxer may change the stream's time base when it writes the header, so packets are
    // rescaled from the encoder's base.
    ffmpeg().av_packet_rescale_ts(packet_.get(), encoder_->time_base, stream_->time_base);
    packet_->stream_index = stream_->index;
    if (ffmpeg().av_interleaved_write_frame(&muxer_, packet_.get()) < 0) return false;
  }
}

}  // namespace media
