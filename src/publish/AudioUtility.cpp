/*
 * Records a voice clip as PCM into a file created lazily in the media cache, and plays clips
 * through a shared clip player. toMp3 copies the two files and the recording's failure flag into a
 * shared Conversion and runs the conversion on a detached thread. That thread posts back to the
 * main loop, and convertMp3Finish runs only while the utility lives and the same job is still
 * current. Finishing clears the job, gives the delegate the MP3's URL or nothing, and then lets go
 * of both files.
 */
#include "publish/AudioUtility.h"

#include <filesystem>

#include "platform/foundation/FileUrl.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "publish/MediaFile.h"
#include "publish/Mp3Conversion.h"

// What a conversion's thread holds: the two files, so that they stay while
// it reads and writes them, whatever becomes of the utility.
struct AudioUtility::Conversion {
  std::shared_ptr<MediaFile> pcm;
  std::shared_ptr<MediaFile> mp3;
  bool recordingFailed = false;
  std::atomic<bool> cancelled{false};
  std::atomic<double> done{0};
};

AudioUtility::AudioUtility() : player_(std::make_shared<ClipPlayer>()) {}

AudioUtility::~AudioUtility() {
  // Marks a running conversion cancelled. The thread still holds the job and its files, and the
  // result it posts finds no utility and does nothing.
  if (conversion_) conversion_->cancelled = true;
}

void AudioUtility::setAVAudionSession() { ClipPlayer::setAudioSession(); }

media::RecordSettings AudioUtility::getRecordSetting() {
  media::RecordSettings settings;
  settings.formatId = media::RecordSettings::kFormatLinearPcm;
  settings.sampleRate = 8000.0;
  settings.numberOfChannels = 2;
  settings.encoderAudioQuality = media::RecordSettings::kQualityMedium;
  return settings;
}

std::shared_ptr<media::AudioRecorder> AudioUtility::getAudioRecorder() {
  // The old recorder goes before the session is set and a new recorder is made on the same PCM
  // file.
  audioRecorder_.reset();
  setAVAudionSession();
  audioRecorder_ = media::AudioRecorder::withPath(pcmFilePathStr(), getRecordSetting());
  audioRecorder_->setMeteringEnabled(true);
  // weak_from_this is empty unless the utility was made by std::make_shared, and then the recorder
  // would have no one to report to.
  audioRecorder_->setDelegate(weak_from_this());
  // A new recording starts with no failure carried over from the last one.
  recordingFailed_ = false;
  return audioRecorder_;
}

std::shared_ptr<media::AudioRecorder> AudioUtility::audioRecorder() {
  return audioRecorder_ ? audioRecorder_ : getAudioRecorder();
}

std::string AudioUtility::filePath(std::shared_ptr<MediaFile>& file, const char* extension) {
  // The file goes into the member passed by reference. When creation fails, the member stays null
  // and the path is empty, and the next call tries again.
  if (!file) file = MediaFile::create("audio_cache", extension);
  return file ? file->path() : std::string();
}

std::string AudioUtility::fileName(const std::shared_ptr<MediaFile>& file) {
  return file ? std::filesystem::path(file->ownPath()).filename().string() : std::string();
}

std::string AudioUtility::pcmFilePathStr() { return filePath(pcm_, ".pcm"); }
std::string AudioUtility::mp3FilePathStr() { return filePath(mp3_, ".mp3"); }
std::string AudioUtility::audioPcmFilePath() { return foundation::fileUrlWithPath(pcmFilePathStr()); }
std::string AudioUtility::audioMp3FilePath() { return foundation::fileUrlWithPath(mp3FilePathStr()); }

double AudioUtility::conversionProgress() const { return conversion_ ? conversion_->done.load() : 0; }

void AudioUtility::toMp3() {
  // A second call while a conversion runs does nothing.
  if (conversion_) return;
  auto job = std::make_shared<Conversion>();
  // Called only so that both files exist before the job takes them.
  pcmFilePathStr();
  mp3FilePathStr();
  job->pcm = pcm_;
  job->mp3 = mp3_;
  // A copy is taken, so a later recording's result does not change this job.
  job->recordingFailed = recordingFailed_;
  conversion_ = job;
  std::weak_ptr<AudioUtility> weak = weak_from_this();
  foundation::detachNewThread(
      [job, weak] {
        // An empty string means success. Missing files are checked first, then a failed recording,
        // and only then is the conversion run.
        std::string failure = !job->pcm || !job->mp3 ? "cannot create the media files"
                              : job->recordingFailed ? "the recording did not succeed"
                                                     : convertRecordingToMp3(job->pcm->path(), job->mp3->path(),
                                                                             job->cancelled, job->done);
        // Whole now, as the recording was once the recorder finished; a file
        // that cannot take its own name serves under its temporary one.
        if (failure.empty()) {
          job->pcm->giveOwnName();
          job->mp3->giveOwnName();
        } else {
          foundation::log(failure);
        }
        foundation::dispatchMain([weak, job, converted = failure.empty()] {
          auto self = weak.lock();
          // Only the job still held as conversion_ finishes. A utility that is gone, or a job that
          // is no longer current, leaves the result unused.
          if (self && self->conversion_ == job) self->convertMp3Finish(converted);
        });
      },
      [weak = std::weak_ptr<Conversion>(job)] {
        // This callback holds the job only weakly, so it never keeps the files alive. If the job
        // still exists, it marks it cancelled.
        if (auto running = weak.lock()) running->cancelled = true;
      });
}

void AudioUtility::convertMp3Finish(bool converted) {
  // Keeps this utility alive until the method returns, even if the delegate releases it.
  auto self = weak_from_this().lock();  // the delegate may drop this utility while told
  // Cleared before the delegate is told, so isConverting is false then and a new toMp3 can start.
  conversion_.reset();
  foundation::log("转为mp3成功");
  // A failed MP3 goes at once; the recording, once the MP3 is made or not.
  if (!converted) mp3_.reset();
  std::optional<std::string> url;
  if (converted) url = audioMp3FilePath();
  if (auto delegate = delegate_.lock()) delegate->convertMp3FinishWithMp3URL(url);
  // Both files are released after the report. An owner that wants the MP3 must take mp3File()
  // during the report.
  pcm_.reset();
  mp3_.reset();
}

void AudioUtility::playAudioWithURL(const std::string& fileUrl) { player_->playFile(fileUrl); }

void AudioUtility::playUrlAudio(std::string data) { player_->playBytes(std::move(data)); }

void AudioUtility::setDelegate(std::weak_ptr<AudioUtilityDelegate> delegate) {
  // The player reports to the same delegate as the utility.
  player_->setDelegate(delegate);
  delegate_ = std::move(delegate);
}

void AudioUtility::audioRecorderDidFinishRecording(const std::shared_ptr<media::AudioRecorder>&, bool successfully) {
  foundation::log("录音完成");
  // Read by the next toMp3, which then refuses to convert this recording.
  recordingFailed_ = !successfully;
  if (auto delegate = delegate_.lock()) delegate->recordAudioFinish();
}

void AudioUtility::audioRecorderEncodeErrorDidOccur(const std::shared_ptr<media::AudioRecorder>&,
                                                    const std::string& error) {
  foundation::log("录音失败：" + error);
}
