/*
 * Makes a tiny test movie by building an ffmpeg command line and returning what run reports.
 */
#include "TinyMovie.h"

#include "support/TestMedia.h"

namespace testmedia {

bool makeTinyMovie(const std::string& path, int width, int height, const std::string& codec,
                   const std::string& pixelFormat) {
  // Width 3 and height 5 give the scale argument "3:5".
  const std::string size = std::to_string(width) + ":" + std::to_string(height);
  return run({"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
              "testsrc2=size=64x64:rate=10,format=rgb24,scale=" + size, "-frames:v", "3", "-c:v", codec, "-pix_fmt",
              pixelFormat, path});
}

}  // namespace testmedia
