/*
 * Blends and adds animation values for each kind the variant holds. interpolate dispatches on the
 * held type: numbers, points, sizes, rects and colors are blended field by field. Two affine
 * transforms are split into scale, skew, angle and translation, each part is blended along the
 * shorter turn, and the result is recomposed. Any other pair of transforms is blended over its 16
 * entries.
 */
#include "platform/ui/AnimationValue.h"

#include <cmath>
#include <numbers>

namespace ui {
namespace {

using graphics::AffineTransform;
using graphics::Color;
using graphics::Point;
using graphics::Rect;
using graphics::Size;

double lerp(double a, double b, double p) { return a + (b - a) * p; }

// An affine transform as scale, skew, rotation and translation.
struct Decomposed {
  double sx, sy, skew, angle, tx, ty;
};

Decomposed decompose(const AffineTransform& t) {
  Decomposed d{};
  d.tx = t.tx, d.ty = t.ty;
  d.sx = std::hypot(t.a, t.b);
  // With a zero first column no angle exists; the second column's length becomes sy, and skew and
  // angle stay 0.
  if (d.sx == 0) return {0, std::hypot(t.c, t.d), 0, 0, t.tx, t.ty};
  const double ax = t.a / d.sx, ay = t.b / d.sx;
  d.angle = std::atan2(ay, ax);
  // Remove the rotation: what is left is [[sx, 0], [skew·sy, sy]] in row form.
  const double c = t.c * ax + t.d * ay, dd = -t.c * ay + t.d * ax;
  d.sy = dd;
  // A zero sy would divide by zero, so the skew is taken as 0.
  d.skew = dd != 0 ? c / dd : 0;
  return d;
}

AffineTransform compose(const Decomposed& d) {
  const AffineTransform scaleSkew{d.sx, 0, d.skew * d.sy, d.sy, 0, 0};
  return scaleSkew.concat(AffineTransform::makeRotation(d.angle))
      .concat(AffineTransform::makeTranslation(d.tx, d.ty));
}

Transform3D interpolateTransform(const Transform3D& a, const Transform3D& b, double p) {
  if (a.isAffine() && b.isAffine()) {
    Decomposed x = decompose(a.affine()), y = decompose(b.affine());
    // Turn the short way round, as the phone does between two matrices.
    double delta = y.angle - x.angle;
    // Example: from 170° to -170° gives a delta of -340°, which becomes +20°, so the turn goes
    // through 180°.
    if (delta > std::numbers::pi) delta -= 2 * std::numbers::pi;
    if (delta < -std::numbers::pi) delta += 2 * std::numbers::pi;
    return Transform3D::makeAffine(compose({lerp(x.sx, y.sx, p), lerp(x.sy, y.sy, p), lerp(x.skew, y.skew, p),
                                            x.angle + delta * p, lerp(x.tx, y.tx, p), lerp(x.ty, y.ty, p)}));
  }
  // Walks the 16 entries as consecutive doubles starting at m11.
  const double* pa = &a.m11;
  const double* pb = &b.m11;
  Transform3D r;
  double* pr = &r.m11;
  for (int i = 0; i < 16; ++i) pr[i] = lerp(pa[i], pb[i], p);
  return r;
}

}  // namespace

AnimationValue interpolate(const AnimationValue& from, const AnimationValue& to, double p) {
  // Values of different kinds jump straight to `to`.
  if (from.index() != to.index()) return to;
  return std::visit(
      [&](const auto& a) -> AnimationValue {
        using T = std::decay_t<decltype(a)>;
        // Same index, so this get cannot throw.
        const T& b = std::get<T>(to);
        if constexpr (std::is_same_v<T, double>) {
          return lerp(a, b, p);
        } else if constexpr (std::is_same_v<T, Point>) {
          return Point{lerp(a.x, b.x, p), lerp(a.y, b.y, p)};
        } else if constexpr (std::is_same_v<T, Size>) {
          return Size{lerp(a.width, b.width, p), lerp(a.height, b.height, p)};
        } else if constexpr (std::is_same_v<T, Rect>) {
          return Rect{lerp(a.x(), b.x(), p), lerp(a.y(), b.y(), p), lerp(a.width(), b.width(), p),
                      lerp(a.height(), b.height(), p)};
        } else if constexpr (std::is_same_v<T, Color>) {
          return Color{lerp(a.red, b.red, p), lerp(a.green, b.green, p), lerp(a.blue, b.blue, p),
                       lerp(a.alpha, b.alpha, p)};
        } else {
          return interpolateTransform(a, b, p);
        }
      },
      from);
}

AnimationValue add(const AnimationValue& a, const AnimationValue& b) {
  if (a.index() != b.index()) return b;
  if (auto* x = std::get_if<double>(&a)) return *x + std::get<double>(b);
  if (auto* x = std::get_if<Point>(&a)) return *x + std::get<Point>(b);
  if (auto* x = std::get_if<Size>(&a)) {
    const Size& y = std::get<Size>(b);
    return Size{x->width + y.width, x->height + y.height};
  }
  // Rects, colors and transforms are not summed.
  return b;
}

}  // namespace ui
