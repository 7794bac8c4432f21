#pragma once
#include <memory>
#include <string>

#include "platform/media/AudioPlayer.h"
#include "platform/media/AudioRecorder.h"
#include "publish/AudioUtilityDelegate.h"
#include "widgets/ClipPlayer.h"

class MediaFile;

// The compose screen's audio object: records a voice clip as PCM into the
// media cache, turns it into MP3 with LAME on a thread of its own, and plays
// it back through its clip player. Main thread only; make it with
// std::make_shared, since the recorder reports to it.
class AudioUtility : public std::enable_shared_from_this<AudioUtility>, public media::AudioRecorderDelegate {
 public:
  // Sets up the audio session. The recorder, and with it the PCM file, is
  // made when a recording starts, so a playback-only owner leaves no file.
  AudioUtility();
  ~AudioUtility() override;

  static void setAVAudionSession();
  static media::RecordSettings getRecordSetting();
  // Drops any recorder and makes a new one on the PCM file.
  std::shared_ptr<media::AudioRecorder> getAudioRecorder();

  // The recording's and the MP3's files, each made on first read under a
  // name of its own; empty when the media cache cannot be written. Each
  // stays while this utility or the tip holds it (see MediaFile).
  std::string pcmFilePathStr();
  std::string mp3FilePathStr();
  std::string audioPcmFilePath();
  std::string audioMp3FilePath();
  // The MP3's file, for the owner to keep once the conversion reported it.
  const std::shared_ptr<MediaFile>& mp3File() const { return mp3_; }

  // Converts the recording into the MP3 on a thread of its own (see
  // convertRecordingToMp3), then runs the finishing step on the main loop.
  // Letting go of the utility ends a conversion under way, and nothing of
  // it is left.
  void toMp3();
  void convertMp3Finish(bool converted);
  bool isConverting() const { return conversion_ != nullptr; }
  // The share of the recording converted so far, 0 to 1.
  double conversionProgress() const;

  // The clip player's play-or-stop toggle.
  void playAudioWithURL(const std::string& fileUrl);
  void playUrlAudio(std::string data);

  // The recorder, made by getAudioRecorder when there is none yet.
  std::shared_ptr<media::AudioRecorder> audioRecorder();
  void setAudioRecorder(std::shared_ptr<media::AudioRecorder> recorder) { audioRecorder_ = std::move(recorder); }
  const std::shared_ptr<media::AudioPlayer>& avPlay() const { return player_->avPlay(); }
  // The names the files have once whole.
  std::string pcmFileName() const { return fileName(pcm_); }
  std::string mp3FileName() const { return fileName(mp3_); }
  std::weak_ptr<AudioUtilityDelegate> delegate() const { return delegate_; }
  // The delegate hears the clip player's reports too.
  void setDelegate(std::weak_ptr<AudioUtilityDelegate> delegate);

  void audioRecorderDidFinishRecording(const std::shared_ptr<media::AudioRecorder>& recorder,
                                       bool successfully) override;
  void audioRecorderEncodeErrorDidOccur(const std::shared_ptr<media::AudioRecorder>& recorder,
                                        const std::string& error) override;

 private:
  struct Conversion;
  static std::string filePath(std::shared_ptr<MediaFile>& file, const char* extension);
  static std::string fileName(const std::shared_ptr<MediaFile>& file);

  std::shared_ptr<media::AudioRecorder> audioRecorder_;
  std::shared_ptr<ClipPlayer> player_;
  std::shared_ptr<MediaFile> pcm_;
  std::shared_ptr<MediaFile> mp3_;
  std::shared_ptr<Conversion> conversion_;
  std::weak_ptr<AudioUtilityDelegate> delegate_;
  // Set when the last recording ended without success: it is never
  // converted as good.
  bool recordingFailed_ = false;
};
