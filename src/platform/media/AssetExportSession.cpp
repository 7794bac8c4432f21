/*
 * Runs one transcode of an asset to a small MP4 on a detached thread. exportAsynchronously moves
 * the status from Unknown to Waiting just once, copies the output fields, and starts run. run
 * checks the preset, file type, output path and asset, then calls transcodeToSmallMp4 with the
 * shared cancel flag and progress. The completion is posted to the main loop afterwards.
 */
#include "platform/media/AssetExportSession.h"

#include "platform/foundation/FileUrl.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/Mp4Transcoder.h"

namespace media {

namespace {
constexpr const char* kFailureText = "视频压缩失败";
}

std::vector<std::string> AssetExportSession::exportPresetsCompatibleWithAsset(
    const std::shared_ptr<const Asset>& asset) {
  if (asset && canTranscodeToSmallMp4(asset->url())) return {kExportPresetLowQuality};
  return {};
}

std::shared_ptr<AssetExportSession> AssetExportSession::withAsset(std::shared_ptr<const Asset> asset,
                                                                  std::string presetName) {
  return std::shared_ptr<AssetExportSession>(new AssetExportSession(std::move(asset), std::move(presetName)));
}

void AssetExportSession::exportAsynchronously(std::function<void()> completion) {
  ExportStatus unstarted = ExportStatus::Unknown;
  // Only the first call gets past this exchange. A later call returns at once, and its completion
  // never runs.
  if (!status_.compare_exchange_strong(unstarted, ExportStatus::Waiting)) return;
  // The worker keeps the session alive until the completion has run.
  std::weak_ptr<AssetExportSession> weak = weak_from_this();
  // The second callable holds only a weak pointer, so it can cancel the session only while
  // something else still keeps it alive.
  foundation::detachNewThread(
      [self = shared_from_this(), completion = std::move(completion), url = outputURL, fileType = outputFileType] {
        self->run(url, fileType);
        // self is captured again so the session outlives the worker until the completion has run
        // on the main loop.
        foundation::dispatchMain([self, completion] {
          if (completion) completion();
        });
      },
      [weak] {
        if (auto self = weak.lock()) self->cancelExport();
      });
}

void AssetExportSession::cancelExport() { cancelled_ = true; }

std::string AssetExportSession::error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

void AssetExportSession::run(const std::string& url, const std::string& fileType) {
  status_ = ExportStatus::Exporting;
  std::optional<std::string> path = foundation::pathOfFileUrl(url);
  std::string reason;
  TranscodeOutcome outcome = TranscodeOutcome::Failed;
  // The first failing check gives the reason that is logged, and outcome stays Failed.
  if (presetName_ != kExportPresetLowQuality) {
    reason = "the preset is unknown";
  } else if (fileType != kFileTypeMPEG4) {
    reason = "the file type is not MPEG-4";
  } else if (!path) {
    reason = "the output is not a file URL";
  } else if (!asset_) {
    reason = "there is no asset";
  } else {
    outcome = transcodeToSmallMp4(asset_->url(), *path, cancelled_, progress_, reason);
  }
  if (outcome == TranscodeOutcome::Cancelled) foundation::log("video export cancelled");
  // Only a failure sets the reader-facing text; the detailed reason goes to the log alone.
  if (outcome == TranscodeOutcome::Failed) {
    foundation::log("video export failed: " + reason);
    std::lock_guard lock(mutex_);
    error_ = kFailureText;
  }
  // The status is stored last, after error_, so a reader who sees Failed finds the text already
  // there.
  status_ = outcome == TranscodeOutcome::Finished    ? ExportStatus::Completed
            : outcome == TranscodeOutcome::Cancelled ? ExportStatus::Cancelled
                                                     : ExportStatus::Failed;
}

}  // namespace media
