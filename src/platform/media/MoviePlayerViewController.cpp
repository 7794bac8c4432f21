/*
 * Shows a MoviePlayerController's view as a view controller's own view, starting playback when it
 * appears and stopping it when it disappears. It observes the player's finish notification and
 * dismisses itself unless the reason is a playback error.
 */
#include "platform/media/MoviePlayerViewController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/View.h"

namespace media {

MoviePlayerViewController::MoviePlayerViewController(std::string contentUrl)
    : moviePlayer_(std::make_shared<MoviePlayerController>(std::move(contentUrl))) {}

void MoviePlayerViewController::loadView() { setView(moviePlayer_->view()); }

void MoviePlayerViewController::viewDidLoad() {
  // Weak, so the observer and its block do not keep the controller alive.
  std::weak_ptr<MoviePlayerViewController> weak =
      std::static_pointer_cast<MoviePlayerViewController>(shared_from_this());
  foundation::NotificationCenter::defaultCenter().addObserver(
      weak, kMoviePlayerPlaybackDidFinishNotification,
      [weak](const foundation::Notification& notification) {
        auto self = weak.lock();
        // A missing or unreadable reason is nullopt, which differs from PlaybackError and so also
        // dismisses.
        if (self && MoviePlayerController::finishReason(notification) != MovieFinishReason::PlaybackError)
          self->dismissViewController(true);
      },
      moviePlayer_.get());
}

void MoviePlayerViewController::viewDidAppear(bool /*animated*/) { moviePlayer_->play(); }

// stop posts no finish notification, so this does not dismiss.
void MoviePlayerViewController::viewDidDisappear(bool /*animated*/) { moviePlayer_->stop(); }

}  // namespace media
