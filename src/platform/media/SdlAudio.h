#pragma once
#include <SDL.h>

namespace media {

// An SDL2 audio device of signed 16-bit frames at the rate and channel
// count, converted by SDL from whatever the hardware takes; paused at first.
// 0 when SDL has no audio or no such device.
SDL_AudioDeviceID openSdlAudioDevice(int rate, int channels, bool capture);

}  // namespace media
