#pragma once
#include <memory>

#include "platform/graphics/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ScrollViewDelegate.h"

namespace ui {
class GestureRecognizer;
class ImageView;
}  // namespace ui

// One page of the preview: a picture fitted inside the page with its shape
// kept, centred, which a pinch or a double tap zooms up to 2.5 times. The
// page is its own scroll delegate, so it is made shared from the start.
class SDZoomScrollView : public ui::ScrollView, public ui::ScrollViewDelegate {
  struct Passkey {};

 public:
  static constexpr double kMaximumZoomScale = 2.5;

  static std::shared_ptr<SDZoomScrollView> initWithFrame(const graphics::Rect& frame, const graphics::Image& image);
  SDZoomScrollView(Passkey, const graphics::Rect& frame);

  // Places the picture in the page, fitted and centred.
  void initImageView(const graphics::Image& image);
  // Shows another picture in place of the one shown, the zoom back at rest:
  // fitted and centred as initImageView places it, or, for a mark of the
  // app's own (a picture on its way, one that cannot be read), at the
  // mark's own size in the middle of the page.
  void setPicture(const graphics::Image& image, bool mark = false);
  // The most pixels a picture can show in the page: the page's own at the
  // screen's scale, zoomed in as far as it goes.
  graphics::Size largestPicturePixels() const;
  // Zooms in about the tapped point, or out when zoomed in.
  void doubleTap(ui::GestureRecognizer& recognizer);
  // The rectangle of the picture that fills the page at that scale.
  graphics::Rect zoomRectForScale(float scale, graphics::Point center) const;
  // Sizes the page around a band of 441 points for an owner that shows it
  // in such a band; the preview itself keeps its pages full size.
  void updateSize();

  std::shared_ptr<ui::View> viewForZoomingInScrollView(ui::ScrollView&) override;
  void scrollViewDidZoom(ui::ScrollView&) override;
  void scrollViewDidEndZooming(ui::ScrollView&, ui::View* view, double scale) override;

  const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
  // The frame the page was made with.
  const graphics::Rect& viewFrame() const { return viewFrame_; }
  bool isAmplification() const { return isAmplification_; }

 private:
  // Keeps the picture in the middle of the page while it is smaller than
  // the page, at every scale.
  void centreImage();
  void place(const graphics::Image& image, bool mark);

  std::shared_ptr<ui::ImageView> imageView_;
  graphics::Rect viewFrame_;
  bool isAmplification_ = false;
};
