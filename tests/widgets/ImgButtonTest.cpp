/*
 * Checks ImgButton as the share panel builds it: a 34-point image centred at the top and a
 * 20-point centred title line along the bottom. That layout must stay put when the button is
 * highlighted, and a tap on either part must fire the button's target.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/graphics/Font.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"
#include "widgets/ImgButton.h"

namespace {

// As the share panel makes its buttons.
std::shared_ptr<ImgButton> shareButton(const graphics::Rect& frame) {
  auto button = std::make_shared<ImgButton>(frame);
  button->setImage(graphics::Image::named("share_sina"), ui::ControlState::Normal);
  button->setTitle("新浪微博", ui::ControlState::Normal);
  button->setTitleColor(graphics::Color::black(), ui::ControlState::Normal);
  button->titleLabel()->setFont(graphics::Font::systemFont(14));
  return button;
}

TEST(ImgButtonTest, ImageSitsAboveTheTitleLineAtTheBottom) {
  harness::AppHarness h;
  struct Case {
    double width;
    double imageX;
  };
  // imageX is the centring offset (width − 34) / 2: 74 gives 20, 60 gives 13 and 120 gives 43.
  for (const Case c : {Case{74, 20}, Case{60, 13}, Case{120, 43}}) {
    SCOPED_TRACE(c.width);
    auto button = shareButton({10, 25, c.width, 60});
    h.window()->addSubview(button);
    h.advance(0);
    EXPECT_EQ(button->imageView()->frame(), (graphics::Rect{c.imageX, 0, 34, 34}));
    // The title starts at y 40, so it fills the bottom 20 points of the 60-point-high button,
    // across its full width.
    EXPECT_EQ(button->titleLabel()->frame(), (graphics::Rect{0, 40, c.width, 20}));
    EXPECT_EQ(button->titleLabel()->textAlignment(), graphics::TextAlignment::Center);
    EXPECT_EQ(button->titleLabel()->text(), "新浪微博");

    // Pressing it swaps nothing around.
    button->setHighlighted(true);
    h.advance(0);
    EXPECT_EQ(button->imageView()->frame(), (graphics::Rect{c.imageX, 0, 34, 34}));
    EXPECT_EQ(button->titleLabel()->frame(), (graphics::Rect{0, 40, c.width, 20}));
    button->removeFromSuperview();
  }
}

TEST(ImgButtonTest, TappingTheTitleOrTheImageFiresTheButton) {
  harness::AppHarness h;
  auto button = shareButton({10, 25, 74, 60});
  int taps = 0;
  button->addTarget([&](ui::Control&) { ++taps; }, ui::ControlEvent::TouchUpInside);
  h.window()->addSubview(button);
  h.advance(0);
  EXPECT_TRUE(h.tapText("新浪微博"));
  // The point (37, 17) is the centre of the 34-point image at x 20 in a 74-wide button, shifted by
  // the frame origin (10, 25).
  h.tapAt({10 + 37, 25 + 17});
  EXPECT_EQ(taps, 2);
}

}  // namespace
