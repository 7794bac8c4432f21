/*
 * Opens media for FFmpeg from a local path, an http or https URL, or bytes in memory. It also
 * provides helpers that open a stream's decoder, allocate a picture, read a stream's display
 * rotation and turn timestamps into seconds. Every input goes through open, which limits
 * protocols, sets a read timeout on remote inputs, routes a cancel flag into FFmpeg's interrupt
 * callback and probes the streams under the same pixel cap that every decoder gets. Memory inputs
 * read through a custom AVIO context whose Memory state the MediaInput owns.
 */
#include "platform/media/MediaInput.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/foundation/FileUrl.h"
#include "platform/media/Ffmpeg.h"
#include "platform/net/UrlParts.h"

extern "C" {
#include <libavutil/display.h>
}

namespace media {

namespace {
constexpr int kIoBufferSize = 64 * 1024;
// A remote read that stalls this long fails instead of hanging its thread.
constexpr const char* kRemoteTimeoutMicros = "15000000";
// The largest pictures a movie may have, as openDecoder says.
constexpr int kMaxMovieSide = 4096;
// Allows a 4096-pixel side only with a short other side: 4096×2160 passes, 4096×4096 does not.
constexpr std::int64_t kMaxMoviePixels = 4096 * 2304;

// A size not known (0) passes, for the decoder's own cap to hold.
bool acceptableMovieSize(int width, int height) {
  return width >= 0 && height >= 0 && width <= kMaxMovieSide && height <= kMaxMovieSide &&
         static_cast<std::int64_t>(width) * height <= kMaxMoviePixels;
}
}  // namespace

// The AVIO state of an input read from memory.
struct MediaInput::Memory {
  // Shared with whoever supplied the bytes, so they outlive every read the input makes.
  std::shared_ptr<const std::string> bytes;
  std::int64_t position = 0;
  AVIOContext* io = nullptr;

  ~Memory() {
    // The buffer is freed through io->buffer, because FFmpeg may have replaced the one it was
    // first given.
    if (io) ffmpeg().av_freep(&io->buffer);
    ffmpeg().avio_context_free(&io);
  }

  static int read(void* opaque, std::uint8_t* buffer, int size) {
    auto* self = static_cast<Memory*>(opaque);
    auto total = static_cast<std::int64_t>(self->bytes->size());
    std::int64_t left = total - self->position;
    // At or past the end it answers AVERROR_EOF rather than 0 bytes.
    if (left <= 0) return AVERROR_EOF;
    // For example, with 100000 bytes at position 65536 and a request of 65536, 34464 bytes are
    // copied.
    int n = static_cast<int>(std::min<std::int64_t>(left, size));
    std::memcpy(buffer, self->bytes->data() + self->position, static_cast<std::size_t>(n));
    self->position += n;
    return n;
  }

