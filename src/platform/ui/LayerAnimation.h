#pragma once
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/AnimationValue.h"

namespace ui {

namespace detail {
class BlockAnimationGroup;
}

// The pace of an animation, as the phone's named timing curves.
enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

// The fraction of the way done at the fraction u (0…1) of the time.
double curveProgress(AnimationCurve curve, double u);

inline constexpr double kRepeatForever = std::numeric_limits<double>::infinity();

// One animation of one layer property, the record that both block
// animations and keyed layer animations leave on a layer. It never changes
// the model; the renderer asks it for the value at the run loop's time.
struct LayerAnimation {
  std::string keyPath;  // "opacity", "position", "bounds", "transform", "transform.rotation.z", ...
  // A missing end is the layer's model value of the key path.
  std::optional<AnimationValue> fromValue;
  std::optional<AnimationValue> toValue;
  double duration = 0.25;  // seconds of one pass
  double delay = 0;        // seconds from being added to the start
  double repeatCount = 0;  // passes; 0 is one; kRepeatForever
  bool autoreverses = false;
  bool cumulative = false;  // each pass goes on from where the last one ended
  bool removedOnCompletion = true;
  bool fillsForwards = false;   // holds the end value once over (while kept)
  bool fillsBackwards = false;  // shows the from value during the delay
  AnimationCurve curve = AnimationCurve::Linear;
  bool allowsUserInteraction = true;  // false: the view takes no touches until it ends

  // When it was added plus its delay; set by Layer::addAnimation.
  foundation::TimePoint beginTime() const { return begin_; }
  // Seconds from the start to the end; infinite when it repeats for ever.
  double activeDuration() const;
  bool isFinished(foundation::TimePoint now) const;
  // From its adding until its end.
  bool isPending(foundation::TimePoint now) const;
  // The value it gives the property at `now`, or none when it does not act
  // on the layer then (before the start or after the end without a fill).
  std::optional<AnimationValue> valueAt(foundation::TimePoint now, const AnimationValue& model) const;

 private:
  friend class Layer;
  friend class detail::BlockAnimationGroup;
  foundation::TimePoint added_{};
  foundation::TimePoint begin_{};
  // The block that made it, told when it is taken off early.
  std::shared_ptr<detail::BlockAnimationGroup> group_;
};

}  // namespace ui
