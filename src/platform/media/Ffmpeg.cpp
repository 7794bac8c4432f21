/*
 * Opens the FFmpeg libraries by their major-version file names and resolves every listed function
 * into one table, looking each name up in the libraries in order.
 */
#include "platform/media/Ffmpeg.h"

#include <string>

#include "platform/foundation/SharedLibrary.h"

namespace media {
namespace {

std::string soname(const char* name, int major) {
  // "avcodec" with major N gives "libavcodec.so.N".
  return std::string("lib") + name + ".so." + std::to_string(major);
}

Ffmpeg load() {
  // The versions the program was built against; each library brings the
  // ones it depends on (codecs, utilities) with it.
  static foundation::SharedLibrary libraries[] = {
      foundation::SharedLibrary(soname("avformat", LIBAVFORMAT_VERSION_MAJOR)),
      foundation::SharedLibrary(soname("avcodec", LIBAVCODEC_VERSION_MAJOR)),
      foundation::SharedLibrary(soname("avutil", LIBAVUTIL_VERSION_MAJOR)),
      foundation::SharedLibrary(soname("swscale", LIBSWSCALE_VERSION_MAJOR)),
      foundation::SharedLibrary(soname("swresample", LIBSWRESAMPLE_VERSION_MAJOR)),
  };
  for (auto& library : libraries) {
    // A library that did not open, or a name that none of them resolves, goes to missingLibrary
    // with the reason.
    if (!library.isOpen()) foundation::missingLibrary("FFmpeg", library.error());
  }
  Ffmpeg functions;
  auto find = [&](const char* name, auto*& into) {
    for (auto& library : libraries) {
      if (library.resolve(name, into)) return;
    }
    foundation::missingLibrary("FFmpeg", std::string("no function ") + name);
  };
#define LANXI_FFMPEG_RESOLVE(name) find(#name, functions.name);
  LANXI_FFMPEG_FUNCTIONS(LANXI_FFMPEG_RESOLVE)
#undef LANXI_FFMPEG_RESOLVE
  return functions;
}

}  // namespace

const Ffmpeg& ffmpeg() {
  // A function-local static is initialised once even when threads race. The libraries are static
  // too, so they stay open while the pointers are used.
  static const Ffmpeg loaded = load();
  return loaded;
}

}  // namespace media
