/*
 * Computes the value a layer animation gives its property at a moment in time. valueAt measures
 * the time since begin_ and splits it into a pass index and a fraction of that pass. It folds back
 * the return half of an autoreversing pass, shapes the fraction with curveProgress, and
 * interpolates between the two ends; a missing end takes the model value. activeDuration,
 * isFinished and valueAt share the same pass arithmetic, so they agree on when the animation ends.
 */
#include "platform/ui/LayerAnimation.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace ui {
namespace {

double seconds(foundation::Duration d) { return std::chrono::duration<double>(d).count(); }

// One coordinate of the cubic Bézier from (0,0) to (1,1) through p1 and p2.
double bezier(double t, double p1, double p2) {
  const double s = 1 - t;
  return 3 * s * s * t * p1 + 3 * s * t * t * p2 + t * t * t;
}

// Sixty halvings of 0…1 pin down the t where x(t) meets u, and y is then read at that t.
double solveBezier(double u, double x1, double y1, double x2, double y2) {
  // x(t) rises monotonically on 0…1 for these curves, so bisection finds t.
  double lo = 0, hi = 1, t = u;
  for (int i = 0; i < 60; ++i) {
    t = (lo + hi) / 2;
    if (bezier(t, x1, x2) < u) lo = t;
    else hi = t;
  }
  return bezier(t, y1, y2);
}

}  // namespace

double curveProgress(AnimationCurve curve, double u) {
  // A fraction outside 0…1 is clamped, so a caller overshooting slightly still gets the curve's
  // exact end.
  u = std::clamp(u, 0.0, 1.0);
  switch (curve) {
    case AnimationCurve::Linear: return u;
    case AnimationCurve::EaseIn: return solveBezier(u, 0.42, 0, 1, 1);
    case AnimationCurve::EaseOut: return solveBezier(u, 0, 0, 0.58, 1);
    case AnimationCurve::EaseInOut: return solveBezier(u, 0.42, 0, 0.58, 1);
  }
  return u;
}

double LayerAnimation::activeDuration() const {
  // A negative duration counts as zero, and an autoreversing pass lasts twice as long. Example:
  // duration 0.5, autoreverses, repeatCount 3 gives 1.0 × 3 = 3 seconds; kRepeatForever makes it
  // infinite.
  const double pass = std::max(duration, 0.0) * (autoreverses ? 2 : 1);
  const double passes = repeatCount > 0 ? repeatCount : 1;
  return pass * passes;
}

bool LayerAnimation::isFinished(foundation::TimePoint now) const {
  // During the delay the difference is negative, so the animation is not finished.
  return seconds(now - begin_) >= activeDuration();
}

bool LayerAnimation::isPending(foundation::TimePoint now) const { return now >= added_ && !isFinished(now); }

std::optional<AnimationValue> LayerAnimation::valueAt(foundation::TimePoint now, const AnimationValue& model) const {
  const AnimationValue from = fromValue.value_or(model);
  const AnimationValue to = toValue.value_or(model);
  double t = seconds(now - begin_);
  if (t < 0) return fillsBackwards ? std::optional(from) : std::nullopt;
  const double active = activeDuration();
  if (t >= active) {
    if (!fillsForwards) return std::nullopt;
    t = active;
  }
  // Reached only with a forward fill, since a non-positive duration makes the active time zero; it
  // holds the to value.
  if (duration <= 0) return to;
  const double pass = duration * (autoreverses ? 2 : 1);
  const double passes = repeatCount > 0 ? repeatCount : 1;
  // The cap keeps the final instant in the last pass. Example: duration 1, repeatCount 2, t = 2
  // gives k = min(2, 1) = 1 and u = 1, the end rather than a new start.
  const double k = std::min(std::floor(t / pass), std::ceil(passes) - 1);
  double u = (t - k * pass) / duration;
  if (u > 1) u = 2 - u;  // the way back of an autoreversing pass
  double p = curveProgress(curve, u);
  // Pass k then runs from progress k to k+1.
  if (cumulative) p += k;
  return interpolate(from, to, p);
}

}  // namespace ui
