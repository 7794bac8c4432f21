/*
 * Tests graphics::Canvas, which draws into an image whose pixel size is its point size times the
 * scale. It covers fills of rectangles, rounded rectangles and borders, transparency layers, clips
 * and transforms undone by restore, image placement by content mode, and how image() and
 * takeImage() hand out the result. pixelAt reads device pixels, while pixelAtPoint is called with
 * coordinates in points.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "Pixels.h"
#include "platform/graphics/Canvas.h"

using namespace graphics;

namespace {

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

}  // namespace

TEST(Canvas, FillsRectAtScale) {
  // At scale 2 the 10×10 points become 20×20 pixels, and the rect from point 2 to point 6 covers
  // pixels 4 through 11.
  Canvas canvas({10, 10}, 2);
  canvas.fillRect({2, 2, 4, 4}, kRed);
  const Image image = canvas.takeImage();
  ASSERT_EQ(image.pixelWidth(), 20);
  EXPECT_EQ(image.size(), (Size{10, 10}));
  EXPECT_TRUE(colorNear(image.pixelAt(4, 4), kRed));    // first pixel inside
  EXPECT_TRUE(colorNear(image.pixelAt(11, 11), kRed));  // last pixel inside
  EXPECT_TRUE(colorNear(image.pixelAt(3, 4), Color::clear()));
  EXPECT_TRUE(colorNear(image.pixelAt(12, 12), Color::clear()));
}

TEST(Canvas, RoundedRectLeavesCornersClear) {
  Canvas canvas({100, 100}, 1);
  // With radius 20 the corner arc is centred at (20, 20). Pixel (1, 1) lies about 27 away, outside
  // it, and (10, 10) lies about 14 away, inside it.
  canvas.fillRoundedRect({0, 0, 100, 100}, 20, kBlue);
  const Image image = canvas.takeImage();
  EXPECT_TRUE(colorNear(image.pixelAt(1, 1), Color::clear()));
  EXPECT_TRUE(colorNear(image.pixelAt(98, 98), Color::clear()));
  EXPECT_TRUE(colorNear(image.pixelAt(50, 0), kBlue));
  EXPECT_TRUE(colorNear(image.pixelAt(0, 50), kBlue));
  EXPECT_TRUE(colorNear(image.pixelAt(10, 10), kBlue));
}

TEST(Canvas, BorderFollowsCornerRadiusInside) {
  Canvas canvas({40, 40}, 1);
  // The border is drawn inside the rect: width 2 fills rows 0 and 1 and leaves row 2 clear. Pixel
  // (0, 0) lies outside the radius-8 corner.
  canvas.strokeBorder({0, 0, 40, 40}, 2, 8, kRed);
  const Image image = canvas.takeImage();
  EXPECT_TRUE(colorNear(image.pixelAt(20, 0), kRed));
  EXPECT_TRUE(colorNear(image.pixelAt(20, 1), kRed));
  EXPECT_TRUE(colorNear(image.pixelAt(20, 2), Color::clear()));
  EXPECT_TRUE(colorNear(image.pixelAt(39, 20), kRed));
  EXPECT_TRUE(colorNear(image.pixelAt(0, 0), Color::clear()));
  EXPECT_TRUE(colorNear(image.pixelAt(20, 20), Color::clear()));
}

TEST(Canvas, TransparencyLayerCompositesOnce) {
  Canvas canvas({30, 10}, 1);
  // Both fills go into the layer at full alpha, blue over red where they overlap, and the layer is
  // composited once at 0.5. So x 10 to 20 shows half-alpha blue with no red under it.
  canvas.beginTransparencyLayer();
  canvas.fillRect({0, 0, 20, 10}, kRed);
  canvas.fillRect({10, 0, 20, 10}, kBlue);
  canvas.endTransparencyLayer(0.5);
  // Half red over the layer's half red at (0, 0) gives alpha 0.5 + 0.5 × 0.5 = 0.75.
  canvas.fillRect({0, 0, 1, 1}, kRed.withAlpha(0.5));  // plain alpha still works after
  const Image image = canvas.takeImage();
  EXPECT_TRUE(colorNear(image.pixelAt(5, 5), kRed.withAlpha(0.5)));
  EXPECT_TRUE(colorNear(image.pixelAt(15, 5), kBlue.withAlpha(0.5)));  // no red beneath
  EXPECT_TRUE(colorNear(image.pixelAt(25, 5), kBlue.withAlpha(0.5)));
  EXPECT_TRUE(colorNear(image.pixelAt(0, 0), kRed.withAlpha(0.75), 0.01));
}

TEST(Canvas, ClipsToRectAndRoundedRect) {
  Canvas canvas({100, 50}, 2);
  canvas.save();
  // The clip is in points: (15, 15) is inside it, while (5, 5) and (35, 15) are outside even
  // though the fill covers them.
  canvas.clipToRect({10, 10, 20, 20});
  canvas.fillRect({0, 0, 50, 50}, kRed);
  canvas.restore();
  canvas.save();
  // Radius 25 on a 50×50 rect makes a circle centred at (75, 25). Point (52, 2) is about 32.5 from
  // the centre, so it stays clear.
  canvas.clipToRoundedRect({50, 0, 50, 50}, 25);
  canvas.fillRect({50, 0, 50, 50}, kBlue);
  canvas.restore();
  canvas.fillRect({0, 45, 5, 5}, kBlue);  // the clip ended with restore
  const Image image = canvas.takeImage();
  EXPECT_TRUE(colorNear(pixelAtPoint(image, 15, 15), kRed));
  EXPECT_TRUE(colorNear(pixelAtPoint(image, 5, 5), Color::clear()));
  EXPECT_TRUE(colorNear(pixelAtPoint(image, 35, 15), Color::clear()));
  EXPECT_TRUE(colorNear(pixelAtPoint(image, 75, 25), kBlue));
  EXPECT_TRUE(colorNear(pixelAtPoint(image, 52, 2), Color::clear()));  // outside the circle
  EXPECT_TRUE(colorNear(pixelAtPoint(image, 2, 47), kBlue));
}

TEST(Canvas, TransformsMoveDrawing) {
  Canvas canvas({40, 40}, 2);
  canvas.save();
  canvas.translate(20, 20);
  // The rotation turns +x into +y inside the translation, so (10, 0) maps to (20, 30).
  canvas.rotate(std::numbers::pi / 2);
  EXPECT_NEAR(canvas.transform().apply(Point{10, 0}).y, 30, 1e-9);
  canvas.fillRect({0, 0, 10, 2}, kRed);  // turned to point down from the centre
  canvas.restore();
  canvas.save();
  // The combined transform maps p to 2·(p + 1), which puts (0, 0) at (2, 2) and (2, 2) at (6, 6).
  canvas.concat(AffineTransform::makeScale(2, 2).translated(1, 1));
  canvas.fillRect({0, 0, 2, 2}, kBlue);  // lands on (2, 2)-(6, 6)
  canvas.restore();
  // Each restore undoes its transforms, so the canvas ends at the identity.
  EXPECT_TRUE(canvas.transform().isIdentity());
  const Image image = canvas.takeImage();
  EXPECT_TRUE(colorNear(pixelAtPoint(image, 19.5, 28), kRed));
  EXPECT_TRUE(colorNear(pixelAtPoint(image, 28, 21), Color::clear()));
  EXPECT_TRUE(colorNear(pixelAtPoint(image, 2.5, 2.5), kBlue));
  EXPECT_TRUE(colorNear(pixelAtPoint(image, 5.5, 5.5), kBlue));
  EXPECT_TRUE(colorNear(pixelAtPoint(image, 6.5, 6.5), Color::clear()));
}

TEST(Canvas, ContentRectPerMode) {
  // A 20×10 picture in 40×40 bounds at (10, 10). Fit scales by 2 to 40×20 and centres it at y 20.
  // Fill scales by 4 to 80×40 and centres it at x 10 + (40 − 80) / 2 = −10. Center keeps 20×10 at
  // (10 + 10, 10 + 15).
  const Rect bounds{10, 10, 40, 40};
  const Size wide{20, 10};
  struct Case {
    ContentMode mode;
    Rect expected;
  } cases[] = {
      {ContentMode::ScaleToFill, bounds},
      {ContentMode::ScaleAspectFit, {10, 20, 40, 20}},
      {ContentMode::ScaleAspectFill, {-10, 10, 80, 40}},
      {ContentMode::Center, {20, 25, 20, 10}},
      {ContentMode::Top, {20, 10, 20, 10}},
      {ContentMode::Bottom, {20, 40, 20, 10}},
      {ContentMode::Left, {10, 25, 20, 10}},
      {ContentMode::Right, {30, 25, 20, 10}},
      {ContentMode::TopLeft, {10, 10, 20, 10}},
      {ContentMode::BottomRight, {30, 40, 20, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    EXPECT_EQ(contentRect(wide, bounds, c.mode), c.expected);
  }
  // An empty content size yields the bounds themselves.
  EXPECT_EQ(contentRect({}, bounds, ContentMode::Center), bounds);
}

TEST(Canvas, DrawsImageByContentMode) {
  const Image red = Image::filled(kRed, {20, 10}, 2);
  Canvas canvas({100, 40}, 1);
  // Fit puts 40×20 points at rows 10 to 30, so rows 5 and 30 stay clear.
  canvas.drawImage(red, {0, 0, 40, 40}, ContentMode::ScaleAspectFit, false);
  // With the fourth argument true, the 80-wide fill is cut to the 40×40 bounds at x 50, so pixels
  // 45 and 92 stay clear.
  canvas.drawImage(red, {50, 0, 40, 40}, ContentMode::ScaleAspectFill, true, 0.5);
  const Image image = canvas.takeImage();
  EXPECT_TRUE(colorNear(image.pixelAt(20, 5), Color::clear()));  // letterbox
  EXPECT_TRUE(colorNear(image.pixelAt(20, 10), kRed));
  EXPECT_TRUE(colorNear(image.pixelAt(39, 29), kRed));
  EXPECT_TRUE(colorNear(image.pixelAt(20, 30), Color::clear()));
  EXPECT_TRUE(colorNear(image.pixelAt(50, 0), kRed.withAlpha(0.5), 0.01));
  EXPECT_TRUE(colorNear(image.pixelAt(89, 39), kRed.withAlpha(0.5), 0.01));
  EXPECT_TRUE(colorNear(image.pixelAt(45, 20), Color::clear()));  // cut at the bounds
  EXPECT_TRUE(colorNear(image.pixelAt(92, 20), Color::clear()));
}

TEST(Canvas, ImageIsACopyAndTakeImageEndsTheCanvas) {
  Canvas canvas({4, 4}, 1);
  canvas.fillRect({0, 0, 4, 4}, kRed);
  // image() returns a copy that later drawing doesn't change.
  const Image first = canvas.image();
  canvas.fillRect({0, 0, 4, 4}, kBlue);
  EXPECT_TRUE(colorNear(first.pixelAt(1, 1), kRed));
  // takeImage ends the canvas: later drawing is ignored and a second take returns a null image.
  const Image taken = canvas.takeImage();
  EXPECT_TRUE(colorNear(taken.pixelAt(1, 1), kBlue));
  canvas.fillRect({0, 0, 4, 4}, kRed);  // ignored
  EXPECT_TRUE(colorNear(taken.pixelAt(1, 1), kBlue));
  EXPECT_TRUE(canvas.takeImage().isNull());
}
