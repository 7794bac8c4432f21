#pragma once
#include <cstdint>

// A player of raw audio bytes that plays nothing: no screen feeds it audio,
// so it holds no audio machinery.
class AudioQueuePlayer {
 public:
  // Returns at once.
  void play(const unsigned char* bytes, std::int64_t length);
};
