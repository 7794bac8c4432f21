#pragma once
#include <memory>
#include <string>

namespace media {

class AudioRecorder;

// What an audio recorder's owner hears, on the main loop.
class AudioRecorderDelegate {
 public:
  virtual ~AudioRecorderDelegate() = default;
  // After a stop, or when a recording could not go on; `successfully` is
  // false when it could not start (no source, no file) or broke off.
  virtual void audioRecorderDidFinishRecording(const std::shared_ptr<AudioRecorder>& /*recorder*/,
                                               bool /*successfully*/) {}
  virtual void audioRecorderEncodeErrorDidOccur(const std::shared_ptr<AudioRecorder>& /*recorder*/,
                                                const std::string& /*error*/) {}
};

}  // namespace media
