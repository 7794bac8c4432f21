#include "platform/media/SdlAudio.h"

namespace media {

SDL_AudioDeviceID openSdlAudioDevice(int rate, int channels, bool capture) {
  static const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (!started) return 0;
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_S16SYS;
  want.channels = static_cast<Uint8>(channels);
  want.samples = 1024;
  SDL_AudioSpec have{};
  return SDL_OpenAudioDevice(nullptr, capture ? 1 : 0, &want, &have, 0);
}

}  // namespace media
