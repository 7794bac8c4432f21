#include <gtest/gtest.h>

#include <utility>

#include "UiFixture.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Renderer.h"

using graphics::Color;
using graphics::Image;

TEST_F(UiFixture, ImageViewPlaysItsFramesOnTheClock) {
  const Image still = Image::filled(Color::white(), {18, 18});
  std::vector<Image> frames;
  for (double grey : {0.2, 0.5, 0.8}) frames.push_back(Image::filled(Color::fromWhite(grey), {18, 18}));
  auto speaker = std::make_shared<ui::ImageView>(still);
  EXPECT_EQ(speaker->frame(), (graphics::Rect{0, 0, 18, 18}));
  speaker->setAnimationImages(frames);
  speaker->setAnimationDuration(1.0);
  EXPECT_FALSE(speaker->isAnimating());
  EXPECT_EQ(speaker->currentImage().pixelAt(0, 0), Color::white());

  speaker->startAnimating();
  const double expected[] = {0.2, 0.2, 0.5, 0.8, 0.2};  // at 0, 0.3, 0.4, 0.7 and 1.0 s
  const double steps[] = {0, 0.3, 0.1, 0.3, 0.3};
  for (int i = 0; i < 5; ++i) {
    advance(steps[i]);
    EXPECT_NEAR(speaker->currentImage().pixelAt(0, 0).red, expected[i], 0.01) << i;
  }
  speaker->setAnimationRepeatCount(2);  // two runs from the start: over at 2 s
  advance(1);
  EXPECT_FALSE(speaker->isAnimating());
  EXPECT_EQ(speaker->currentImage().pixelAt(0, 0), Color::white());
}

// A picture shrunk into its view is drawn from a copy at the pixels it
// fills, made once: it shows where and as the picture drawn straight in
// does, and a new picture shows at once, not the copy of the last.
TEST_F(UiFixture, AShrunkPictureShowsAsDrawnStraightInAndGivesWayToTheNext) {
  const Color red{0.9, 0.1, 0.1, 1}, blue{0.1, 0.2, 0.9, 1};
  graphics::Canvas halves({300, 180}, 1);
  halves.fillRect({0, 0, 150, 180}, red);
  halves.fillRect({150, 0, 150, 180}, blue);
  const Image picture = halves.takeImage();
  auto view = std::make_shared<ui::ImageView>(graphics::Rect{0, 0, 90, 72});
  view->setContentMode(graphics::ContentMode::ScaleAspectFill);
  view->setImage(picture);

  graphics::Canvas straight({90, 72}, 2);
  straight.drawImage(picture, view->bounds(), graphics::ContentMode::ScaleAspectFill, false);
  const Image expected = straight.takeImage();
  for (int again = 0; again < 2; ++again) {
    const Image shown = ui::capture(*view, 2);
    for (const auto& [x, y] : {std::pair{2, 2}, {60, 70}, {120, 70}, {177, 141}}) {
      const Color a = shown.pixelAt(x, y), b = expected.pixelAt(x, y);
      EXPECT_NEAR(a.red, b.red, 0.02) << x << "," << y;
      EXPECT_NEAR(a.blue, b.blue, 0.02) << x << "," << y;
    }
  }
  view->setImage(Image::filled(Color{0.1, 0.8, 0.2, 1}, {300, 180}));
  EXPECT_NEAR(ui::capture(*view, 2).pixelAt(60, 70).green, 0.8, 0.02);
}
