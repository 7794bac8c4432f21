#pragma once
#include <memory>
#include <string>

#include "platform/media/MoviePlayerController.h"
#include "platform/ui/ViewController.h"

namespace media {

// A screen that is the movie player's view, for presenting modally: it plays
// when it has appeared, stops when it goes, and closes itself when the
// reader taps "完成" or the clip ends. After a playback error it stays, so
// its presenter can explain, until the reader leaves it with "完成".
class MoviePlayerViewController : public ui::ViewController {
 public:
  explicit MoviePlayerViewController(std::string contentUrl);

  const std::shared_ptr<MoviePlayerController>& moviePlayer() const { return moviePlayer_; }

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

 private:
  std::shared_ptr<MoviePlayerController> moviePlayer_;
};

}  // namespace media
