#pragma once
#include <SDL.h>

namespace media {

// The SDL2 functions of sound in and out. SDL2 is opened by the first
// device that plays or records, not at the program's start: it brings the
// sound and display stacks with it, which a run without sound never needs.
#define LANXI_SDL_AUDIO_FUNCTIONS(X)                                                         \
  X(SDL_CloseAudioDevice) X(SDL_DequeueAudio) X(SDL_GetAudioDeviceStatus)                    \
  X(SDL_GetQueuedAudioSize) X(SDL_InitSubSystem) X(SDL_OpenAudioDevice) X(SDL_PauseAudioDevice) \
  X(SDL_QueueAudio)

struct SdlAudio {
#define LANXI_SDL_AUDIO_POINTER(name) decltype(&::name) name = nullptr;
  LANXI_SDL_AUDIO_FUNCTIONS(LANXI_SDL_AUDIO_POINTER)
#undef LANXI_SDL_AUDIO_POINTER
};

// Null when SDL2 is missing; loaded once, from any thread.
const SdlAudio* sdlAudio();

// An SDL2 audio device of signed 16-bit frames at the rate and channel
// count, converted by SDL from whatever the hardware takes; paused at first.
// 0 when SDL has no audio or no such device; sdlAudio() is there for any
// device it opened.
SDL_AudioDeviceID openSdlAudioDevice(int rate, int channels, bool capture);

}  // namespace media
