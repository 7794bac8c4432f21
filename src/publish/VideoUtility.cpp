#include "publish/VideoUtility.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "platform/foundation/FileUrl.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/Asset.h"
#include "platform/media/AssetExportSession.h"
#include "platform/media/MoviePlayerController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "publish/MediaFile.h"

// One movie on its way to the tip: the source, its copy and its export,
// held by the threads that read and write them for as long as they do,
// whatever becomes of the utility.
struct VideoUtility::Job {
  std::string source;
  bool takeSource = false;
  std::shared_ptr<MediaFile> mov;
  std::shared_ptr<MediaFile> mp4;
  std::shared_ptr<media::AssetExportSession> session;
  std::atomic<bool> cancelled{false};
  std::atomic<double> copied{0};
};

namespace {

const char* const kVideoCache = "video_cache";

// The copy, or, for a movie of the app's own on the same file system, the
// movie itself under the copy's name; the source goes either way.
bool copyMovie(const std::string& source, bool takeSource, const std::string& copy, const std::atomic<bool>& cancelled,
               std::atomic<double>& done) {
  if (takeSource && std::rename(source.c_str(), copy.c_str()) == 0) {
    done = 1;
    return true;
  }
  const bool copied = foundation::copyFileContents(source, copy, cancelled, done);
  if (takeSource) ::unlink(source.c_str());
  return copied;
}

}  // namespace

VideoUtility::~VideoUtility() {
  for (const auto& job : jobs_) {
    job->cancelled = true;
    if (job->session) job->session->cancelExport();
  }
}

void VideoUtility::saveVideoToMp4BuyMediaURL(const std::string& mediaUrl, bool takeSource) {
  auto job = std::make_shared<Job>();
  job->source = foundation::pathOfFileUrl(mediaUrl).value_or("");
  job->takeSource = takeSource;
  job->mov = MediaFile::create(kVideoCache, ".mov");
  jobs_.push_back(job);
  std::weak_ptr<VideoUtility> weak = weak_from_this();
  foundation::detachNewThread(
      [job, weak] {
        const bool copied = job->mov && !job->source.empty() &&
                            copyMovie(job->source, job->takeSource, job->mov->path(), job->cancelled, job->copied) &&
                            job->mov->giveOwnName();
        if (!copied) {
          foundation::log("video copy failed: " + foundation::escapedForLog(job->source));
          job->mov.reset();
        }
        foundation::dispatchMain([weak, job] {
          if (auto self = weak.lock()) self->copyEnded(job);
        });
      },
      [weak = std::weak_ptr<Job>(job)] {
        if (auto running = weak.lock()) running->cancelled = true;
      });
}

void VideoUtility::copyEnded(const std::shared_ptr<Job>& job) {
  if (job->cancelled) return std::erase(jobs_, job), void();
  // Without a copy the export has nothing to read, and fails as such.
  startExport(job, media::Asset::withUrl(job->mov ? foundation::fileUrlWithPath(job->mov->path()) : std::string(), true));
}

void VideoUtility::encodeToMp4(const std::shared_ptr<const media::Asset>& asset) {
  auto job = std::make_shared<Job>();
  jobs_.push_back(job);
  startExport(job, asset);
}

void VideoUtility::startExport(const std::shared_ptr<Job>& job, const std::shared_ptr<const media::Asset>& asset) {
  // A movie the export cannot take fails it at once, with the text the
  // reader is shown, so a caller waiting on the export always hears back.
  job->session = media::AssetExportSession::withAsset(asset, media::kExportPresetLowQuality);
  job->mp4 = MediaFile::create(kVideoCache, ".mp4");
  job->session->outputURL = job->mp4 ? foundation::fileUrlWithPath(job->mp4->path()) : std::string();
  job->session->outputFileType = media::kFileTypeMPEG4;
  std::weak_ptr<VideoUtility> weak = weak_from_this();
  job->session->exportAsynchronously([weak, job] {
    if (auto self = weak.lock()) self->exportEnded(job);
  });
}

VideoUtility::Progress VideoUtility::progress() const {
  if (jobs_.empty()) return {};
  const Job& newest = *jobs_.back();
  if (newest.session) return {true, newest.session->progress()};
  return {false, newest.copied};
}

void VideoUtility::exportEnded(const std::shared_ptr<Job>& job) {
  std::erase(jobs_, job);
  // The copy has served its turn, whatever the export made of it.
  job->mov.reset();
  const auto& session = job->session;
  // A whole export that cannot take its own name serves under its
  // temporary one, which only a later launch sweeps.
  if (session->status() == media::ExportStatus::Completed && job->mp4) job->mp4->giveOwnName();
  const std::string path = job->mp4 ? job->mp4->path() : std::string();
  if (session->status() != media::ExportStatus::Completed) job->mp4.reset();
  mp4File_ = job->mp4;
  if (auto delegate = this->delegate()) delegate->encodeToMp4WithExportSession(session, path);
  mp4File_.reset();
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
