#pragma once
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/ui/View.h"

namespace ui {

// A picture placed by the content mode, or a run of frames played on the
// run loop's clock. Image views take no touches unless told to.
class ImageView : public View {
 public:
  explicit ImageView(const graphics::Rect& frame = {});
  // Sized to the picture, as the phone's does.
  explicit ImageView(const graphics::Image& image);
  // Lets go of a load still on its way here, on any thread.
  ~ImageView() override;

  const graphics::Image& image() const { return image_; }
  // Also drops the remote load still on its way here: a picture set now is
  // never overwritten by an earlier request's answer.
  void setImage(const graphics::Image& image);
  void cancelImageLoad();

  const std::vector<graphics::Image>& animationImages() const { return frames_; }
  void setAnimationImages(std::vector<graphics::Image> images);
  // Seconds for one run through the frames; 0 means 30 frames a second.
  double animationDuration() const { return duration_; }
  void setAnimationDuration(double seconds) { duration_ = seconds; }
  // Runs through the frames; 0 repeats for ever.
  int animationRepeatCount() const { return repeatCount_; }
  void setAnimationRepeatCount(int count) { repeatCount_ = count; }
  void startAnimating();
  void stopAnimating();
  // Playing now: started, with frames, and not through its repeats.
  bool isAnimating() const;
  // The picture shown at this moment of the clock.
  graphics::Image currentImage() const;

  graphics::Size sizeThatFits(graphics::Size size) const override;
  void draw(graphics::Canvas& canvas, const graphics::Rect& rect) const override;
  // An opaque picture stretched or filled over the bounds.
  bool drawsOpaqueBounds() const override;
  // While its frames play.
  bool drawsOverTime() const override { return isAnimating(); }

 private:
  friend class ImageLoader;
  double cycleSeconds() const;
  // The picture drawn into the rect (points of the canvas) at the pixels it
  // fills there, when that shrinks it: filtered down at every draw, a
  // list's thumbnail took a millisecond each time its row or its screen
  // was drawn anew, where the copy made once is drawn at once.
  graphics::Image shrunkFor(const graphics::Canvas& canvas, const graphics::Image& image,
                            const graphics::Rect& rect) const;

  graphics::Image image_;
  std::vector<graphics::Image> frames_;
  double duration_ = 0;
  int repeatCount_ = 0;
  bool animating_ = false;
  foundation::TimePoint started_{};
  // The image loader has a load for this view; only then is it asked.
  bool loadPending_ = false;
  // Where the image loader's picture came from, while the view shows it.
  std::string loadedUrl_;
  // The last shrunk copy, and the picture it was made from.
  mutable graphics::Image shrunk_, shrunkFrom_;
};

// Cancels the loads of every picture in the tree under `view`: a reused
// cell shows another row next, and no picture still loading for the row it
// showed may land in it.
void cancelImageLoads(View& view);

}  // namespace ui
