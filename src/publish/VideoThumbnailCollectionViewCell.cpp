/*
 * Builds one video tile: a 60-point thumbnail view inset 3.75 points, with the delete button on
 * its corner. updateWithAVURLAsset gives the button the tile's index as its tag and sets the still
 * frame and the URL. The delete button reports that tag, and a tap on the thumbnail plays the URL
 * through the delegate.
 */
#include "publish/VideoThumbnailCollectionViewCell.h"

#include "platform/media/ImageGenerator.h"
#include "platform/ui/Button.h"
#include "publish/VideoThumbnailView.h"
#include "widgets/ScreenSize.h"

namespace {

constexpr double kStillFrameSeconds = 1;

// No picture when the file has none to give; the grey square shows then.
graphics::Image stillFrame(const std::shared_ptr<const media::Asset>& asset) {
  if (!asset) return {};
  media::ImageGenerator generator(asset);
  // The track's transform is applied so a turned recording shows upright; the frame is capped at
  // the screen's width by 640 and taken one second in.
  generator.appliesPreferredTrackTransform = true;
  generator.maximumSize = {screenWidth(), 640};
  return generator.copyImageAtTime(kStillFrameSeconds);
}

}  // namespace

VideoThumbnailCollectionViewCell::VideoThumbnailCollectionViewCell()
    : thumbnailView_(std::make_shared<VideoThumbnailView>(graphics::Rect{3.75, 3.75, 60, 60})),
      deleteBtn_(std::make_shared<ui::Button>(cornerDeleteButtonFrame({60, 60}))) {
  contentView()->addSubview(thumbnailView_);
  deleteBtn_->setBackgroundImage(graphics::Image::named("delete_icon"), ui::ControlState::Normal);
  // The button lives and dies with the cell.
  deleteBtn_->addTarget(
      [this](ui::Control&) {
        // The tag is read at tap time, so it holds the index from the latest update.
        if (auto d = delegate_.lock()) d->deleteVideoWithIndex(deleteBtn_->tag());
      },
      ui::ControlEvent::TouchUpInside);
  thumbnailView_->addSubview(deleteBtn_);
  thumbnailView_->setTapViewBlock([this](const std::string&) { playMovie(); });
}

void VideoThumbnailCollectionViewCell::updateWithAVURLAsset(const std::shared_ptr<const media::Asset>& asset,
                                                            int index) {
  deleteBtn_->setTag(index);
  thumbnailView_->setThumbanailImage(stillFrame(asset));
  videoURL_ = asset ? asset->url() : std::string();
  thumbnailView_->setVideoURL(videoURL_);
}

void VideoThumbnailCollectionViewCell::playMovie() {
  // A tile with no video has an empty URL, so its tap stops here.
  if (videoURL_.empty()) return;
  if (auto d = delegate_.lock()) d->tapPlayVideoWithURL(videoURL_);
}
