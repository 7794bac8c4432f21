#pragma once
#include <cstdint>
#include <memory>

#include "platform/media/MediaInput.h"

namespace media {

// One track of an MP4 being written: the decoder of its source track, the
// encoder, and the stream it writes to.
class Mp4Track {
 public:
  virtual ~Mp4Track() = default;
  // A packet of the source track through decoder and encoder into the file;
  // null at the end of the source, which flushes both.
  bool feed(const AVPacket* packet);
  int sourceIndex() const { return source_.index; }
  // How many decoded frames the track was given.
  std::int64_t framesTaken() const { return framesTaken_; }

 protected:
  // origin: the movie's start, in AV_TIME_BASE units, that output times
  // count from; decoder: the source track's, as the subclass opened it for
  // its kind.
  Mp4Track(AVStream& source, AVFormatContext& muxer, std::int64_t origin, CodecContext decoder);
  // Opens the encoder that the subclass configured and adds its stream.
  bool openEncoder(const AVCodec* codec, AVDictionary** options);
  // A frame time of the source, counted from the movie's start, in the
  // encoder's time base, unrounded.
  double outputTime(std::int64_t sourceTime) const;
  bool encode(const AVFrame* frame);
  virtual bool take(AVFrame& frame) = 0;
  virtual bool finish() = 0;

  AVStream& source_;
  AVFormatContext& muxer_;
  CodecContext decoder_;
  CodecContext encoder_;
  AVStream* stream_ = nullptr;
  // Given to packets the encoder leaves without one (x264 does), in the
  // encoder's time base, so the last picture keeps its length.
  std::int64_t packetDuration_ = 0;

 private:
  std::int64_t origin_;
  Packet packet_;
  Frame decoded_;
  std::int64_t framesTaken_ = 0;
};

std::unique_ptr<Mp4Track> makeMp4VideoTrack(AVStream& source, AVFormatContext& muxer, std::int64_t origin);
std::unique_ptr<Mp4Track> makeMp4AudioTrack(AVStream& source, AVFormatContext& muxer, std::int64_t origin);

}  // namespace media
