/*
 * Exports a movie as a small MP4. It opens the input, takes its picture track and any sound track,
 * and builds one Mp4Track for each kind, both counting time from the same origin. Once every
 * stream exists it writes the header, then reads packets in file order and hands each to its
 * track. At the end it flushes both tracks and writes the trailer. Progress follows the times of
 * picture packets, and cancellation is checked before each packet and again before the trailer.
 * The public entry removes the output file on every outcome except Finished.
 */
#include "platform/media/Mp4Transcoder.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "platform/media/Ffmpeg.h"
#include "platform/media/MediaOutput.h"
#include "platform/media/Mp4Track.h"

namespace media {

namespace {

// The movie's picture track; a sound file's cover picture is none.
AVStream* movieVideoStream(const MediaInput& input) {
  AVStream* stream = input.bestStream(AVMEDIA_TYPE_VIDEO);
  // A track marked as an attached picture holds a single still image, so it counts as no picture
  // track.
  return stream && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC) ? stream : nullptr;
}

// The share of the movie a packet reaches, by its time; nothing when the
// movie does not say its length.
std::optional<double> shareReached(const AVFormatContext& format, const AVStream& stream, const AVPacket& packet,
                                   std::int64_t origin) {
  // For a 10 s movie, origin 0 and a packet at 2.5 s, the share is 0.25. The clamp keeps packets
  // before the origin or past the stated length within 0 to 1.
  if (format.duration <= 0 || packet.pts == AV_NOPTS_VALUE) return std::nullopt;
  const double reached = secondsOf(packet.pts, stream.time_base) - double(origin) / AV_TIME_BASE;
  return std::clamp(reached / (double(format.duration) / AV_TIME_BASE), 0.0, 1.0);
}

TranscodeOutcome transcode(const std::string& inputUrl, const std::string& outputPath,
                           const std::atomic<bool>& cancelled, std::atomic<double>& done, std::string& reason) {
  auto fail = [&reason](const char* why) {
    reason = why;
    return TranscodeOutcome::Failed;
  };
  auto input = MediaInput::openUrl(inputUrl);
  if (!input) return fail("the movie cannot be read");
  AVStream* video = movieVideoStream(*input);
  if (!video) return fail("the movie has no picture track");
  AVStream* audio = input->bestStream(AVMEDIA_TYPE_AUDIO);
  Muxer muxer = openMuxer(outputPath, "mp4");
  if (!muxer) return fail("the output file cannot be opened");
  // When the input gives no start time, output times count from zero.
  const std::int64_t origin = input->format()->start_time == AV_NOPTS_VALUE ? 0 : input->format()->start_time;
  auto videoTrack = makeMp4VideoTrack(*video, *muxer, origin);
  if (!videoTrack) return fail("the picture track cannot be transcoded");
  std::unique_ptr<Mp4Track> audioTrack = audio ? makeMp4AudioTrack(*audio, *muxer, origin) : nullptr;
  // Sound is optional, but when the movie has sound that cannot be transcoded, the whole export
  // fails.
  if (audio && !audioTrack) return fail("the sound track cannot be transcoded");
  // The header is written only after both tracks added their streams, since the muxer needs them
  // all at that point.
  if (ffmpeg().avformat_write_header(muxer.get(), nullptr) < 0) return fail("the output file cannot be started");

  Packet packet(ffmpeg().av_packet_alloc());
  if (!packet) return fail("out of memory");
  // A read error ends the movie where it broke, as a player would end it.
  while (ffmpeg().av_read_frame(input->format(), packet.get()) >= 0) {
    if (cancelled) return TranscodeOutcome::Cancelled;
    if (packet->stream_index == video->index) {
      if (auto share = shareReached(*input->format(), *video, *packet, origin)) done = *share;
    }
    // Packets of any other stream, such as subtitles or further sound tracks, are read and
    // dropped.
    Mp4Track* track = packet->stream_index == videoTrack->sourceIndex()               ? videoTrack.get()
                      : audioTrack && packet->stream_index == audioTrack->sourceIndex() ? audioTrack.get()
                                                                                        : nullptr;
    bool fed = !track || track->feed(packet.get());
    // The packet is released before its result is checked, so it is cleaned on every path.
    ffmpeg().av_packet_unref(packet.get());
    if (!fed) return fail("the movie cannot be transcoded");
  }
  if (!videoTrack->feed(nullptr) || (audioTrack && !audioTrack->feed(nullptr))) {
    return fail("the movie cannot be transcoded to its end");
  }
  // Every call can succeed while no picture ever decoded; such a file would have no pictures, so
  // it counts as a failure.
  if (videoTrack->framesTaken() == 0) return fail("no picture of the movie can be decoded");
  if (cancelled) return TranscodeOutcome::Cancelled;
  // The output is closed here so that an error while writing its last bytes also fails the export.
  if (ffmpeg().av_write_trailer(muxer.get()) < 0 || ffmpeg().avio_closep(&muxer->pb) < 0) return fail("the output file cannot be written");
  done = 1;
  return TranscodeOutcome::Finished;
}

}  // namespace

// Tries only the picture track's decoder. A movie that passes can still fail later on its sound or
// its encoding.
bool canTranscodeToSmallMp4(const std::string& inputUrl) {
  auto input = MediaInput::openUrl(inputUrl);
  AVStream* video = input ? movieVideoStream(*input) : nullptr;
  return video && openDecoder(*video);
}

TranscodeOutcome transcodeToSmallMp4(const std::string& inputUrl, const std::string& outputPath,
                                     const std::atomic<bool>& cancelled, std::atomic<double>& done,
                                     std::string& reason) {
  TranscodeOutcome outcome =
      cancelled ? TranscodeOutcome::Cancelled : transcode(inputUrl, outputPath, cancelled, done, reason);
  if (outcome != TranscodeOutcome::Finished) {
    // Removing can fail when the file was never created, and that error is ignored.
    std::error_code ignored;
    std::filesystem::remove(outputPath, ignored);
  }
  return outcome;
}

}  // namespace media