  static std::int64_t seek(void* opaque, std::int64_t offset, int whence) {
    auto* self = static_cast<Memory*>(opaque);
    auto total = static_cast<std::int64_t>(self->bytes->size());
    // AVSEEK_SIZE asks for the total size and leaves the position where it is.
    if (whence & AVSEEK_SIZE) return total;
    std::int64_t target;
    switch (whence & ~AVSEEK_FORCE) {
      case SEEK_SET: target = offset; break;
      case SEEK_CUR: target = self->position + offset; break;
      case SEEK_END: target = total + offset; break;
      default: return AVERROR(EINVAL);
    }
    // A target outside 0 to total fails and leaves the position unchanged; seeking exactly to the
    // end is allowed, and the next read then gives EOF.
    if (target < 0 || target > total) return AVERROR(EINVAL);
    self->position = target;
    return target;
  }
};

int MediaInput::interruptCallback(void* self) {
  auto* input = static_cast<MediaInput*>(self);
  // Answering 1 makes a blocking FFmpeg call give up once the caller's flag turns true; with no
  // flag it never does.
  return input->cancelled_ && input->cancelled_->load() ? 1 : 0;
}

namespace {
// FFmpeg's own lines (the encoders' summaries among them) stay out of the
// app's output; only its errors pass.
void quietLibraryLogs() {
  static std::once_flag once;
  std::call_once(once, [] { ffmpeg().av_log_set_level(AV_LOG_ERROR); });
}
}  // namespace

std::unique_ptr<MediaInput> MediaInput::open(const std::string& location, const char* whitelist,
                                             std::unique_ptr<Memory> memory, const std::atomic<bool>* cancelled) {
  quietLibraryLogs();
  std::unique_ptr<MediaInput> input(new MediaInput);
  input->cancelled_ = cancelled;
  input->format_ = ffmpeg().avformat_alloc_context();
  if (!input->format_) return nullptr;
  input->format_->interrupt_callback = {&MediaInput::interruptCallback, input.get()};
  AVDictionary* options = nullptr;
  if (memory) {
    // With AVFMT_FLAG_CUSTOM_IO, FFmpeg reads through pb and does not free it on close; Memory
    // frees it when the input goes.
    input->format_->pb = memory->io;
    input->format_->flags |= AVFMT_FLAG_CUSTOM_IO;
  } else {
    ffmpeg().av_dict_set(&options, "protocol_whitelist", whitelist, 0);
    // Every whitelist but exactly "file" gets the timeout.
    if (std::strcmp(whitelist, "file") != 0) ffmpeg().av_dict_set(&options, "rw_timeout", kRemoteTimeoutMicros, 0);
  }
  // Held by the input before opening, so the memory is released by the input's destructor on every
  // return below.
  input->memory_ = std::move(memory);
  int status = ffmpeg().avformat_open_input(&input->format_, location.c_str(), nullptr, &options);
  ffmpeg().av_dict_free(&options);
  if (status < 0) {
    input->format_ = nullptr;  // freed by FFmpeg on failure
    return nullptr;
  }
  // A failed probe drops the input, and its destructor closes the opened format.
  if (!input->findStreamInfo()) return nullptr;
  return input;
}

bool MediaInput::findStreamInfo() {
  // The streams' own decoders read their first pictures here: they take the
  // same cap as every decoder opened later.
  std::vector<AVDictionary*> options(format_->nb_streams, nullptr);
  for (AVDictionary*& streamOptions : options) {
    ffmpeg().av_dict_set_int(&streamOptions, "max_pixels", kMaxMoviePixels, 0);
  }
  const int status = ffmpeg().avformat_find_stream_info(format_, options.data());
  for (AVDictionary*& streamOptions : options) ffmpeg().av_dict_free(&streamOptions);
  return status >= 0;
}

std::unique_ptr<MediaInput> MediaInput::openFile(const std::string& path) {
  // "file:" keeps a path with a colon from being read as another protocol.
  return open("file:" + path, "file", nullptr, nullptr);
}

std::unique_ptr<MediaInput> MediaInput::openUrl(const std::string& url, const std::atomic<bool>* cancelled) {
  if (auto path = foundation::pathOfFileUrl(url)) return openFile(*path);
  if (net::hasHttpScheme(url)) {
    // Plain tcp and tls are allowed only beneath http and https; no other protocol is opened.
    return open(url, "http,https,tcp,tls", nullptr, cancelled);
  }
  return nullptr;
}

std::unique_ptr<MediaInput> MediaInput::openBytes(std::shared_ptr<const std::string> bytes) {
  // Absent or empty bytes give no input before anything is allocated.
  if (!bytes || bytes->empty()) return nullptr;
  auto memory = std::make_unique<Memory>();
  memory->bytes = std::move(bytes);
  auto* buffer = static_cast<unsigned char*>(ffmpeg().av_malloc(kIoBufferSize));
  if (!buffer) return nullptr;
  // Write flag 0 and no write callback make the context read-only; Memory is passed as the opaque
  // pointer that read and seek receive.
  memory->io = ffmpeg().avio_alloc_context(buffer, kIoBufferSize, 0, memory.get(), &Memory::read, nullptr, &Memory::seek);
  if (!memory->io) {
    ffmpeg().av_free(buffer);
    return nullptr;
  }
  // On the memory path the whitelist is never read and the empty location is not opened as a
  // protocol.
  return open("", nullptr, std::move(memory), nullptr);
}

MediaInput::~MediaInput() { ffmpeg().avformat_close_input(&format_); }

AVStream* MediaInput::bestStream(AVMediaType type) const {
  int index = ffmpeg().av_find_best_stream(format_, type, -1, -1, nullptr, 0);
  return index < 0 ? nullptr : format_->streams[index];
}

CodecContext openDecoder(const AVStream& stream, int threads, int threadTypes) {
  // Video whose known size exceeds the caps is refused before any decoder is looked up; other
  // stream types pass this check.
  if (stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
      !acceptableMovieSize(stream.codecpar->width, stream.codecpar->height))
    return nullptr;
  const AVCodec* codec = ffmpeg().avcodec_find_decoder(stream.codecpar->codec_id);
  if (!codec) return nullptr;
  CodecContext context(ffmpeg().avcodec_alloc_context3(codec));
  if (!context || ffmpeg().avcodec_parameters_to_context(context.get(), stream.codecpar) < 0) return nullptr;
  context->pkt_timebase = stream.time_base;
  context->thread_count = threads;
  context->thread_type = threadTypes;
  // Repeats the probe's cap, so sizes that acceptableMovieSize let through as unknown are still
  // bounded while decoding.
  context->max_pixels = kMaxMoviePixels;
  if (ffmpeg().avcodec_open2(context.get(), codec, nullptr) < 0) return nullptr;
  return context;
}

Frame newPicture(int width, int height, AVPixelFormat format) {
  Frame picture(ffmpeg().av_frame_alloc());
  if (!picture) return nullptr;
  picture->width = width;
  picture->height = height;
  picture->format = format;
  // Alignment 0: the largest this processor's vector code uses.
  if (ffmpeg().av_frame_get_buffer(picture.get(), 0) < 0) return nullptr;
  return picture;
}

int displayRotation(const AVStream& stream) {
  const std::uint8_t* matrix = ffmpeg().av_stream_get_side_data(&stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr);
  if (!matrix) return 0;
  // FFmpeg reports the counter-clockwise angle; a picture is shown turned
  // clockwise by its opposite.
  double angle = -ffmpeg().av_display_rotation_get(reinterpret_cast<const std::int32_t*>(matrix));
  // A matrix without a usable angle counts as no rotation.
  if (std::isnan(angle)) return 0;
  // For example, FFmpeg's 90 becomes -90, which is quarter -1 and is normalised to 3, giving 270.
  // Angles round to the nearest quarter, so 44 gives 0.
  int quarter = static_cast<int>(std::lround(angle / 90.0));
  // C++ % keeps the sign, hence the +4 before the second %.
  return ((quarter % 4) + 4) % 4 * 90;
}

double secondsOf(std::int64_t timestamp, AVRational timeBase) {
  // A missing timestamp counts as zero seconds, not as nothing; otherwise 1000 at 1/90000 gives
  // about 0.0111 seconds.
  if (timestamp == AV_NOPTS_VALUE) return 0;
  return static_cast<double>(timestamp) * av_q2d(timeBase);
}

}  // namespace media
