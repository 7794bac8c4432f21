#pragma once
#include <memory>
#include <string>

#include "platform/media/Ffmpeg.h"

namespace media {

struct MuxerDeleter {
  void operator()(AVFormatContext* muxer) const;
};
using Muxer = std::unique_ptr<AVFormatContext, MuxerDeleter>;

// A file being written, through FFmpeg's file protocol only, in the
// container named (FFmpeg's short name), or in that of the path's extension
// when none is named; null when it cannot be opened.
Muxer openMuxer(const std::string& path, const char* format = nullptr);

// Gives the written stream the source's display rotation, when it has one.
bool keepRotation(const AVStream& source, AVStream& written);

}  // namespace media
