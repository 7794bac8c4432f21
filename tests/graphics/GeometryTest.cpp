/*
 * Exercises Rect and AffineTransform: edge accessors, containment with an exclusive max edge,
 * intersection, union, insets and outward rounding. It then checks composition order and inversion
 * of transforms, and the bounding box of a transformed rect. Floating results are compared within
 * 1e-9 by the expectNear helpers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/graphics/Geometry.h"

using namespace graphics;

namespace {

void expectNear(Point a, Point b) {
  EXPECT_NEAR(a.x, b.x, 1e-9);
  EXPECT_NEAR(a.y, b.y, 1e-9);
}

void expectNear(const Rect& a, const Rect& b) {
  expectNear(a.origin, b.origin);
  EXPECT_NEAR(a.width(), b.width(), 1e-9);
  EXPECT_NEAR(a.height(), b.height(), 1e-9);
}

}  // namespace

TEST(Geometry, RectHelpers) {
  const Rect r{10, 20, 30, 40};
  EXPECT_EQ(r.minX(), 10);
  EXPECT_EQ(r.midX(), 25);
  EXPECT_EQ(r.maxX(), 40);
  EXPECT_EQ(r.minY(), 20);
  EXPECT_EQ(r.midY(), 40);
  EXPECT_EQ(r.maxY(), 60);
  // A negative width is folded into the origin: x 10 with width -30 spans -20..10, so the
  // standardized rect starts at -20 with width 30.
  EXPECT_EQ(Rect(10, 20, -30, 40).standardized(), Rect(-20, 20, 30, 40));

  EXPECT_TRUE(r.contains(Point{10, 20}));
  EXPECT_FALSE(r.contains(Point{40, 30}));  // the max edge is outside
  EXPECT_TRUE(r.contains(Rect{15, 25, 5, 5}));
  EXPECT_FALSE(r.contains(Rect{15, 25, 50, 5}));

  EXPECT_EQ(r.intersection({30, 50, 100, 100}), Rect(30, 50, 10, 10));
  EXPECT_TRUE(r.intersects({30, 50, 100, 100}));
  EXPECT_FALSE(r.intersects({40, 20, 10, 10}));  // touching edges only
  EXPECT_TRUE(r.intersection({100, 100, 1, 1}).isEmpty());

  EXPECT_EQ(r.unionWith({0, 0, 5, 5}), Rect(0, 0, 40, 60));
  // An empty rect adds nothing to a union; had its 0,0 origin counted, the result would grow as in
  // the line above.
  EXPECT_EQ(Rect{}.unionWith(r), r);

  EXPECT_EQ(r.insetBy(5, 10), Rect(15, 30, 20, 20));
  // The insets apply as top, left, bottom, right: x grows by 2 and width shrinks by 2+4, y grows
  // by 1 and height shrinks by 1+3.
  EXPECT_EQ(r.inset({1, 2, 3, 4}), Rect(12, 21, 24, 36));
  EXPECT_EQ(r.offsetBy(-10, 5), Rect(0, 25, 30, 40));
  // Rounds outward: the origin floors to 0,1 and the far corner 10.5,11.2 ceils to 11,12, giving
  // 11 by 11.
  EXPECT_EQ(Rect(0.5, 1.2, 10, 10).integral(), Rect(0, 1, 11, 11));
}

TEST(Geometry, TransformAlgebra) {
  const double quarter = std::numbers::pi / 2;
  struct Case {
    const char* name;
    AffineTransform t;
    Point in;
    Point out;
  } cases[] = {
      {"identity", AffineTransform::identity(), {3, 4}, {3, 4}},
      {"translate", AffineTransform::makeTranslation(10, -5), {3, 4}, {13, -1}},
      {"scale", AffineTransform::makeScale(2, 3), {3, 4}, {6, 12}},
      {"rotate quarter", AffineTransform::makeRotation(quarter), {1, 0}, {0, 1}},
      // translated/scaled act before the transform they are called on
      {"scale then translate", AffineTransform::makeTranslation(10, 0).scaled(2, 2), {1, 1}, {12, 2}},
      {"translate then scale", AffineTransform::makeScale(2, 2).translated(10, 0), {1, 1}, {22, 2}},
      {"concat order", AffineTransform::makeScale(2, 2).concat(AffineTransform::makeTranslation(10, 0)),
       {1, 1}, {12, 2}},
      {"rotate about translate", AffineTransform::makeTranslation(5, 5).rotated(quarter), {1, 0}, {5, 6}},
  };
  // Besides the mapping, each case checks that the inverse maps the output back and that t
  // concatenated with its inverse fixes an arbitrary point.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectNear(c.t.apply(c.in), c.out);
    ASSERT_TRUE(c.t.isInvertible());
    expectNear(c.t.inverted().apply(c.out), c.in);
    expectNear(c.t.concat(c.t.inverted()).apply({7, -2}), {7, -2});
  }

  const AffineTransform singular = AffineTransform::makeScale(0, 1);
  EXPECT_FALSE(singular.isInvertible());
  EXPECT_EQ(singular.inverted(), singular);
  EXPECT_TRUE(AffineTransform{}.isIdentity());
}

// Corner 0,10 rotates to -10,0 and 20,0 to 0,20, giving that box. In the second, the translation
// acts first: x 1..5 doubles to 2..10, y 1..5 halves to 0.5..2.5.
TEST(Geometry, TransformedRectIsBoundingBox) {
  expectNear(AffineTransform::makeRotation(std::numbers::pi / 2).apply(Rect{0, 0, 20, 10}),
             Rect{-10, 0, 10, 20});
  expectNear(AffineTransform::makeScale(2, 0.5).translated(1, 1).apply(Rect{0, 0, 4, 4}),
             Rect{2, 0.5, 8, 2});
}
