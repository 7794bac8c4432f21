#pragma once
#include <memory>
#include <string>

#include "platform/media/AudioPlayer.h"
#include "platform/media/AudioRecorder.h"
#include "publish/AudioUtilityDelegate.h"
#include "widgets/ClipPlayer.h"

// The compose screen's audio object: records a voice clip as PCM into the
// media cache, turns it into MP3 with LAME, and plays it back through its
// clip player. Main thread only; make it with std::make_shared, since the
// recorder reports to it.
class AudioUtility : public std::enable_shared_from_this<AudioUtility>, public media::AudioRecorderDelegate {
 public:
  // Sets up the audio session. The recorder, and with it the PCM file, is
  // made when a recording starts, so a playback-only owner leaves no file.
  AudioUtility();

  static void setAVAudionSession();
  static media::RecordSettings getRecordSetting();
  // Drops any recorder and makes a new one on the PCM file.
  std::shared_ptr<media::AudioRecorder> getAudioRecorder();

  // Paths are made on first read, each file created at once under a free
  // name; empty when the media cache cannot be written.
  const std::string& pcmFilePathStr();
  const std::string& mp3FilePathStr();
  std::string audioPcmFilePath();
  std::string audioMp3FilePath();

  // Converts the PCM recording into the MP3 file, then runs the finishing
  // step on the main thread and waits for it.
  void toMp3();
  void convertMp3Finish(bool converted);

  // The clip player's play-or-stop toggle.
  void playAudioWithURL(const std::string& fileUrl);
  void playUrlAudio(std::string data);

  // The recorder, made by getAudioRecorder when there is none yet.
  std::shared_ptr<media::AudioRecorder> audioRecorder();
  void setAudioRecorder(std::shared_ptr<media::AudioRecorder> recorder) { audioRecorder_ = std::move(recorder); }
  const std::shared_ptr<media::AudioPlayer>& avPlay() const { return player_->avPlay(); }
  const std::string& pcmFileName() const { return pcmFileName_; }
  void setPcmFileName(std::string name) { pcmFileName_ = std::move(name); }
  const std::string& mp3FileName() const { return mp3FileName_; }
  void setMp3FileName(std::string name) { mp3FileName_ = std::move(name); }
  void setPcmFilePathStr(std::string path) { pcmFilePathStr_ = std::move(path); }
  void setMp3FilePathStr(std::string path) { mp3FilePathStr_ = std::move(path); }
  std::weak_ptr<AudioUtilityDelegate> delegate() const { return delegate_; }
  // The delegate hears the clip player's reports too.
  void setDelegate(std::weak_ptr<AudioUtilityDelegate> delegate);

  void audioRecorderDidFinishRecording(const std::shared_ptr<media::AudioRecorder>& recorder,
                                       bool successfully) override;
  void audioRecorderEncodeErrorDidOccur(const std::shared_ptr<media::AudioRecorder>& recorder,
                                        const std::string& error) override;

 private:
  const std::string& filePath(std::string& path, std::string& name, const char* extension);
  // The conversion itself; the reason when it fails.
  std::string encodeMp3();

  std::shared_ptr<media::AudioRecorder> audioRecorder_;
  std::shared_ptr<ClipPlayer> player_;
  std::string pcmFileName_;
  std::string mp3FileName_;
  std::string pcmFilePathStr_;
  std::string mp3FilePathStr_;
  std::weak_ptr<AudioUtilityDelegate> delegate_;
  // Set when the last recording ended without success: it is never
  // converted as good.
  bool recordingFailed_ = false;
};
