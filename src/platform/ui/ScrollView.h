#pragma once
#include <memory>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/View.h"

namespace ui {

class PanGestureRecognizer;
class PinchGestureRecognizer;

// A window onto content larger than itself: the content offset is the
// bounds' origin, so the subviews move as it changes. A drag (its own pan)
// scrolls, bouncing past the edges when allowed; letting go with speed
// decelerates on the run loop's clock; paging lands on whole pages; a
// pinch zooms the delegate's view. Scroll views clip to their bounds.
class ScrollView : public View {
 public:
  // Seconds of an animated offset change and of a page settling.
  static constexpr double kScrollAnimationSeconds = 0.3;
  // Speed (points a second) below which a released drag does not glide.
  static constexpr double kMinimumGlideSpeed = 50;

  explicit ScrollView(const graphics::Rect& frame = {});
  ~ScrollView() override;

  graphics::Size contentSize() const { return contentSize_; }
  // Content that ends above what shows pulls the offset back to its end,
  // unless a finger holds the content or it glides (as for an inset).
  void setContentSize(graphics::Size size);
  graphics::Point contentOffset() const { return bounds().origin; }
  void setContentOffset(graphics::Point offset);
  // Animated: steps on the run loop's clock with did scroll at every step
  // and did end scrolling animation at the end.
  void setContentOffset(graphics::Point offset, bool animated);
  graphics::EdgeInsets contentInset() const { return inset_; }
  // An offset the new inset leaves out of range is pulled back, unless a
  // finger holds the content (inside an animation block that move animates).
  void setContentInset(graphics::EdgeInsets inset);
  void setContentInset(graphics::EdgeInsets inset, bool animated);
  // The offsets the content rests between.
  graphics::Point minimumContentOffset() const;
  graphics::Point maximumContentOffset() const;
  // Where an offset shows the content: on whole pixels of the main screen,
  // as a display moves it, but exactly at an end of the content, where it
  // rests. The renderer draws there, and lists load what shows there.
  graphics::Point shownOffset(graphics::Point offset) const;
  graphics::Rect shownBounds() const { return {shownOffset(contentOffset()), bounds().size}; }

  bool isScrollEnabled() const { return scrollEnabled_; }
  // Switches only this view's own drag; other recognizers keep their touches.
  void setScrollEnabled(bool enabled);
  bool isPagingEnabled() const { return pagingEnabled_; }
  void setPagingEnabled(bool enabled) { pagingEnabled_ = enabled; }
  bool bounces() const { return bounces_; }
  void setBounces(bool bounces) { bounces_ = bounces; }
  bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
  void setAlwaysBounceVertical(bool bounce) { alwaysBounceVertical_ = bounce; }
  bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
  void setAlwaysBounceHorizontal(bool bounce) { alwaysBounceHorizontal_ = bounce; }
  bool showsVerticalScrollIndicator() const { return showsVertical_; }
  void setShowsVerticalScrollIndicator(bool shows);
  bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
  void setShowsHorizontalScrollIndicator(bool shows);
  bool scrollsToTop() const { return scrollsToTop_; }
  void setScrollsToTop(bool scrolls) { scrollsToTop_ = scrolls; }

  // Zoom: the delegate's view for zooming is scaled about the content's
  // origin and the content size follows it. Every zoom, a pinch or one of
  // the program's, ends with did end zooming: a pinch when the fingers
  // lift, an animated zoom when it has arrived, any other at once.
  double minimumZoomScale() const { return minimumZoom_; }
  void setMinimumZoomScale(double scale);
  double maximumZoomScale() const { return maximumZoom_; }
  void setMaximumZoomScale(double scale);
  double zoomScale() const { return zoom_; }
  // Kept within the minimum and maximum; did zoom when it changes.
  void setZoomScale(double scale);
  void setZoomScale(double scale, bool animated);
  // The scale that makes the rectangle (in the zoomed view's own points)
  // fill the bounds, kept within the limits, with the rectangle's centre
  // brought to the middle as far as the edges allow.
  void zoomToRect(const graphics::Rect& rect, bool animated);

  bool isTracking() const { return tracking_; }
  bool isDragging() const { return dragging_; }
  bool isDecelerating() const { return motion_ == Motion::Decelerating || motion_ == Motion::Settling; }
  bool isZooming() const { return zooming_; }

  void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
  PanGestureRecognizer& panGestureRecognizer() const { return *pan_; }
  PinchGestureRecognizer& pinchGestureRecognizer() const { return *pinch_; }

  // A tap on the status bar: the one visible scroll view of the shown
  // windows that scrolls to top goes there, animated. With none or more
  // than one nothing moves. Returns whether one scrolled.
  static bool handleStatusBarTap();

  // The indicator bars, for drawing and tests; hidden while at rest.
  const std::shared_ptr<View>& verticalIndicator() const { return vIndicator_; }
  const std::shared_ptr<View>& horizontalIndicator() const { return hIndicator_; }

  void layoutSubviews() override;
  bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;

 protected:
  // Every offset change: after the move, before did scroll.
  virtual void contentOffsetChanged() {}

 private:
  enum class Motion { None, Decelerating, Settling, Animating };

  // No finger holds the content and nothing moves it (a glide, a bounce,
  // an animated scroll): only then does an edge that changes move the
  // offset at once. A drag's release and a glide meet the new edge themselves.
  bool atRest() const { return !tracking_ && motion_ == Motion::None; }
  bool canScrollHorizontally() const;
  bool canScrollVertically() const;
  graphics::Point clamped(graphics::Point offset) const;
  void moveTo(graphics::Point offset);
  void handlePan();
  void handlePinch();
  // After a release: the page or edge to settle on, or a glide.
  void release(graphics::Point velocity);
  graphics::Point pageTarget(graphics::Point velocity) const;
  void startMotion(Motion motion);
  void stopMotion();
  void step();
  void finishMotion();
  void applyZoom(double scale, graphics::Point anchor);
  // A zoom of the program's, about the content's origin or centred on a
  // point of the zoomed view.
  void zoomTo(double scale, const graphics::Point* focus, bool animated);
  void endZooming();
  void updateIndicators();
  void flashIndicators(bool shown);

  graphics::Size contentSize_;
  graphics::EdgeInsets inset_;
  bool scrollEnabled_ = true;
  bool pagingEnabled_ = false;
  bool bounces_ = true;
  bool alwaysBounceVertical_ = false;
  bool alwaysBounceHorizontal_ = false;
  bool showsVertical_ = true;
  bool showsHorizontal_ = true;
  bool scrollsToTop_ = true;
  double minimumZoom_ = 1;
  double maximumZoom_ = 1;
  double zoom_ = 1;
  double pinchStartZoom_ = 1;
  bool tracking_ = false;
  bool dragging_ = false;
  bool zooming_ = false;
  graphics::Point dragStart_;

  Motion motion_ = Motion::None;
  foundation::TimerId timer_ = 0;
  double lastStep_ = 0;
  graphics::Point velocity_;
  graphics::Point from_;
  graphics::Point to_;
  bool toEdge_ = false;  // settling back to whatever edge the inset makes
  double startTime_ = 0;

  std::weak_ptr<ScrollViewDelegate> delegate_;
  std::shared_ptr<PanGestureRecognizer> pan_;
  std::shared_ptr<PinchGestureRecognizer> pinch_;
  std::shared_ptr<View> vIndicator_;
  std::shared_ptr<View> hIndicator_;
};

}  // namespace ui
