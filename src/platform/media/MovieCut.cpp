#include "platform/media/MovieCut.h"

#include <vector>

#include "platform/media/Ffmpeg.h"
#include "platform/media/MediaInput.h"
#include "platform/media/MediaOutput.h"

namespace media {

namespace {

// A source track that is copied, and where it stops.
struct CopiedTrack {
  AVStream* written = nullptr;
  std::int64_t end = 0;  // in the source track's time base
  bool ended = false;
};

}  // namespace

bool copyMovieStart(const std::string& moviePath, const std::string& outputPath, double seconds) {
  auto input = MediaInput::openFile(moviePath);
  if (!input) return false;
  Muxer muxer = openMuxer(outputPath);
  if (!muxer) return false;
  const AVFormatContext& source = *input->format();
  const std::int64_t origin = source.start_time == AV_NOPTS_VALUE ? 0 : source.start_time;
  const auto endTime = origin + static_cast<std::int64_t>(seconds * AV_TIME_BASE);
  // Only pictures and sound are filmed; a cover picture or a data track is
  // no part of the take.
  std::vector<CopiedTrack> tracks(source.nb_streams);
  int copied = 0;
  for (unsigned i = 0; i < source.nb_streams; ++i) {
    const AVStream& stream = *source.streams[i];
    const AVMediaType kind = stream.codecpar->codec_type;
    const bool filmed = (kind == AVMEDIA_TYPE_VIDEO || kind == AVMEDIA_TYPE_AUDIO) &&
                        !(stream.disposition & AV_DISPOSITION_ATTACHED_PIC);
    if (!filmed) continue;
    AVStream* written = ffmpeg().avformat_new_stream(muxer.get(), nullptr);
    if (!written || ffmpeg().avcodec_parameters_copy(written->codecpar, stream.codecpar) < 0) return false;
    // The source container's tag for the codec may not be the output's.
    written->codecpar->codec_tag = 0;
    written->time_base = stream.time_base;
    if (!keepRotation(stream, *written)) return false;
    tracks[i] = {written, ffmpeg().av_rescale_q(endTime, AV_TIME_BASE_Q, stream.time_base)};
    ++copied;
  }
  if (copied == 0 || ffmpeg().avformat_write_header(muxer.get(), nullptr) < 0) return false;

  Packet packet(ffmpeg().av_packet_alloc());
  if (!packet) return false;
  // A read error ends the movie where it broke, as a player would end it.
  while (copied > 0 && ffmpeg().av_read_frame(input->format(), packet.get()) >= 0) {
    if (static_cast<std::size_t>(packet->stream_index) >= tracks.size()) {
      ffmpeg().av_packet_unref(packet.get());  // a track that showed up after the header
      continue;
    }
    CopiedTrack& track = tracks[static_cast<std::size_t>(packet->stream_index)];
    // In decoding order, so that every packet kept has what it refers to.
    const std::int64_t start = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
    if (track.written && !track.ended && start != AV_NOPTS_VALUE && start >= track.end) {
      track.ended = true;
      --copied;
    }
    if (!track.written || track.ended) {
      ffmpeg().av_packet_unref(packet.get());
      continue;
    }
    const AVRational from = source.streams[packet->stream_index]->time_base;
    ffmpeg().av_packet_rescale_ts(packet.get(), from, track.written->time_base);
    packet->stream_index = track.written->index;
    packet->pos = -1;
    // The muxer takes the packet's reference, leaving it blank.
    if (ffmpeg().av_interleaved_write_frame(muxer.get(), packet.get()) < 0) return false;
  }
  return ffmpeg().av_write_trailer(muxer.get()) >= 0 && ffmpeg().avio_closep(&muxer->pb) >= 0;
}

}  // namespace media
