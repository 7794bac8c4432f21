/*
 * Works out a clip's length from a file, from bytes in memory or from a URL. Local files are
 * measured on a global worker. http and https clips are downloaded first and then measured from
 * memory on a worker. Either way the answer is posted to the main loop. The container's duration
 * is used, except for an MP3 whose length was estimated from its bit rate, where the audio
 * packets' durations are summed.
 */
#include "platform/media/MediaDuration.h"

#include <cstring>

#include "platform/foundation/FileUrl.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/Ffmpeg.h"
#include "platform/media/MediaInput.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/UrlParts.h"

namespace media {

namespace {

// FFmpeg takes an MP3's length from its Xing, Info or VBRI header; without
// one it guesses from the first bit rate, which is wrong for a VBR stream.
bool lengthGuessedFromBitRate(const MediaInput& input) {
  return std::strcmp(input.format()->iformat->name, "mp3") == 0 &&
         input.format()->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE;
}

std::optional<double> summedFrames(MediaInput& input) {
  AVStream* stream = input.bestStream(AVMEDIA_TYPE_AUDIO);
  Packet packet(ffmpeg().av_packet_alloc());
  if (!stream || !packet) return std::nullopt;
  std::int64_t total = 0;
  // This reads the whole input, so its cost grows with the clip; packets of other streams are
  // released uncounted. For example, at time base 1/44100, 1000 packets of 1152 give 1152000,
  // about 26.12 seconds.
  while (ffmpeg().av_read_frame(input.format(), packet.get()) >= 0) {
    if (packet->stream_index == stream->index) total += packet->duration;
    ffmpeg().av_packet_unref(packet.get());
  }
  // An MP3 with no audio packets read sums to 0, so it answers zero seconds rather than nothing.
  return secondsOf(total, stream->time_base);
}

std::optional<double> durationOf(std::unique_ptr<MediaInput> input) {
  if (!input) return std::nullopt;
  if (lengthGuessedFromBitRate(*input)) return summedFrames(*input);
  if (input->format()->duration == AV_NOPTS_VALUE) return std::nullopt;
  // The duration is in AV_TIME_BASE units (microseconds): 90500000 gives 90.5 seconds.
  return static_cast<double>(input->format()->duration) / AV_TIME_BASE;
}

using Answer = std::function<void(std::optional<double>)>;

void answerOnMain(Answer answer, std::optional<double> seconds) {
  foundation::dispatchMain([answer = std::move(answer), seconds] { answer(seconds); });
}

void download(const std::string& url, Answer answer) {
  auto request = net::HttpRequest::make(url);
  request->setCompletion([answer = std::move(answer)](const std::shared_ptr<net::HttpRequest>& done) mutable {
    const auto& body = done->responseData();
    // A failed request, a status other than 200 or a body over kMaxClipBytes answers nothing
    // without being parsed.
    if (done->failed() || done->status() != 200 || body.size() > kMaxClipBytes) return answer(std::nullopt);
    // Copied into a shared string so that the worker and the memory input keep the bytes alive
    // after the request is gone.
    auto bytes = std::make_shared<const std::string>(body.begin(), body.end());
    foundation::dispatchGlobal([bytes, answer = std::move(answer)]() mutable {
      answerOnMain(std::move(answer), durationOfBytes(bytes));
    });
  });
  request->start();
}

}  // namespace

std::optional<double> durationOfFile(const std::string& path) { return durationOf(MediaInput::openFile(path)); }

std::optional<double> durationOfBytes(std::shared_ptr<const std::string> bytes) {
  return durationOf(MediaInput::openBytes(std::move(bytes)));
}

void loadDuration(const std::string& url, std::function<void(std::optional<double>)> answer) {
  if (auto path = foundation::pathOfFileUrl(url)) {
    foundation::dispatchGlobal([path = *path, answer = std::move(answer)]() mutable {
      answerOnMain(std::move(answer), durationOfFile(path));
    });
  } else if (net::hasHttpScheme(url)) {
    // The download is started on the main loop whatever thread called, and only the parsing moves
    // to a worker.
    foundation::dispatchMain([url, answer = std::move(answer)]() mutable { download(url, std::move(answer)); });
  } else {
    answerOnMain(std::move(answer), std::nullopt);
  }
}

}  // namespace media
