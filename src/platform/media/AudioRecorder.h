#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/media/AudioRecorderDelegate.h"
#include "platform/media/ClockFrames.h"
#include "platform/media/MicrophoneSource.h"
#include "platform/media/WavFile.h"

namespace media {

// Linear PCM, signed 16-bit little-endian, interleaved.
struct RecordSettings {
  static constexpr std::uint32_t kFormatLinearPcm = 0x6c70636d;  // 'lpcm'
  static constexpr int kQualityMedium = 0x40;
  std::uint32_t formatId = kFormatLinearPcm;
  double sampleRate = 8000;
  int numberOfChannels = 2;
  int encoderAudioQuality = kQualityMedium;
};

// Records the microphone (or its feed, see MicrophoneSource) into a WAV file
// whose samples start at byte 4096. The source is opened at the first
// record; its sound is taken as the main loop runs. Main thread only.
class AudioRecorder : public std::enable_shared_from_this<AudioRecorder> {
 public:
  // Null for settings other than linear PCM.
  static std::shared_ptr<AudioRecorder> withPath(std::string path, const RecordSettings& settings);
  ~AudioRecorder();
  AudioRecorder(const AudioRecorder&) = delete;
  AudioRecorder& operator=(const AudioRecorder&) = delete;

  // Starts or resumes. Without a source or a file it returns false and
  // reports the error and an unsuccessful finish.
  bool record();
  void pause();
  // Ends the recording and reports its finish.
  void stop();
  // Removes the file of a recording that is not running.
  bool deleteRecording();
  bool isRecording() const { return clock_.running(); }
  const std::string& path() const { return path_; }
  // Seconds recorded so far.
  double currentTime() const;

  void setMeteringEnabled(bool enabled) { metering_ = enabled; }
  bool isMeteringEnabled() const { return metering_; }
  // Takes the levels of the sound recorded since the last update.
  void updateMeters();
  // Decibels below full scale, -160 for silence; the channels are measured
  // together.
  float averagePowerForChannel(int channel) const;
  float peakPowerForChannel(int channel) const;

  void setDelegate(std::weak_ptr<AudioRecorderDelegate> delegate) { delegate_ = std::move(delegate); }

 private:
  AudioRecorder(std::string path, const RecordSettings& settings);
  // Opens the source and the file; the error when it cannot.
  std::string start();
  // Writes what the source has taken up to now; the error when the source
  // is lost or the file cannot take it.
  std::string take();
  void end(const std::string& error);
  void meter(const std::vector<std::int16_t>& samples);
  void report(bool successfully, const std::string& error);

  std::string path_;
  int rate_;
  int channels_;
  std::unique_ptr<MicrophoneSource> source_;
  WavFile file_;
  ClockFrames clock_;
  std::int64_t framesDue_ = 0;
  std::int64_t framesWritten_ = 0;
  bool started_ = false;
  foundation::TimerId timer_ = 0;
  bool metering_ = false;
  double sumOfSquares_ = 0;
  std::int64_t samplesMetered_ = 0;
  int peak_ = 0;
  float average_ = -160;
  float peakPower_ = -160;
  std::weak_ptr<AudioRecorderDelegate> delegate_;
};

}  // namespace media
