/*
 * Checks the renderer: a fixed view tree captured at screen scale and checked at chosen points, an
 * animation sampled halfway, a label's ink against its measured size, a match with a stored PNG,
 * screen captures stacked by window level, and the skipping of views that an opaque later sibling
 * covers. The points are chosen where corner rounding, clipping, borders, alpha, hiding,
 * transforms and aspect-fit pictures each decide the colour. at reads a pixel by point coordinates
 * at the image's scale. expectColor compares all four channels within 0.02.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "UiFixture.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"

using graphics::Canvas;
using graphics::Color;
using graphics::Image;
using graphics::Rect;
using ui::View;

namespace {

// A small tree that uses every kind of drawing the renderer does.
std::shared_ptr<View> fixedTree() {
  auto root = box({0, 0, 100, 80}, Color::white());
  root->addSubview(box({10, 10, 30, 30}, Color{1, 0, 0, 1}));
  auto rounded = box({50, 10, 40, 40}, Color{0, 0, 1, 1});
  rounded->layer().setCornerRadius(10);
  rounded->layer().setBorderWidth(2);
  rounded->layer().setBorderColor(Color{0, 0.5, 0, 1});
  rounded->setClipsToBounds(true);
  // Hangs past the rounded box's top-left corner, so both the clip and the corner radius cut it.
  rounded->addSubview(box({-10, -10, 30, 30}, Color{1, 1, 0, 1}));  // cut by the corner
  root->addSubview(rounded);
  auto shade = box({10, 50, 40, 20}, Color::black());
  shade->setAlpha(0.5);
  root->addSubview(shade);
  auto hidden = box({0, 0, 100, 80}, Color{1, 0, 1, 1});
  hidden->setHidden(true);
  root->addSubview(hidden);
  // A 20×6 bar turned upright about its centre (70, 65).
  auto bar = box({60, 62, 20, 6}, Color{0, 0.5, 0.5, 1});
  // After a quarter turn about its centre (70, 65) the bar covers x 67 to 73 and y 55 to 75.
  bar->setTransform(graphics::AffineTransform::makeRotation(M_PI / 2));
  root->addSubview(bar);
  auto picture = std::make_shared<ui::ImageView>(Rect{80, 60, 20, 20});
  picture->setImage(Image::filled(Color{1, 0.5, 0, 1}, {10, 5}));
  // A 10×5 picture fitted into 20×20 is scaled by 2 to 20×10, filling y 65 to 75 of the root.
  picture->setContentMode(graphics::ContentMode::ScaleAspectFit);  // 20×10 across the middle
  root->addSubview(picture);
  return root;
}

Color at(const Image& image, double x, double y) {
  // Truncates after scaling. At scale 2, (50.6, 10.6) reads pixel (101, 21).
  return image.pixelAt(int(x * image.scale()), int(y * image.scale()));
}

void expectColor(Color actual, Color expected, const char* where) {
  SCOPED_TRACE(where);
  EXPECT_NEAR(actual.red, expected.red, 0.02);
  EXPECT_NEAR(actual.green, expected.green, 0.02);
  EXPECT_NEAR(actual.blue, expected.blue, 0.02);
  EXPECT_NEAR(actual.alpha, expected.alpha, 0.02);
}

std::filesystem::path goldenPath() { return std::filesystem::path(LANXI_TESTS_DIR) / "ui" / "golden" / "tree.png"; }

}  // namespace

TEST_F(UiFixture, CaptureDrawsTheTreeAtTheScreenScale) {
  auto root = fixedTree();
  // No scale is given, so the screen's is used: 100×80 points give 200×160 pixels, a scale of 2.
  const Image image = ui::capture(*root);
  EXPECT_EQ(image.pixelWidth(), 200);
  EXPECT_EQ(image.pixelHeight(), 160);
  const Color white = Color::white(), red{1, 0, 0, 1}, blue{0, 0, 1, 1}, yellow{1, 1, 0, 1};
  expectColor(at(image, 25, 25), red, "red box");
  expectColor(at(image, 5, 5), white, "background; the hidden cover does not show");
  expectColor(at(image, 58, 18), yellow, "clipped child inside the rounded box");
  // 0.6 points inside the box's corner, which lies outside the 10-point arc, so the white root
  // shows.
  expectColor(at(image, 50.6, 10.6), white, "corner cut off by the radius");
  expectColor(at(image, 75, 40), blue, "rounded box");
  // The box spans x 50 to 90, so 89.2 lies within the 2-point border.
  expectColor(at(image, 89.2, 30), Color({0, 0.5, 0, 1}), "border inside the edge");
  // Black at alpha 0.5 over white gives 0.5 grey.
  expectColor(at(image, 30, 60), Color::fromWhite(0.5), "half-transparent black over white");
  expectColor(at(image, 70, 57), Color({0, 0.5, 0.5, 1}), "turned bar, above its old frame");
  expectColor(at(image, 62, 65), white, "turned bar, left end of its old frame");
  expectColor(at(image, 90, 70), Color({1, 0.5, 0, 1}), "aspect-fit picture");
  expectColor(at(image, 90, 62), white, "above the aspect-fit picture");
}

TEST_F(UiFixture, RendererInterpolatesRunningAnimations) {
  auto root = box({0, 0, 40, 40}, Color::white());
  auto dot = box({0, 0, 10, 10}, Color::black());
  root->addSubview(dot);
  // Linear over 1 s from x 0 to x 30. At 0.5 s the dot covers x 15 to 25, though its frame is
  // already at 30.
  View::animate(1, 0, ui::AnimationOptions::CurveLinear, [&] { dot->setFrame({30, 0, 10, 10}); });
  advance(0.5);
  const Image image = ui::capture(*root, 1);
  expectColor(at(image, 17, 5), Color::black(), "halfway");
  expectColor(at(image, 35, 5), Color::white(), "not yet at the end");
}

TEST_F(UiFixture, LabelDrawsWithinTheSizeItMeasures) {
  auto root = box({0, 0, 200, 100}, Color::white());
  auto label = std::make_shared<ui::Label>(Rect{10, 10, 120, 80});
  label->setText("报料 news tip 岚汐报事 a long enough line to wrap");
  label->setNumberOfLines(0);
  label->setFont(graphics::Font::systemFont(14));
  root->addSubview(label);
  // A zero height asks for unlimited height, matching the measureText call below.
  const graphics::Size fits = label->sizeThatFits({120, 0});
  EXPECT_LE(fits.width, 120);
  EXPECT_EQ(fits, graphics::measureText(label->text(), label->font(), {120, graphics::kUnlimited}));
  const Image image = ui::capture(*root, 1);
  // Ink only where the centred block of text lies.
  const double top = 10 + (80 - fits.height) / 2;
  int inside = 0, outside = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) {
      // Pixels with red above 0.5 count as background. Only darker pixels count as ink.
      if (image.pixelAt(x, y).red > 0.5) continue;
      // One pixel of slack on each side allows for antialiased edges.
      const bool within = x >= 10 && x < 10 + fits.width + 1 && y >= top - 1 && y < top + fits.height + 1;
      (within ? inside : outside)++;
    }
  EXPECT_GT(inside, 50);
  EXPECT_EQ(outside, 0);
}

TEST_F(UiFixture, ScreenshotMatchesTheCheckedInPicture) {
  auto root = fixedTree();
  const Image image = ui::capture(*root, 1);
  // With the variable set, the golden is rewritten from this capture before the comparison, so the
  // comparison matches.
  if (std::getenv("LANXI_UPDATE_GOLDEN")) {
    ASSERT_TRUE(image.writePng(goldenPath().string()));
  }
  const Image golden = Image::fromFile(goldenPath().string(), 1);
  ASSERT_FALSE(golden.isNull()) << goldenPath();
  ASSERT_EQ(golden.pixelWidth(), image.pixelWidth());
  ASSERT_EQ(golden.pixelHeight(), image.pixelHeight());
  // Antialiasing may differ a little between Cairo builds: allow small
  // differences and a few stray edge pixels.
  int off = 0;
  for (int y = 0; y < image.pixelHeight(); ++y)
    for (int x = 0; x < image.pixelWidth(); ++x) {
      const Color a = image.pixelAt(x, y), b = golden.pixelAt(x, y);
      // A pixel's difference is its largest channel difference. It counts as off past 10/255.
      const double d = std::max({std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue),
                                 std::abs(a.alpha - b.alpha)});
      if (d > 10.0 / 255) ++off;
    }
  // Up to 0.5% of the pixels may be off: 40 of the 100×80.
  EXPECT_LE(off, image.pixelWidth() * image.pixelHeight() / 200);
}

TEST_F(UiFixture, ScreenCaptureLayersWindowsByLevel) {
  window->setBackgroundColor(Color::white());
  auto toastWindow = std::make_shared<ui::Window>();
  // Above the alert level, so it is stacked above the main window.
  toastWindow->setWindowLevel(ui::Window::kLevelAlert + 2);
  toastWindow->addSubview(box({100, 100, 50, 50}, Color{0.15, 0.15, 0.15, 1}));
  toastWindow->makeKeyAndVisible();
  const Image screen = ui::captureScreen(1);
  EXPECT_EQ(screen.pixelWidth(), 375);
  expectColor(at(screen, 120, 120), Color{0.15, 0.15, 0.15, 1}, "toast window on top");
  expectColor(at(screen, 10, 10), Color::white(), "main window beneath");
  // Releasing the window is enough. No hide call is made.
  toastWindow.reset();  // a window let go leaves the screen
  expectColor(at(ui::captureScreen(1), 120, 120), Color::white(), "toast gone");
}

namespace {

// Counts how often it is asked to draw.
class CountingView : public View {
 public:
  using View::View;
  // Mutable because draw is const.
  mutable int draws = 0;
  // Counts only and paints nothing, so what shows beneath comes from its ancestors.
  void draw(graphics::Canvas&, const Rect&) const override { ++draws; }
};

}  // namespace

// A view that a later sibling covers whole with opaque colour is not drawn
// at all, while one that shows past the cover, or under a cover that lets
// anything through, is.
TEST_F(UiFixture, ViewsCoveredByAnOpaqueLaterSiblingAreNotDrawn) {
  // Pictures as decoded from files: one opaque, one with a see-through
  // corner.
  const Image opaque = Image::decode(Image::filled(Color{0.2, 0.6, 0.4, 1}, {8, 8}).pngData());
  // Opaque everywhere except the top-left pixel, which is half transparent.
  Canvas cornered({8, 8}, 1);
  cornered.fillRect({1, 0, 7, 8}, Color{0.2, 0.6, 0.4, 1});
  cornered.fillRect({0, 1, 1, 7}, Color{0.2, 0.6, 0.4, 1});
  cornered.fillRect({0, 0, 1, 1}, Color{0.2, 0.6, 0.4, 0.5});
  // The round trip through PNG data gives the picture as decoded from a file.
  const Image seeThrough = Image::decode(cornered.takeImage().pngData());
  struct Case {
    const char* what;
    Rect cover;
    Color colour;
    double alpha;
    bool drawn;
    // Left null, the cover is a plain coloured box rather than an image view.
    Image picture = {};
    graphics::ContentMode mode = graphics::ContentMode::ScaleToFill;
  };
  // "A part shows" moves the cover 2 points right, so a strip of the view beneath stays visible.
  // Fitting the square picture into 100×80 leaves empty bands at the sides.
  const Case cases[] = {
      {"covered whole", {0, 0, 100, 80}, Color::white(), 1, false},
      {"covered exactly", {10, 10, 30, 30}, Color::white(), 1, false},
      {"a part shows", {12, 10, 30, 30}, Color::white(), 1, true},
      {"a see-through colour", {0, 0, 100, 80}, Color::white().withAlpha(0.9), 1, true},
      {"a see-through view", {0, 0, 100, 80}, Color::white(), 0.9, true},
      {"an opaque picture stretched over it", {0, 0, 100, 80}, Color::clear(), 1, false, opaque},
      {"an opaque picture filling it", {0, 0, 100, 80}, Color::clear(), 1, false, opaque,
       graphics::ContentMode::ScaleAspectFill},
      {"an opaque picture fitted in", {0, 0, 100, 80}, Color::clear(), 1, true, opaque,
       graphics::ContentMode::ScaleAspectFit},
      {"a picture with a see-through corner", {0, 0, 100, 80}, Color::clear(), 1, true, seeThrough},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto root = box({0, 0, 100, 80}, Color::white());
    auto under = std::make_shared<CountingView>(Rect{10, 10, 30, 30});
    auto child = std::make_shared<CountingView>(Rect{5, 5, 10, 10});
    under->addSubview(child);
    root->addSubview(under);
    std::shared_ptr<View> cover = box(c.cover, c.colour);
    if (!c.picture.isNull()) {
      auto picture = std::make_shared<ui::ImageView>(c.cover);
      picture->setImage(c.picture);
      picture->setContentMode(c.mode);
      cover = picture;
    }
    // Set on either kind of cover, so a see-through view is tested as well as see-through colours.
    cover->setAlpha(c.alpha);
    root->addSubview(cover);
    const Image drawn = ui::capture(*root, 2);
    EXPECT_EQ(under->draws > 0, c.drawn);
    // The view beneath and its child are skipped or drawn together.
    EXPECT_EQ(child->draws > 0, c.drawn);
    // Nothing of it shows either way: the picture is the cover's.
    if (!c.drawn) expectColor(at(drawn, 20, 20), c.picture.isNull() ? c.colour : c.picture.pixelAt(4, 4), "under the cover");
  }
}
