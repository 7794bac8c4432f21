#pragma once
#include "platform/graphics/Geometry.h"

namespace ui {

// A layer's 4×4 transform in the phone's row-vector form: a point (x, y, z, 1)
// times the matrix. m34 = −1/d gives perspective. Drawing and hit testing are
// flat, so a transform is used through flattened(): its exact affine part
// when it has no perspective, else its linear form around the anchor point.
struct Transform3D {
  double m11 = 1, m12 = 0, m13 = 0, m14 = 0;
  double m21 = 0, m22 = 1, m23 = 0, m24 = 0;
  double m31 = 0, m32 = 0, m33 = 1, m34 = 0;
  double m41 = 0, m42 = 0, m43 = 0, m44 = 1;

  friend bool operator==(const Transform3D&, const Transform3D&) = default;

  static Transform3D identity() { return {}; }
  static Transform3D makeTranslation(double tx, double ty, double tz);
  static Transform3D makeScale(double sx, double sy, double sz);
  // Radians about the axis (x, y, z); about z it turns as AffineTransform's does.
  static Transform3D makeRotation(double angle, double x, double y, double z);
  static Transform3D makeAffine(const graphics::AffineTransform& t);

  bool isIdentity() const { return *this == Transform3D{}; }
  // Only the entries an affine transform has are set.
  bool isAffine() const;
  // The affine entries (a, b, c, d, tx, ty) as they stand.
  graphics::AffineTransform affine() const;
  graphics::AffineTransform flattened() const;

  // This transform followed by `then`.
  Transform3D concat(const Transform3D& then) const;
  // These act before this transform, as the phone's do.
  Transform3D translated(double tx, double ty, double tz) const;
  Transform3D scaled(double sx, double sy, double sz) const;
  Transform3D rotated(double angle, double x, double y, double z) const;
};

}  // namespace ui
