/*
 * Builds the video tile's picture: a grey image view filling the frame with a video badge centred
 * on it. A tap hands the view's current URL to the installed block.
 */
#include "publish/VideoThumbnailView.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/TapGestureRecognizer.h"

graphics::Rect cornerDeleteButtonFrame(graphics::Size host) {
  const graphics::Size icon = graphics::Image::named("delete_icon").size();
  // The icon overhangs the host's bottom-right corner by 3 points: a 20-point icon on a 60-point
  // host goes at (43, 43) and ends at 63.
  return {host.width - icon.width + 3, host.height - icon.height + 3, icon.width, icon.height};
}

VideoThumbnailView::VideoThumbnailView(const graphics::Rect& frame)
    : ui::View(frame),
      theFrame_(frame),
      videoIconView_(std::make_shared<ui::ImageView>(graphics::Image::named("asset_video_badge"))),
      thumbanailImageView_(std::make_shared<ui::ImageView>(graphics::Rect{0, 0, frame.width(), frame.height()})) {
  thumbanailImageView_->setBackgroundColor(graphics::Color::gray());
  addSubview(thumbanailImageView_);
  videoIconView_->setCenter({frame.width() / 2, frame.height() / 2});
  addSubview(videoIconView_);
  // The recognizer lives and dies with the view.
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  tap->addTarget([this](ui::GestureRecognizer&) {
    if (tapViewBlock_) tapViewBlock_(videoURL_);
  });
  addGestureRecognizer(tap);
}

void VideoThumbnailView::setThumbanailImage(const graphics::Image& image) {
  // An empty image leaves the grey background showing.
  thumbanailImage_ = image;
  thumbanailImageView_->setImage(image);
}
