/*
 * Records by the clock. A ClockFrames counts how many frames should exist by now, and take asks
 * the MicrophoneSource for the frames due since the last take and writes them to the WavFile. The
 * first record opens the source and the file, and a 50 ms timer takes while running. Pause takes
 * the last stretch before stopping the clock, and end closes the file and reports the finish to
 * the delegate through the main loop.
 */
#include "platform/media/AudioRecorder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace media {

namespace {
constexpr auto kTick = std::chrono::milliseconds(50);
constexpr float kSilence = -160;

float decibels(double level) {
  // 20·log10 of a level relative to full scale, floored at -160: a level of 0.5 gives about -6.02.
  return level <= 0 ? kSilence : std::max(kSilence, static_cast<float>(20 * std::log10(level)));
}
}  // namespace

std::shared_ptr<AudioRecorder> AudioRecorder::withPath(std::string path, const RecordSettings& settings) {
  // A fractional rate is cut to an int (8000.9 records at 8000); only one or two channels pass.
  if (settings.formatId != RecordSettings::kFormatLinearPcm || settings.sampleRate < 1 ||
      settings.numberOfChannels < 1 || settings.numberOfChannels > 2) {
    return nullptr;
  }
  return std::shared_ptr<AudioRecorder>(new AudioRecorder(std::move(path), settings));
}

AudioRecorder::AudioRecorder(std::string path, const RecordSettings& settings)
    : path_(std::move(path)),
      rate_(static_cast<int>(settings.sampleRate)),
      channels_(settings.numberOfChannels),
      file_(rate_, channels_),
      clock_(rate_) {}

AudioRecorder::~AudioRecorder() { foundation::RunLoop::main().cancelTimer(timer_); }

bool AudioRecorder::record() {
  if (isRecording()) return true;
  if (!started_) {
    // Only the first record opens the source and the file; a record after pause resumes the same
    // file.
    std::string error = start();
    if (!error.empty()) {
      report(false, error);
      return false;
    }
  }
  clock_.setRunning(true);
  source_->setPaused(false);
  std::weak_ptr<AudioRecorder> weak = weak_from_this();
  timer_ = foundation::RunLoop::main().addTimer(kTick, [weak] {
    auto self = weak.lock();
    if (!self) return;
    std::string error = self->take();
    if (!error.empty()) self->end(error);
  }, true);
  return true;
}

std::string AudioRecorder::start() {
  source_ = MicrophoneSource::open(rate_, channels_);
  if (!source_) return "no microphone or microphone feed to record from";
  if (!file_.open(path_)) {
    source_.reset();
    return "cannot write the recording file";
  }
  started_ = true;
  // The counters restart, so a recording after stop counts from zero.
  clock_ = ClockFrames(rate_);
  framesDue_ = 0;
  framesWritten_ = 0;
  return {};
}

void AudioRecorder::pause() {
  if (!isRecording()) return;
  std::string error = take();
  if (!error.empty()) return end(error);
  clock_.setRunning(false);
  source_->setPaused(true);
  foundation::RunLoop::main().cancelTimer(timer_);
  timer_ = 0;
}

void AudioRecorder::stop() {
  // A recorder that never started, or has already ended, reports nothing.
  if (started_) end(isRecording() ? take() : std::string());
}

void AudioRecorder::end(const std::string& error) {
  foundation::RunLoop::main().cancelTimer(timer_);
  timer_ = 0;
  clock_.setRunning(false);
  source_.reset();
  started_ = false;
  const bool written = file_.close();
  // A take or source error wins over the file's own close result.
  if (!error.empty()) return report(false, error);
  report(written, written ? std::string() : "cannot write the recording file");
}

std::string AudioRecorder::take() {
  const std::int64_t due = clock_.frames();
  std::vector<std::int16_t> samples;
  // Each span is asked for once: framesDue_ advances to the clock even when the source gives fewer
  // frames. At 8000 Hz a 50 ms tick asks for 400.
  const bool alive = source_->read(samples, due - framesDue_);
  framesDue_ = due;
  const auto frames = samples.size() / static_cast<std::size_t>(channels_);
  if (!file_.write(samples.data(), frames)) return "cannot write the recording file";
  framesWritten_ += static_cast<std::int64_t>(frames);
  if (metering_) meter(samples);
  return alive ? std::string() : "the microphone was lost";
}

double AudioRecorder::currentTime() const { return static_cast<double>(framesWritten_) / rate_; }

bool AudioRecorder::deleteRecording() {
  if (isRecording()) return false;
  std::error_code ec;
  // Also false when the file was already gone.
  return std::filesystem::remove(path_, ec);
}

void AudioRecorder::meter(const std::vector<std::int16_t>& samples) {
  for (std::int16_t s : samples) {
    sumOfSquares_ += static_cast<double>(s) * s;
    peak_ = std::max(peak_, std::abs(static_cast<int>(s)));
  }
  samplesMetered_ += static_cast<std::int64_t>(samples.size());
}

void AudioRecorder::updateMeters() {
  if (isRecording()) {
    std::string error = take();
    if (!error.empty()) return end(error);
  }
  // RMS over every sample of all channels together: a constant 16384 is 0.5 of full scale, about
  // -6 dB. With nothing metered, both levels are -160.
  average_ = samplesMetered_ ? decibels(std::sqrt(sumOfSquares_ / static_cast<double>(samplesMetered_)) / 32768) : kSilence;
  peakPower_ = decibels(peak_ / 32768.0);
  // The reset makes the next update cover only sound taken after this one.
  sumOfSquares_ = 0;
  samplesMetered_ = 0;
  peak_ = 0;
}

float AudioRecorder::averagePowerForChannel(int) const { return average_; }
float AudioRecorder::peakPowerForChannel(int) const { return peakPower_; }

void AudioRecorder::report(bool successfully, const std::string& error) {
  // The captured shared pointer keeps the recorder alive until the delegate has been told.
  foundation::dispatchMain([self = shared_from_this(), successfully, error] {
    auto delegate = self->delegate_.lock();
    if (!delegate) return;
    if (!error.empty()) delegate->audioRecorderEncodeErrorDidOccur(self, error);
    delegate->audioRecorderDidFinishRecording(self, successfully);
  });
}

}  // namespace media
