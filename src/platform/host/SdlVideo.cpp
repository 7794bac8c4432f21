/*
 * Opens the SDL2 library on first use and resolves each listed video function by name into one
 * static table, which is returned only when every name resolved; otherwise null after a log line.
 */
#include "platform/host/SdlVideo.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/SharedLibrary.h"

namespace host {
namespace {

const SdlVideo* load() {
  static foundation::SharedLibrary library("libSDL2-2.0.so.0");
  static SdlVideo functions;
  bool found = library.isOpen();
// Once a name fails, found stays false and no later name is looked up.
#define LANXI_SDL_VIDEO_RESOLVE(name) found = found && library.resolve(#name, functions.name);
  LANXI_SDL_VIDEO_FUNCTIONS(LANXI_SDL_VIDEO_RESOLVE)
#undef LANXI_SDL_VIDEO_RESOLVE
  if (found) return &functions;
  foundation::log("host: no SDL2: " + library.error());
  return nullptr;
}

}  // namespace

const SdlVideo* sdlVideo() {
  // Set once, so a failed load is never retried.
  static const SdlVideo* loaded = load();
  return loaded;
}

}  // namespace host
