#pragma once
#include "platform/kits/AnnotationView.h"

namespace kits {

// An annotation view that can drop onto the map from above when the map
// puts it there.
class PinAnnotationView : public AnnotationView {
 public:
  static constexpr double kDropSeconds = 0.3;

  using AnnotationView::AnnotationView;

  bool animatesDrop() const { return animatesDrop_; }
  void setAnimatesDrop(bool animates) { animatesDrop_ = animates; }

 private:
  bool animatesDrop_ = false;
};

}  // namespace kits
