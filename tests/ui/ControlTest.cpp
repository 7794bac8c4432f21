/*
 * Tests controls. A button sends touch-down, then touch-up-inside or touch-up-outside depending on
 * where the finger lifts; it shows title, colour and background image per state with fallback to
 * the normal state, and it lays out its title and image inside their insets. Its targets are held
 * weakly. A page control steps its page according to which side of it is tapped.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/PageControl.h"

using graphics::Color;
using graphics::Point;
using graphics::Rect;
using ui::ControlEvent;
using ui::ControlState;
using ui::TouchPhase;

namespace {

// A screen-like owner whose method a button calls through a weak target.
struct Screen {
  void goBack() { ++backs; }
  int backs = 0;
};

}  // namespace

TEST_F(UiFixture, ButtonReportsTouchUpInsideOnlyWhenTheFingerLiftsOnIt) {
  auto button = std::make_shared<ui::Button>(Rect{100, 100, 100, 44});
  window->addSubview(button);
  std::vector<std::string> events;
  button->addTarget([&](ui::Control&) { events.push_back("down"); }, ControlEvent::TouchDown);
  button->addTarget([&](ui::Control&) { events.push_back("inside"); }, ControlEvent::TouchUpInside);
  button->addTarget([&](ui::Control&) { events.push_back("outside"); }, ControlEvent::TouchUpOutside);

  struct Case {
    const char* what;
    Point lift;
    const char* expected;
  };
  // The phone forgives a finger that slid up to 70 points off the button.
  const Case cases[] = {{"on the button", {150, 120}, "inside"},
                        {"just off, within the slop", {150, 200}, "inside"},
                        {"far off", {150, 300}, "outside"}};
  // The button spans y 100 to 144; a lift at 200 is 56 points below it, within the slop, while 300
  // is 156 below and counts as outside.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    events.clear();
    touch(TouchPhase::Began, {150, 120});
    touch(TouchPhase::Moved, c.lift);
    touch(TouchPhase::Ended, c.lift);
    EXPECT_EQ(events, (std::vector<std::string>{"down", c.expected}));
    advance(1);
  }

  // A disabled button takes nothing; touches fall through to what is under it.
  events.clear();
  button->setEnabled(false);
  tap({150, 120});
  EXPECT_TRUE(events.empty());
}

TEST_F(UiFixture, ButtonShowsPerStateValuesWithFallbackToNormal) {
  auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, Rect{0, 0, 200, 44});
  window->addSubview(button);
  const auto light = graphics::Image::filled(Color::fromHex("d9d9d9"), {1, 1});
  button->setTitle("发表", ControlState::Normal);
  button->setTitleColor(Color::fromHex("ea5c1e"), ControlState::Normal);
  button->setTitleColor(Color::fromHex("7d7d7d"), ControlState::Highlighted);
  // No background image is set for the normal state, so that state shows none.
  button->setBackgroundImage(light, ControlState::Selected);
  button->setBackgroundImage(light, ControlState::Highlighted);

  EXPECT_EQ(button->currentTitle(), "发表");
  EXPECT_EQ(button->currentTitleColor(), Color::fromHex("ea5c1e"));
  EXPECT_TRUE(button->currentBackgroundImage().isNull());
  button->setHighlighted(true);
  EXPECT_EQ(button->currentTitleColor(), Color::fromHex("7d7d7d"));
  EXPECT_EQ(button->titleLabel()->textColor(), Color::fromHex("7d7d7d"));
  EXPECT_FALSE(button->currentBackgroundImage().isNull());
  button->setHighlighted(false);
  button->setSelected(true);
  EXPECT_EQ(button->currentTitle(), "发表");  // selected falls back to normal's title
  // The selected state has a background image of its own, so that image is used.
  EXPECT_FALSE(button->currentBackgroundImage().isNull());

  // The title sits centred in the content rect, moved by its insets.
  window->layoutIfNeeded();
  const Rect title = button->titleLabel()->frame();
  // Centred in the 200 by 44 bounds at (100, 22); a left title inset of 20 narrows the room to x
  // 20 through 200, whose centre is 110.
  EXPECT_NEAR(title.midX(), 100, 1e-6);
  EXPECT_NEAR(title.midY(), 22, 1e-6);
  button->setTitleEdgeInsets({0, 20, 0, 0});
  window->layoutIfNeeded();
  EXPECT_NEAR(button->titleLabel()->frame().midX(), 110, 1e-6);
}

TEST_F(UiFixture, ButtonImageFitsItsInsetRoomAndTargetsAreHeldWeakly) {
  // A 44×44 back button: the image has (5, 11) to (19, 33) and shrinks into it.
  auto back = std::make_shared<ui::Button>(Rect{0, 0, 44, 44});
  back->setImage(graphics::Image::filled(Color::black(), {21, 33}), ControlState::Normal);
  back->setImageEdgeInsets({11, 5, 11, 25});
  window->addSubview(back);
  window->layoutIfNeeded();
  const Rect image = back->imageView()->frame();
  // The 21 by 33 image is scaled into its 14 by 22 room; 14/21 and 22/33 are both 2/3, so it fills
  // the room exactly at (5, 11).
  EXPECT_NEAR(image.width(), 14, 1e-6);
  EXPECT_NEAR(image.height(), 22, 1e-6);
  EXPECT_NEAR(image.x(), 5, 1e-6);
  EXPECT_NEAR(image.y(), 11, 1e-6);

  auto screen = std::make_shared<Screen>();
  // The button holds screen only weakly, so the reset below destroys it.
  back->addTarget(screen, &Screen::goBack, ControlEvent::TouchUpInside);
  tap({20, 20});
  EXPECT_EQ(screen->backs, 1);
  screen.reset();
  advance(1);
  tap({20, 20});  // the gone target is simply not called
}

TEST_F(UiFixture, PageControlStepsByTheSideTapped) {
  auto dots = std::make_shared<ui::PageControl>(Rect{0, 0, 200, 37});
  dots->setNumberOfPages(3);
  window->addSubview(dots);
  int changes = 0;
  dots->addTarget([&](ui::Control&) { ++changes; }, ControlEvent::ValueChanged);
  // Taps on the right half step forward from 0 to 1 to 2; the third tap, on the last page, changes
  // nothing and sends no ValueChanged, so changes ends at 2.
  tap({150, 18});
  advance(1);
  tap({150, 18});
  advance(1);
  tap({150, 18});  // already on the last page
  EXPECT_EQ(dots->currentPage(), 2);
  EXPECT_EQ(changes, 2);
  advance(1);
  // A tap on the left half steps back to page 1.
  tap({20, 18});
  EXPECT_EQ(dots->currentPage(), 1);
  // Five 7-point dots with 9 points between each pair: 35 + 36 = 71.
  EXPECT_EQ(ui::PageControl::sizeForNumberOfPages(5).width, 5 * 7 + 4 * 9);
  dots->setHidesForSinglePage(true);
  dots->setNumberOfPages(1);
  // With hidesForSinglePage set, a single page hides the control.
  EXPECT_TRUE(dots->isHidden());
}
