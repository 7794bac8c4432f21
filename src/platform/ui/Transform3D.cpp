/*
 * Builds and combines 4×4 transforms in the row-vector convention: a point multiplies on the left
 * and translation lives in m41–m43. The makers start from a default transform and set only their
 * entries. concat multiplies this by b, and the translated, scaled and rotated helpers put the new
 * transform before this. The 2D forms are an exact read when isAffine holds and a linearisation
 * (flattened) otherwise.
 */
#include "platform/ui/Transform3D.h"

#include <cmath>

namespace ui {

Transform3D Transform3D::makeTranslation(double tx, double ty, double tz) {
  Transform3D t;
  t.m41 = tx, t.m42 = ty, t.m43 = tz;
  return t;
}

Transform3D Transform3D::makeScale(double sx, double sy, double sz) {
  Transform3D t;
  t.m11 = sx, t.m22 = sy, t.m33 = sz;
  return t;
}

Transform3D Transform3D::makeRotation(double angle, double x, double y, double z) {
  const double len = std::sqrt(x * x + y * y + z * z);
  // A zero-length axis has no direction, so the result is the default transform.
  if (len == 0) return {};
  // The axis is normalised so the rotation formula holds for any length, for example (0, 0, 5)
  // gives (0, 0, 1).
  x /= len, y /= len, z /= len;
  const double c = std::cos(angle), s = std::sin(angle), k = 1 - c;
  // The column-vector rotation about the axis, transposed for row vectors.
  Transform3D t;
  t.m11 = c + x * x * k, t.m21 = x * y * k - z * s, t.m31 = x * z * k + y * s;
  t.m12 = y * x * k + z * s, t.m22 = c + y * y * k, t.m32 = y * z * k - x * s;
  t.m13 = z * x * k - y * s, t.m23 = z * y * k + x * s, t.m33 = c + z * z * k;
  return t;
}

Transform3D Transform3D::makeAffine(const graphics::AffineTransform& a) {
  Transform3D t;
  t.m11 = a.a, t.m12 = a.b, t.m21 = a.c, t.m22 = a.d, t.m41 = a.tx, t.m42 = a.ty;
  return t;
}

bool Transform3D::isAffine() const {
  // True only when every entry outside the 2D affine slots (m11, m12, m21, m22, m41, m42) matches
  // the identity.
  return m13 == 0 && m14 == 0 && m23 == 0 && m24 == 0 && m31 == 0 && m32 == 0 && m33 == 1 &&
         m34 == 0 && m43 == 0 && m44 == 1;
}

// Copies the six 2D slots and drops the rest, so it matches the transform only when isAffine
// holds.
graphics::AffineTransform Transform3D::affine() const { return {m11, m12, m21, m22, m41, m42}; }

graphics::AffineTransform Transform3D::flattened() const {
  // A flat layer has z = 0, so the third row never enters; w is the
  // projective divisor, linearised at the origin where the layer is anchored.
  const double w = m44 != 0 ? m44 : 1;
  const double w2 = w * w;
  // Each linear term is the derivative of x·m11 + m41 over the divisor at the origin. With m44 =
  // 1, m14 = 0.01 and m41 = 10, a = 1 − 0.1 = 0.9.
  return {(m11 * w - m41 * m14) / w2, (m12 * w - m42 * m14) / w2,
          (m21 * w - m41 * m24) / w2, (m22 * w - m42 * m24) / w2,
          m41 / w,                    m42 / w};
}

Transform3D Transform3D::concat(const Transform3D& b) const {
  const double A[4][4] = {{m11, m12, m13, m14}, {m21, m22, m23, m24}, {m31, m32, m33, m34}, {m41, m42, m43, m44}};
  const double B[4][4] = {{b.m11, b.m12, b.m13, b.m14},
                          {b.m21, b.m22, b.m23, b.m24},
                          {b.m31, b.m32, b.m33, b.m34},
                          {b.m41, b.m42, b.m43, b.m44}};
  double C[4][4] = {};
  // C = this × b. For row vectors, this applies first and b second.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 4; ++k) C[i][j] += A[i][k] * B[k][j];
  return {C[0][0], C[0][1], C[0][2], C[0][3], C[1][0], C[1][1], C[1][2], C[1][3],
          C[2][0], C[2][1], C[2][2], C[2][3], C[3][0], C[3][1], C[3][2], C[3][3]};
}

Transform3D Transform3D::translated(double tx, double ty, double tz) const {
  // The new transform applies before this one. With this a translation by 10 in x, translated(5,
  // 0, 0) sends the origin to 15, and scaled(2, 2, 1) sends (1, 0) to (12, 0).
  return makeTranslation(tx, ty, tz).concat(*this);
}

Transform3D Transform3D::scaled(double sx, double sy, double sz) const {
  return makeScale(sx, sy, sz).concat(*this);
}

Transform3D Transform3D::rotated(double angle, double x, double y, double z) const {
  return makeRotation(angle, x, y, z).concat(*this);
}

}  // namespace ui
