/*
 * A zoomable page that shows one picture. initWithFrame makes the page shared, sets it as its own
 * scroll delegate, and then builds the image view, whose double-tap target needs shared_from_this.
 * place sizes the image view to the picture's fitted rectangle, or to the whole page for a mark or
 * a picture with no size. The zoom callbacks keep the picture centred and record in
 * isAmplification_ whether the page has come to rest zoomed in, which doubleTap reads to choose
 * between zooming in and out. updateSize resizes the page around the band.
 */
#include "publish/SDZoomScrollView.h"

#include <algorithm>

#include "platform/graphics/Canvas.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "widgets/ScreenSize.h"

namespace {

constexpr double kBandHeight = 441;

}  // namespace

std::shared_ptr<SDZoomScrollView> SDZoomScrollView::initWithFrame(const graphics::Rect& frame,
                                                                  const graphics::Image& image) {
  auto page = std::make_shared<SDZoomScrollView>(Passkey{}, frame);
  // The delegate link is weak, so the page does not keep itself alive.
  page->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(page));
  page->initImageView(image);
  return page;
}

// The frame is kept so that updateSize can return the page to it.
SDZoomScrollView::SDZoomScrollView(Passkey, const graphics::Rect& frame) : ui::ScrollView(frame), viewFrame_(frame) {
  setShowsHorizontalScrollIndicator(false);
  setShowsVerticalScrollIndicator(false);
}

void SDZoomScrollView::initImageView(const graphics::Image& image) {
  // A second call replaces the old image view instead of stacking another one on top.
  if (imageView_) imageView_->removeFromSuperview();
  imageView_ = std::make_shared<ui::ImageView>(graphics::Rect{});
  imageView_->setUserInteractionEnabled(true);
  auto doubleTaps = std::make_shared<ui::TapGestureRecognizer>();
  doubleTaps->setNumberOfTapsRequired(2);
  doubleTaps->addTarget(std::static_pointer_cast<SDZoomScrollView>(shared_from_this()), &SDZoomScrollView::doubleTap);
  imageView_->addGestureRecognizer(doubleTaps);
  addSubview(imageView_);
  setMaximumZoomScale(kMaximumZoomScale);
  place(image, false);
}

void SDZoomScrollView::setPicture(const graphics::Image& image, bool mark) {
  // The zoom is reset first, so the new frame is set at rest and not scaled by the old zoom.
  setZoomScale(minimumZoomScale());
  place(image, mark);
}

void SDZoomScrollView::place(const graphics::Image& image, bool mark) {
  const graphics::Size picture = image.size();
  const graphics::Rect whole{{0, 0}, frame().size};
  // A picture without a size (none) takes the whole page and draws
  // nothing; a mark takes it too, drawn in its middle at the mark's size.
  const bool fitted = !mark && picture.width > 0 && picture.height > 0;
  // A fitted picture keeps its shape inside the page: a 400 by 300 picture in a 320 by 480 page
  // becomes 320 by 240.
  imageView_->setFrame(fitted ? graphics::contentRect(picture, whole, graphics::ContentMode::ScaleAspectFit) : whole);
  imageView_->setContentMode(mark ? graphics::ContentMode::Center : graphics::ContentMode::ScaleToFill);
  imageView_->setImage(image);
}

graphics::Size SDZoomScrollView::largestPicturePixels() const {
  // On a 2x screen, a 375 by 600 page gives 1875 by 3000 pixels.
  const double scale = ui::Screen::main().scale() * maximumZoomScale();
  return {frame().width() * scale, frame().height() * scale};
}

void SDZoomScrollView::doubleTap(ui::GestureRecognizer& recognizer) {
  // When the page is zoomed in, this zooms out to the minimum; otherwise it zooms in to 2.5.
  const double scale = isAmplification_ ? minimumZoomScale() : maximumZoomScale();
  zoomToRect(zoomRectForScale(static_cast<float>(scale), recognizer.locationInView(imageView_.get())), true);
}

graphics::Rect SDZoomScrollView::zoomRectForScale(float scale, graphics::Point center) const {
  // At scale 2.5 in a 320 by 480 page, the rectangle is 128 by 192, centred on the tap.
  const double width = frame().width() / scale;
  const double height = frame().height() / scale;
  return {center.x - width / 2, center.y - height / 2, width, height};
}

void SDZoomScrollView::updateSize() {
  // A page that is zoomed in goes back to the frame it was made with.
  if (isAmplification_) return setFrame(viewFrame_);
  // A page already at least as tall as the band is left as it is.
  if (viewFrame_.height() >= kBandHeight) return;
  // A 150-point frame zoomed 2.5 times would be 375 high, which is under 441, so the page becomes
  // 375 high at y 33.
  const double h = std::min(viewFrame_.height() * maximumZoomScale(), kBandHeight);
  setFrame({viewFrame_.x(), (kBandHeight - h) / 2, screenWidth(), h});
}

std::shared_ptr<ui::View> SDZoomScrollView::viewForZoomingInScrollView(ui::ScrollView&) { return imageView_; }

void SDZoomScrollView::scrollViewDidZoom(ui::ScrollView&) { centreImage(); }

void SDZoomScrollView::centreImage() {
  const graphics::Size content = contentSize(), page = bounds().size;
  // Each axis centres on whichever is larger, the content or the page, so a smaller picture stays
  // in the middle and a larger one fills its content.
  imageView_->setCenter({std::max(content.width, page.width) / 2, std::max(content.height, page.height) / 2});
}

void SDZoomScrollView::scrollViewDidEndZooming(ui::ScrollView&, ui::View*, double scale) {
  // Read from where the zoom came to rest rather than flipped at every end,
  // so two pinches in a row still leave the next double tap zooming out.
  isAmplification_ = scale > minimumZoomScale();
}
