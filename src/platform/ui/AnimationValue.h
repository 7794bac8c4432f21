#pragma once
#include <variant>

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/Transform3D.h"

namespace ui {

// What an animatable layer property holds: opacity and the transform's
// parts are numbers, position a point, bounds a rect.
using AnimationValue =
    std::variant<double, graphics::Point, graphics::Size, graphics::Rect, graphics::Color, Transform3D>;

// The value a fraction p of the way from `from` to `to`; p beyond 1 goes on
// past `to` (a cumulative animation's later repeats). Values of different kinds give `to`.
// Transforms without perspective move through their scale, rotation and
// translation, as the phone's do; others entry by entry.
AnimationValue interpolate(const AnimationValue& from, const AnimationValue& to, double p);

// a + b for numbers, points and sizes (a "by" value); b otherwise.
AnimationValue add(const AnimationValue& a, const AnimationValue& b);

}  // namespace ui
