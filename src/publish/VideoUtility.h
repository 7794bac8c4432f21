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

// Readies a filmed movie for upload (a copy in the media cache, exported
// beside it to a small MP4) and plays videos full screen.
class VideoUtility : public std::enable_shared_from_this<VideoUtility> {
 public:
  // Copies the movie, then exports the copy; the delegate hears of the end.
  void saveVideoToMp4BuyMediaURL(const std::string& mediaUrl);
  // The copy alone: "video_cache"/<time stamp>.mov under a name of its own.
  bool saveVideoToMovBuyMediaURL(const std::string& mediaUrl);
  // The export alone, to "video_cache"/<time stamp>.mp4.
  void encodeToMp4(const std::shared_ptr<const media::Asset>& asset);
  // Full screen over the key window until the clip ends or the reader
  // leaves it.
  void playVideoWithVideoURL(const std::string& url);
  void myMovieFinishedCallback(const foundation::Notification& notification);

  const std::string& movFileName() const { return movFileName_; }
  void setMovFileName(std::string name) { movFileName_ = std::move(name); }
  const std::string& mp4FileName() const { return mp4FileName_; }
  void setMp4FileName(std::string name) { mp4FileName_ = std::move(name); }
  const std::shared_ptr<media::MoviePlayerController>& movie() const { return movie_; }
  void setMovie(std::shared_ptr<media::MoviePlayerController> movie) { movie_ = std::move(movie); }
  std::vector<std::shared_ptr<media::Asset>>& avUrlAssets() { return avUrlAssets_; }
  void setAvUrlAssets(std::vector<std::shared_ptr<media::Asset>> assets) { avUrlAssets_ = std::move(assets); }
  std::shared_ptr<VideoUtilityDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VideoUtilityDelegate> delegate) { delegate_ = std::move(delegate); }

 private:
  std::string movFileName_;
  std::string movFilePath_;
  std::string mp4FileName_;
  std::shared_ptr<media::MoviePlayerController> movie_;
  std::vector<std::shared_ptr<media::Asset>> avUrlAssets_;
  std::weak_ptr<VideoUtilityDelegate> delegate_;
};
