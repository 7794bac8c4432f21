#pragma once
#include <memory>
#include <string>

#include "platform/media/Asset.h"
#include "platform/ui/CollectionViewCell.h"
#include "publish/VideoThumbnailCollectionViewCellDelegate.h"

namespace ui {
class Button;
}
class VideoThumbnailView;

// A video of the strip: its still frame at one second, a tap plays it,
// the corner button deletes it. A tile given no video stays a grey square
// whose tap does nothing.
class VideoThumbnailCollectionViewCell : public ui::CollectionViewCell {
 public:
  VideoThumbnailCollectionViewCell();

  // The still frame is made afresh from the file at every call.
  void updateWithAVURLAsset(const std::shared_ptr<const media::Asset>& asset, int index);
  void playMovie();

  const std::shared_ptr<VideoThumbnailView>& thumbnailView() const { return thumbnailView_; }
  const std::string& videoURL() const { return videoURL_; }
  std::shared_ptr<VideoThumbnailCollectionViewCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VideoThumbnailCollectionViewCellDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  const std::shared_ptr<ui::Button>& deleteBtn() const { return deleteBtn_; }

 private:
  std::shared_ptr<VideoThumbnailView> thumbnailView_;
  std::string videoURL_;
  std::weak_ptr<VideoThumbnailCollectionViewCellDelegate> delegate_;
  std::shared_ptr<ui::Button> deleteBtn_;
};
