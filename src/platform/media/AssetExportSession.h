#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/media/Asset.h"

namespace media {

// The one preset offered: a small MP4 fit for upload (H.264 within 192×144,
// at most 15 frames a second, mono AAC).
inline constexpr const char* kExportPresetLowQuality = "LowQuality";
inline constexpr const char* kFileTypeMPEG4 = "public.mpeg-4";

enum class ExportStatus { Unknown = 0, Waiting = 1, Exporting = 2, Completed = 3, Failed = 4, Cancelled = 5 };

// Exports an asset to a file by a preset, on a thread of its own. The status
// and error may be read from any thread.
class AssetExportSession : public std::enable_shared_from_this<AssetExportSession> {
 public:
  // The presets the asset can be exported with: the low-quality one when it
  // is a movie whose picture track can be decoded, else none.
  static std::vector<std::string> exportPresetsCompatibleWithAsset(const std::shared_ptr<const Asset>& asset);
  static std::shared_ptr<AssetExportSession> withAsset(std::shared_ptr<const Asset> asset, std::string presetName);

  // Read when the export starts.
  std::string outputURL;  // a file URL
  std::string outputFileType;

  // Starts the export once; the completion runs on the main loop when it
  // ended, whatever the status. A failed or cancelled export leaves no file
  // at the output URL.
  void exportAsynchronously(std::function<void()> completion);
  void cancelExport();
  ExportStatus status() const { return status_; }
  // The share of the movie exported so far, 0 to 1.
  double progress() const { return progress_; }
  // The failure's text, fit to show the reader; empty unless failed.
  std::string error() const;
  const std::shared_ptr<const Asset>& asset() const { return asset_; }
  const std::string& presetName() const { return presetName_; }

 private:
  AssetExportSession(std::shared_ptr<const Asset> asset, std::string presetName)
      : asset_(std::move(asset)), presetName_(std::move(presetName)) {}
  void run(const std::string& url, const std::string& fileType);

  std::shared_ptr<const Asset> asset_;
  std::string presetName_;
  std::atomic<ExportStatus> status_{ExportStatus::Unknown};
  std::atomic<bool> cancelled_{false};
  std::atomic<double> progress_{0};
  mutable std::mutex mutex_;
  std::string error_;
};

}  // namespace media
