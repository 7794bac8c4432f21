#pragma once
#include <memory>

namespace ui {

class ScrollView;
class View;

// What a scroll view tells its owner, in the order a finger makes it:
// will begin dragging, did scroll (at every step), did end dragging (and
// whether it goes on moving), then will begin / did end decelerating.
// Every operation is optional.
class ScrollViewDelegate {
 public:
  virtual ~ScrollViewDelegate() = default;
  virtual void scrollViewDidScroll(ScrollView&) {}
  virtual void scrollViewWillBeginDragging(ScrollView&) {}
  virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
  virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
  virtual void scrollViewDidEndDecelerating(ScrollView&) {}
  // An animated setContentOffset has arrived.
  virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
  // The view that zooming scales; none means no zooming.
  virtual std::shared_ptr<View> viewForZoomingInScrollView(ScrollView&) { return nullptr; }
  virtual void scrollViewDidZoom(ScrollView&) {}
  // A zoom has ended (see ScrollView), at that scale.
  virtual void scrollViewDidEndZooming(ScrollView&, View* /*view*/, double /*scale*/) {}
};

}  // namespace ui
