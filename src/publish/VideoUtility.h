#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "publish/VideoUtilityDelegate.h"

namespace media {
class Asset;
class MoviePlayerController;
}  // namespace media
class MediaFile;

// Readies a movie for upload (a copy in the media cache, exported beside it
// to a small MP4) and plays videos full screen. The copy and the export run
// on threads of their own, several at once if asked; letting go of the
// utility ends them, and nothing they wrote is left. Main thread only.
class VideoUtility : public std::enable_shared_from_this<VideoUtility> {
 public:
  ~VideoUtility();

  // Copies the movie, then exports the copy; the delegate hears of the
  // export's end. takeSource: the movie is the app's own to remove (the
  // camera's copy), so it is moved where it can be and goes once the tip
  // has its copy. A copy that fails is not reported: the export of the
  // missing copy fails and says so.
  void saveVideoToMp4BuyMediaURL(const std::string& mediaUrl, bool takeSource = false);
  // The export alone, to "video_cache"/<time stamp>.mp4.
  void encodeToMp4(const std::shared_ptr<const media::Asset>& asset);
  // The newest movie's progress: whether it is being exported or still
  // copied, and the share done of that step (0 to 1).
  struct Progress {
    bool exporting = false;
    double done = 0;
  };
  Progress progress() const;
  // The MP4 whose export is being reported, for the delegate to keep; none
  // outside the report or when the export failed.
  const std::shared_ptr<MediaFile>& mp4File() const { return mp4File_; }

  // Full screen over the key window until the clip ends or the reader
  // leaves it.
  void playVideoWithVideoURL(const std::string& url);
  void myMovieFinishedCallback(const foundation::Notification& notification);

  const std::shared_ptr<media::MoviePlayerController>& movie() const { return movie_; }
  void setMovie(std::shared_ptr<media::MoviePlayerController> movie) { movie_ = std::move(movie); }
  std::shared_ptr<VideoUtilityDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VideoUtilityDelegate> delegate) { delegate_ = std::move(delegate); }

 private:
  struct Job;
  void copyEnded(const std::shared_ptr<Job>& job);
  void startExport(const std::shared_ptr<Job>& job, const std::shared_ptr<const media::Asset>& asset);
  void exportEnded(const std::shared_ptr<Job>& job);

  std::vector<std::shared_ptr<Job>> jobs_;
  std::shared_ptr<MediaFile> mp4File_;
  std::shared_ptr<media::MoviePlayerController> movie_;
  std::weak_ptr<VideoUtilityDelegate> delegate_;
};
