#pragma once
#include <SDL.h>

namespace host {

// The SDL2 functions of the desktop window. SDL2 is opened when a window
// opens, not at the program's start: it brings the display and sound stacks
// with it, which a headless run never needs.
#define LANXI_SDL_VIDEO_FUNCTIONS(X)                                                            \
  X(SDL_CreateRenderer) X(SDL_CreateTexture) X(SDL_CreateWindow) X(SDL_DestroyRenderer)         \
  X(SDL_DestroyTexture) X(SDL_DestroyWindow) X(SDL_FlushEvents) X(SDL_GetError) X(SDL_GetWindowID) \
  X(SDL_GetWindowSize) X(SDL_InitSubSystem) X(SDL_PollEvent) X(SDL_RenderClear) X(SDL_RenderCopy) \
  X(SDL_RenderPresent) X(SDL_SetHint) X(SDL_SetWindowSize) X(SDL_StartTextInput)                \
  X(SDL_StopTextInput) X(SDL_UpdateTexture)

struct SdlVideo {
#define LANXI_SDL_VIDEO_POINTER(name) decltype(&::name) name = nullptr;
  LANXI_SDL_VIDEO_FUNCTIONS(LANXI_SDL_VIDEO_POINTER)
#undef LANXI_SDL_VIDEO_POINTER
};

// Null (and logged) when SDL2 is missing; loaded once.
const SdlVideo* sdlVideo();

}  // namespace host
