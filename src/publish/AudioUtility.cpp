#include "publish/AudioUtility.h"

#include <lame/lame.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/foundation/FileUrl.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "publish/MediaCache.h"

namespace {

// The recorder's WAV header ends here; the conversion skips it unread.
constexpr long kPcmHeaderBytes = 4096;
constexpr int kFramesPerRead = 8192;
constexpr int kBytesPerFrame = 4;
constexpr int kMp3BufferBytes = 8192;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

struct LameCloser {
  void operator()(lame_global_flags* lame) const { lame_close(lame); }
};

}  // namespace

AudioUtility::AudioUtility() : player_(std::make_shared<ClipPlayer>()) {}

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
  audioRecorder_.reset();
  setAVAudionSession();
  audioRecorder_ = media::AudioRecorder::withPath(pcmFilePathStr(), getRecordSetting());
  audioRecorder_->setMeteringEnabled(true);
  audioRecorder_->setDelegate(weak_from_this());
  recordingFailed_ = false;
  return audioRecorder_;
}

std::shared_ptr<media::AudioRecorder> AudioUtility::audioRecorder() {
  return audioRecorder_ ? audioRecorder_ : getAudioRecorder();
}

const std::string& AudioUtility::filePath(std::string& path, std::string& name, const char* extension) {
  if (!path.empty()) return path;
  // Two utilities in one second get two files.
  if (const MediaCacheFile file = newMediaCacheFile("audio_cache", extension); file.created) {
    path = file.path;
    name = std::filesystem::path(path).filename().string();
  }
  return path;
}

const std::string& AudioUtility::pcmFilePathStr() { return filePath(pcmFilePathStr_, pcmFileName_, ".pcm"); }
const std::string& AudioUtility::mp3FilePathStr() { return filePath(mp3FilePathStr_, mp3FileName_, ".mp3"); }
std::string AudioUtility::audioPcmFilePath() { return foundation::fileUrlWithPath(pcmFilePathStr()); }
std::string AudioUtility::audioMp3FilePath() { return foundation::fileUrlWithPath(mp3FilePathStr()); }

void AudioUtility::toMp3() {
  std::string failure = encodeMp3();
  if (!failure.empty()) {
    foundation::log(failure);
    // A partial MP3 must never pass for the clip.
    std::error_code ec;
    if (!mp3FilePathStr_.empty()) std::filesystem::remove(mp3FilePathStr_, ec);
  }
  foundation::dispatchMainSync([this, converted = failure.empty()] { convertMp3Finish(converted); });
}

std::string AudioUtility::encodeMp3() {
  if (recordingFailed_) return "the recording did not succeed";
  File pcm(std::fopen(pcmFilePathStr().c_str(), "rb"));
  if (!pcm) return "cannot open the recording";
  if (std::fseek(pcm.get(), 0, SEEK_END) != 0 || std::ftell(pcm.get()) < kPcmHeaderBytes ||
      std::fseek(pcm.get(), kPcmHeaderBytes, SEEK_SET) != 0) {
    return "the recording is shorter than its header";
  }
  if (mp3FilePathStr().empty()) return "cannot create the MP3 file";
  File mp3(std::fopen(mp3FilePathStr_.c_str(), "wb"));
  if (!mp3) return "cannot open the MP3 file";

  std::unique_ptr<lame_global_flags, LameCloser> lame(lame_init());
  if (!lame) return "cannot start the MP3 encoder";
  lame_set_num_channels(lame.get(), 1);
  lame_set_in_samplerate(lame.get(), 8000);
  lame_set_brate(lame.get(), 128);
  lame_set_VBR(lame.get(), vbr_mtrh);
  if (lame_init_params(lame.get()) < 0) return "cannot start the MP3 encoder";

  // One channel is declared while the frames hold two interleaved samples:
  // the encoder takes the first of each, the left channel.
  std::vector<short> input(kFramesPerRead * 2);
  std::vector<unsigned char> output(kMp3BufferBytes);
  std::size_t frames = 0;
  do {
    frames = std::fread(input.data(), kBytesPerFrame, kFramesPerRead, pcm.get());
    if (frames == 0 && std::ferror(pcm.get())) return "cannot read the recording";
    const int bytes = frames > 0 ? lame_encode_buffer_interleaved(lame.get(), input.data(), static_cast<int>(frames),
                                                                  output.data(), kMp3BufferBytes)
                                 : lame_encode_flush(lame.get(), output.data(), kMp3BufferBytes);
    if (bytes < 0) return "the MP3 encoder failed (" + std::to_string(bytes) + ")";
    if (std::fwrite(output.data(), 1, static_cast<std::size_t>(bytes), mp3.get()) != static_cast<std::size_t>(bytes)) {
      return "cannot write the MP3 file";
    }
  } while (frames > 0);
  lame.reset();
  if (std::fclose(mp3.release()) != 0) return "cannot write the MP3 file";
  return {};
}

void AudioUtility::convertMp3Finish(bool converted) {
  auto self = weak_from_this().lock();  // the delegate may drop this utility while told
  foundation::log("转为mp3成功");
  std::optional<std::string> url;
  if (converted) url = audioMp3FilePath();
  if (auto delegate = delegate_.lock()) delegate->convertMp3FinishWithMp3URL(url);
  pcmFilePathStr_.clear();
  mp3FilePathStr_.clear();
}

void AudioUtility::playAudioWithURL(const std::string& fileUrl) { player_->playFile(fileUrl); }

void AudioUtility::playUrlAudio(std::string data) { player_->playBytes(std::move(data)); }

void AudioUtility::setDelegate(std::weak_ptr<AudioUtilityDelegate> delegate) {
  player_->setDelegate(delegate);
  delegate_ = std::move(delegate);
}

void AudioUtility::audioRecorderDidFinishRecording(const std::shared_ptr<media::AudioRecorder>&, bool successfully) {
  foundation::log("录音完成");
  recordingFailed_ = !successfully;
  if (auto delegate = delegate_.lock()) delegate->recordAudioFinish();
}

void AudioUtility::audioRecorderEncodeErrorDidOccur(const std::shared_ptr<media::AudioRecorder>&,
                                                    const std::string& error) {
  foundation::log("录音失败：" + error);
}
