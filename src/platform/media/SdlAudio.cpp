/*
 * Loads SDL2 on first use and resolves its sound functions into one table, which sdlAudio() keeps
 * in a function-local static so loading runs once. openSdlAudioDevice() also starts SDL's audio
 * subsystem once, then opens a device with the requested rate and channels.
 */
#include "platform/media/SdlAudio.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/SharedLibrary.h"

namespace media {
namespace {

const SdlAudio* load() {
  static foundation::SharedLibrary library("libSDL2-2.0.so.0");
  static SdlAudio functions;
  bool found = library.isOpen();
// Resolving stops at the first function that is missing, and any missing function leaves the whole
// table unusable.
#define LANXI_SDL_AUDIO_RESOLVE(name) found = found && library.resolve(#name, functions.name);
  LANXI_SDL_AUDIO_FUNCTIONS(LANXI_SDL_AUDIO_RESOLVE)
#undef LANXI_SDL_AUDIO_RESOLVE
  if (found) return &functions;
  foundation::log("no sound: " + library.error());
  return nullptr;
}

}  // namespace

const SdlAudio* sdlAudio() {
  static const SdlAudio* loaded = load();
  return loaded;
}

SDL_AudioDeviceID openSdlAudioDevice(int rate, int channels, bool capture) {
  const SdlAudio* sdl = sdlAudio();
  // The outcome is kept, so a failed start is never tried again and every later device comes back
  // as 0.
  static const bool started = sdl && sdl->SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (!started) return 0;
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_S16SYS;
  want.channels = static_cast<Uint8>(channels);
  want.samples = 1024;
  SDL_AudioSpec have{};
  return sdl->SDL_OpenAudioDevice(nullptr, capture ? 1 : 0, &want, &have, 0);
}

}  // namespace media
