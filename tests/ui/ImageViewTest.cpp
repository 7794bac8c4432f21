#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/ImageView.h"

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
