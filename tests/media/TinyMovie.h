#pragma once
#include <string>

namespace testmedia {

// Three pictures of a movie of any size FFmpeg writes, 1 × 1 among them: a
// test pattern drawn in RGB and scaled to the size there, so no side is
// rounded to the codec's chroma before the encoder takes it (libx264 takes
// odd sides in yuv444p only; ffv1 and mpeg4 in yuv420p too).
bool makeTinyMovie(const std::string& path, int width, int height, const std::string& codec = "libx264",
                   const std::string& pixelFormat = "yuv444p");

}  // namespace testmedia
