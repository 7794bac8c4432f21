#include "publish/VideoUtility.h"

#include <filesystem>
#include <system_error>

#include "platform/foundation/FileUrl.h"
#include "platform/foundation/Log.h"
#include "platform/media/Asset.h"
#include "platform/media/AssetExportSession.h"
#include "platform/media/MoviePlayerController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "publish/MediaCache.h"

namespace {
const char* const kVideoCache = "video_cache";
}  // namespace

void VideoUtility::saveVideoToMp4BuyMediaURL(const std::string& mediaUrl) {
  // A failed copy is not reported: the export of the missing copy fails and
  // says so.
  saveVideoToMovBuyMediaURL(mediaUrl);
  encodeToMp4(media::Asset::withUrl(foundation::fileUrlWithPath(movFilePath_), true));
}

bool VideoUtility::saveVideoToMovBuyMediaURL(const std::string& mediaUrl) {
  const MediaCacheFile file = newMediaCacheFile(kVideoCache, ".mov");
  movFilePath_ = file.path;
  movFileName_ = std::filesystem::path(file.path).filename().string();
  if (!file.created) return false;
  const auto source = foundation::pathOfFileUrl(mediaUrl);
  std::error_code ec;
  // Streamed, so a long movie is never held in memory whole.
  if (source && std::filesystem::copy_file(*source, file.path, std::filesystem::copy_options::overwrite_existing, ec)) {
    // The copy takes the source's rights; the reader's movie is theirs alone.
    std::filesystem::permissions(file.path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, ec);
    return true;
  }
  foundation::log("video copy failed: " + foundation::escapedForLog(movFileName_));
  std::filesystem::remove(file.path, ec);
  return false;
}

void VideoUtility::encodeToMp4(const std::shared_ptr<const media::Asset>& asset) {
  // Without the preset (a missing or broken movie) the session fails at
  // once, with the text the reader is shown, so a caller waiting on the
  // export always hears back.
  const auto presets = media::AssetExportSession::exportPresetsCompatibleWithAsset(asset);
  if (presets.empty()) foundation::log("no export preset for the movie");
  auto session = media::AssetExportSession::withAsset(asset, media::kExportPresetLowQuality);
  const std::string path = newMediaCacheFile(kVideoCache, ".mp4").path;
  mp4FileName_ = std::filesystem::path(path).filename().string();
  session->outputURL = foundation::fileUrlWithPath(path);
  session->outputFileType = media::kFileTypeMPEG4;
  std::weak_ptr<VideoUtility> weak = weak_from_this();
  session->exportAsynchronously([weak, session, path] {
    auto self = weak.lock();
    if (!self) return;
    if (auto delegate = self->delegate()) delegate->encodeToMp4WithExportSession(session, path);
  });
}

void VideoUtility::playVideoWithVideoURL(const std::string& url) {
  auto& center = foundation::NotificationCenter::defaultCenter();
  if (movie_) center.removeObserver(this);
  movie_ = std::make_shared<media::MoviePlayerController>(url);
  movie_->setControlStyle(media::MovieControlStyle::Fullscreen);
  const auto& view = movie_->view();
  view->setFrame(ui::Screen::main().bounds());
  if (auto window = ui::Application::shared().keyWindow()) window->addSubview(view);
  std::weak_ptr<VideoUtility> weak = weak_from_this();
  center.addObserver(
      weak, media::kMoviePlayerPlaybackDidFinishNotification,
      [weak](const foundation::Notification& n) {
        if (auto self = weak.lock()) self->myMovieFinishedCallback(n);
      },
      movie_.get());
  movie_->play();
}

void VideoUtility::myMovieFinishedCallback(const foundation::Notification& notification) {
  foundation::NotificationCenter::defaultCenter().removeObserver(this);
  if (movie_ && notification.sender == movie_.get()) movie_->view()->removeFromSuperview();
}
