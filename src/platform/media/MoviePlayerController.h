#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"

namespace ui {
class ImageView;
class View;
}  // namespace ui

namespace media {

enum class MovieControlStyle { None = 0, Embedded = 1, Fullscreen = 2 };
enum class MovieScalingMode { None = 0, AspectFit = 1, AspectFill = 2, Fill = 3 };
enum class MovieFinishReason { PlaybackEnded = 0, PlaybackError = 1, UserExited = 2 };

// Posted on the main thread with the player as sender and, as object, the
// user info (a foundation::Json object) holding the reason under the key.
inline constexpr const char* kMoviePlayerPlaybackDidFinishNotification = "MPMoviePlayerPlaybackDidFinishNotification";
inline constexpr const char* kMoviePlayerPlaybackDidFinishReasonUserInfoKey =
    "MPMoviePlayerPlaybackDidFinishReasonUserInfoKey";

// Plays the pictures of a movie (a file URL or an http/https address) in its
// view, each shown when the app's clock reaches its time. A worker thread
// opens and decodes the movie, so a slow server never holds up the main
// thread; the player's view tree is plain views and draws anywhere a view
// does. Made with make_shared, used on the main thread.
class MoviePlayerController : public std::enable_shared_from_this<MoviePlayerController> {
 public:
  explicit MoviePlayerController(std::string contentUrl);
  ~MoviePlayerController();
  MoviePlayerController(const MoviePlayerController&) = delete;
  MoviePlayerController& operator=(const MoviePlayerController&) = delete;

  const std::string& contentUrl() const { return contentUrl_; }
  // Black, the main screen's bounds, the picture filling it; made on first use.
  const std::shared_ptr<ui::View>& view();

  // Full screen puts a bar with "完成" on top, which ends playback as the
  // reader leaving it.
  MovieControlStyle controlStyle() const { return controlStyle_; }
  void setControlStyle(MovieControlStyle style);
  MovieScalingMode scalingMode() const { return scalingMode_; }
  void setScalingMode(MovieScalingMode mode);

  // From the start; nothing while it plays. The end of the clip and a movie
  // that cannot be opened or decoded post the finish notification.
  void play();
  // Ends decoding and lets its thread go, without a notification.
  void stop();
  bool isPlaying() const { return decoding_ != nullptr; }
  // The time in the movie of the picture on show.
  double currentPlaybackTime() const { return shownSeconds_; }

  // The reason in a finish notification's user info.
  static std::optional<MovieFinishReason> finishReason(const foundation::Notification& notification);

 private:
  struct Decoding;
  void present();
  void scheduleAt(double movieSeconds);
  void finish(MovieFinishReason reason);
  void applyControlStyle();

  std::string contentUrl_;
  MovieControlStyle controlStyle_ = MovieControlStyle::Embedded;
  MovieScalingMode scalingMode_ = MovieScalingMode::AspectFit;
  std::shared_ptr<ui::View> view_;
  std::shared_ptr<ui::ImageView> picture_;
  std::shared_ptr<ui::View> topBar_;
  std::shared_ptr<Decoding> decoding_;
  // The clock's time at which the movie's time 0 was, once a picture shows.
  std::optional<foundation::TimePoint> start_;
  foundation::TimerId timer_ = 0;
  double shownSeconds_ = 0;
};

}  // namespace media
