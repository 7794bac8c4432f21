/*
 * Opens output files for FFmpeg to write, through the file protocol only, and copies a source
 * stream's display matrix onto a written stream so a copied movie keeps its rotation. A Muxer from
 * openMuxer already has its byte output open; its deleter closes that output before freeing the
 * context.
 */
#include "platform/media/MediaOutput.h"

#include <cstring>

namespace media {

void MuxerDeleter::operator()(AVFormatContext* muxer) const {
  // avformat_free_context does not close pb, so it is closed first; avio_closep also nulls it.
  ffmpeg().avio_closep(&muxer->pb);
  ffmpeg().avformat_free_context(muxer);
}

Muxer openMuxer(const std::string& path, const char* format) {
  AVFormatContext* raw = nullptr;
  // With a format named, no filename is passed, so the path's extension cannot override it.
  if (ffmpeg().avformat_alloc_output_context2(&raw, nullptr, format, format ? nullptr : path.c_str()) < 0)
    return nullptr;
  Muxer muxer(raw);
  AVDictionary* options = nullptr;
  ffmpeg().av_dict_set(&options, "protocol_whitelist", "file", 0);
  // "file:" keeps a path with a colon from being read as another protocol.
  int opened = ffmpeg().avio_open2(&muxer->pb, ("file:" + path).c_str(), AVIO_FLAG_WRITE, nullptr, &options);
  ffmpeg().av_dict_free(&options);
  // On a failed open the Muxer's deleter frees the context as it goes out of scope.
  return opened < 0 ? nullptr : std::move(muxer);
}

bool keepRotation(const AVStream& source, AVStream& written) {
  std::size_t size = 0;
  const std::uint8_t* matrix = ffmpeg().av_stream_get_side_data(&source, AV_PKT_DATA_DISPLAYMATRIX, &size);
  // A source without a matrix has nothing to keep, which is not a failure.
  if (!matrix) return true;
  std::uint8_t* copy = ffmpeg().av_stream_new_side_data(&written, AV_PKT_DATA_DISPLAYMATRIX, size);
  if (!copy) return false;
  std::memcpy(copy, matrix, size);
  return true;
}

}  // namespace media
