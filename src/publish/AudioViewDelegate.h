#pragma once
#include <string>

// The owner of the voice chip. The chip plays its clip itself and only asks
// for its deletion; the index is always 0.
class AudioViewDelegate {
 public:
  virtual ~AudioViewDelegate() = default;
  virtual void deleteAudioWithIndex(int index) = 0;
  virtual void tapPlayAudioWithURL(const std::string& fileUrl) = 0;
};
