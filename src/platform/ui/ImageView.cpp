/*
 * An image view draws either its picture or its animation frames, the frame chosen from the time
 * since startAnimating. It hands remote loads to ImageLoader: loadPending_ and loadedUrl_ are
 * state the loader sets, and the view's destructor and setImage call back into the loader only
 * while a load is pending. A still picture drawn smaller than its pixels is shrunk once and
 * reused.
 */
#include "platform/ui/ImageView.h"

#include <chrono>
#include <cmath>

#include "platform/ui/ImageLoader.h"

namespace ui {

ImageView::ImageView(const graphics::Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

ImageView::ImageView(const graphics::Image& image) : ImageView(graphics::Rect{{0, 0}, image.size()}) {
  image_ = image;
}

ImageView::~ImageView() {
  if (loadPending_) ImageLoader::shared().viewWent(this);
}

void ImageView::setImage(const graphics::Image& image) {
  cancelImageLoad();
  // A picture set here no longer comes from a URL, so a later zoom does not fetch one.
  loadedUrl_.clear();
  image_ = image;
  setNeedsDisplay();
}

void ImageView::cancelImageLoad() {
  if (loadPending_) ImageLoader::shared().cancel(*this);
}

void ImageView::setAnimationImages(std::vector<graphics::Image> images) {
  frames_ = std::move(images);
  if (frames_.empty()) animating_ = false;
  setNeedsDisplay();
}

void ImageView::startAnimating() {
  if (frames_.empty()) return;
  animating_ = true;
  started_ = foundation::now();
  setNeedsDisplay();
}

void ImageView::stopAnimating() {
  animating_ = false;
  setNeedsDisplay();
}

double ImageView::cycleSeconds() const {
  // Example: 15 frames and no duration give a 0.5 second cycle.
  return duration_ > 0 ? duration_ : static_cast<double>(frames_.size()) / 30.0;
}

bool ImageView::isAnimating() const {
  if (!animating_ || frames_.empty()) return false;
  if (repeatCount_ <= 0) return true;
  const double elapsed = std::chrono::duration<double>(foundation::now() - started_).count();
  // Example: a 0.5 second cycle repeated 3 times stops counting as animating 1.5 seconds after the
  // start.
  return elapsed < cycleSeconds() * repeatCount_;
}

graphics::Image ImageView::currentImage() const {
  if (!isAnimating()) return image_;
  const double elapsed = std::chrono::duration<double>(foundation::now() - started_).count();
  const double cycle = cycleSeconds();
  const double into = cycle > 0 ? std::fmod(elapsed, cycle) / cycle : 0;
  // Example: 10 frames, a 1 second cycle, 2.35 seconds elapsed: into is 0.35, so frame 3. The
  // small nudge keeps an exact boundary from rounding down a frame, and the min keeps the index in
  // range.
  const std::size_t index = std::min(frames_.size() - 1, static_cast<std::size_t>(into * double(frames_.size()) + 1e-9));
  return frames_[index];
}

graphics::Size ImageView::sizeThatFits(graphics::Size) const { return image_.size(); }

void ImageView::draw(graphics::Canvas& canvas, const graphics::Rect&) const {
  const graphics::Image shown = currentImage();
  if (shown.isNull()) return;
  const graphics::Rect drawn = graphics::contentRect(shown.size(), bounds(), contentMode());
  // Frames that play are drawn once each.
  canvas.drawImage(frames_.empty() ? shrunkFor(canvas, shown, drawn) : shown, drawn);
}

graphics::Image ImageView::shrunkFor(const graphics::Canvas& canvas, const graphics::Image& image,
                                     const graphics::Rect& rect) const {
  const graphics::AffineTransform t = canvas.transform();
  // A rotated or skewed canvas gets the full picture, since its pixel size cannot be read from the
  // scale alone.
  if (t.b != 0 || t.c != 0) return image;
  const long width = std::lround(rect.width() * canvas.scale() * std::abs(t.a));
  const long height = std::lround(rect.height() * canvas.scale() * std::abs(t.d));
  // A copy is made only when both sides shrink. Example: 50 × 50 points at canvas scale 2 need 100
  // × 100, so a 400 × 400 picture is shrunk.
  if (width <= 0 || height <= 0 || width >= image.pixelWidth() || height >= image.pixelHeight()) return image;
  if (!shrunkFrom_.sharesPixelsWith(image) || shrunk_.pixelWidth() != width || shrunk_.pixelHeight() != height) {
    shrunk_ = image.scaledTo({double(width) / image.scale(), double(height) / image.scale()});
    // A failed scale leaves shrunkFrom_ empty, so the next draw tries again.
    shrunkFrom_ = shrunk_.isNull() ? graphics::Image{} : image;
  }
  return shrunk_.isNull() ? image : shrunk_;
}

bool ImageView::drawsOpaqueBounds() const {
  const graphics::ContentMode mode = contentMode();
  return frames_.empty() && image_.isOpaque() &&
         (mode == graphics::ContentMode::ScaleToFill || mode == graphics::ContentMode::ScaleAspectFill);
}

void cancelImageLoads(View& view) {
  if (auto* picture = dynamic_cast<ImageView*>(&view)) picture->cancelImageLoad();
  for (const auto& subview : view.subviews()) cancelImageLoads(*subview);
}

}  // namespace ui
