#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/ui/View.h"

namespace ui {
class ImageView;
}

// Where the video tile and the voice chip put their delete button: the
// picture "delete_icon" at its own size in the bottom right corner of a
// view of this size, 3 points beyond its edges.
graphics::Rect cornerDeleteButtonFrame(graphics::Size host);

// A video's still frame, stretched over a grey square, under the video
// badge; a tap runs the tap action with the video's file URL.
class VideoThumbnailView : public ui::View {
 public:
  using TapViewBlock = std::function<void(const std::string& videoUrl)>;

  explicit VideoThumbnailView(const graphics::Rect& frame);

  const graphics::Rect& theFrame() const { return theFrame_; }
  const graphics::Image& thumbanailImage() const { return thumbanailImage_; }
  void setThumbanailImage(const graphics::Image& image);
  const std::string& videoURL() const { return videoURL_; }
  void setVideoURL(const std::string& url) { videoURL_ = url; }
  const TapViewBlock& tapViewBlock() const { return tapViewBlock_; }
  void setTapViewBlock(TapViewBlock block) { tapViewBlock_ = std::move(block); }
  const std::shared_ptr<ui::ImageView>& videoIconView() const { return videoIconView_; }
  const std::shared_ptr<ui::ImageView>& thumbanailImageView() const { return thumbanailImageView_; }

 private:
  graphics::Rect theFrame_;
  graphics::Image thumbanailImage_;
  std::string videoURL_;
  TapViewBlock tapViewBlock_;
  std::shared_ptr<ui::ImageView> videoIconView_;
  std::shared_ptr<ui::ImageView> thumbanailImageView_;
};
