/*
 * Drives pan, tap, pinch and button touches through the UiFixture helpers and checks what each
 * recognizer reports to its targets and when. Targets log into vectors or counters captured by
 * reference, and each test compares the log against an exact expected sequence, so both the order
 * of callbacks and the values read inside them are pinned.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

using graphics::Point;
using graphics::Rect;
using ui::GestureState;
using ui::TouchPhase;

namespace {

// Turns a state into the word used in the logged steps so a mismatch prints readably; the trailing
// "?" covers a value outside the listed states.
const char* name(GestureState s) {
  switch (s) {
    case GestureState::Possible: return "possible";
    case GestureState::Began: return "began";
    case GestureState::Changed: return "changed";
    case GestureState::Ended: return "ended";
    case GestureState::Cancelled: return "cancelled";
    case GestureState::Failed: return "failed";
  }
  return "?";
}

}  // namespace

TEST_F(UiFixture, PanReportsBeganChangedEndedWithTranslationInTheView) {
  auto area = std::make_shared<ui::View>(Rect{0, 100, 375, 400});
  window->addSubview(area);
  auto pan = std::make_shared<ui::PanGestureRecognizer>();
  std::vector<std::string> steps;
  pan->addTarget([&](ui::GestureRecognizer& g) {
    auto& p = static_cast<ui::PanGestureRecognizer&>(g);
    const Point t = p.translationInView(area.get());
    const Point at = p.locationInView(nullptr);
    steps.push_back(std::string(name(g.state())) + " " + std::to_string(int(t.x)) + "," + std::to_string(int(t.y)) +
                    " @" + std::to_string(int(at.x)));
  });
  area->addGestureRecognizer(pan);

  // The move to 25,200 is only 5 points, short of the hysteresis, so nothing is reported; the pan
  // begins at 40,202 with translation 20,2, measured from the first touch and not from where it
  // began, and the ended step repeats the last values.
  drag({{20, 200}, {25, 200}, {40, 202}, {120, 210}, {90, 210}});
  EXPECT_EQ(steps, (std::vector<std::string>{"began 20,2 @40", "changed 100,10 @120", "changed 70,10 @90",
                                             "ended 70,10 @90"}));
  EXPECT_EQ(pan->state(), GestureState::Possible);  // ready for the next drag

  // Short of the hysteresis it never begins; a recognizer taken off mid-drag is cancelled.
  steps.clear();
  drag({{20, 200}, {25, 203}});
  EXPECT_TRUE(steps.empty());
  touch(TouchPhase::Began, {20, 200});
  advance(0.1);
  touch(TouchPhase::Moved, {60, 200});
  // 40 points over the 0.1 s advanced give 400 points per second.
  EXPECT_NEAR(pan->velocityInView(nullptr).x, 400, 1e-6);
  area->removeGestureRecognizer(pan);
  touch(TouchPhase::Ended, {80, 200});
  // Removal while the pan is under way delivers a cancelled step with the last values, and the
  // Ended touch after it no longer reaches the recognizer.
  EXPECT_EQ(steps, (std::vector<std::string>{"began 40,0 @60", "cancelled 40,0 @60"}));
  EXPECT_EQ(pan->view(), nullptr);
}

TEST_F(UiFixture, SingleTapWaitsForTheDoubleTapToFail) {
  auto picture = std::make_shared<ui::View>(Rect{0, 0, 375, 300});
  window->addSubview(picture);
  auto single = std::make_shared<ui::TapGestureRecognizer>();
  auto twice = std::make_shared<ui::TapGestureRecognizer>();
  twice->setNumberOfTapsRequired(2);
  // single may only fire once twice has failed, which is why the first tap alone reports nothing.
  single->requireGestureRecognizerToFail(twice);
  std::vector<std::string> taps;
  single->addTarget([&](ui::GestureRecognizer&) { taps.push_back("single"); });
  twice->addTarget([&](ui::GestureRecognizer& g) {
    const Point at = g.locationInView(picture.get());
    taps.push_back("double at " + std::to_string(int(at.x)));
  });
  picture->addGestureRecognizer(single);
  picture->addGestureRecognizer(twice);

  tap({100, 100});
  EXPECT_TRUE(taps.empty());  // the double tap may still come
  advance(0.2);
  // The second tap 0.2 s later completes the double; the location is the second tap's, 104 in
  // picture coordinates since picture sits at the origin.
  tap({104, 102});
  EXPECT_EQ(taps, (std::vector<std::string>{"double at 104"}));
  advance(1);
  EXPECT_EQ(taps.size(), 1u);  // the single one failed with the double

  tap({100, 100});
  // At 0.349 s after the tap nothing has fired; one more millisecond reaches 0.35 s, where the
  // double tap gives up.
  advance(0.349);
  EXPECT_EQ(taps.size(), 1u);
  advance(0.001);  // no second tap in time: the double fails, the single fires
  EXPECT_EQ(taps.back(), "single");

  // A finger that slides is no tap; a switched-off recognizer sees nothing.
  drag({{100, 100}, {130, 100}});
  // A 30-point slide fires neither recognizer, so the count stays at 2.
  advance(1);
  EXPECT_EQ(taps.size(), 2u);
  single->setEnabled(false);
  tap({100, 100});
  advance(1);
  EXPECT_EQ(taps.size(), 2u);
}

TEST_F(UiFixture, PinchScalesByTheFingersSpread) {
  auto photo = std::make_shared<ui::View>(Rect{0, 0, 375, 667});
  window->addSubview(photo);
  auto pinch = std::make_shared<ui::PinchGestureRecognizer>();
  std::vector<double> scales;
  pinch->addTarget([&](ui::GestureRecognizer& g) { scales.push_back(static_cast<ui::PinchGestureRecognizer&>(g).scale()); });
  photo->addGestureRecognizer(pinch);
  auto& app = ui::Application::shared();
  // Fingers start 100 points apart; spreading to 200 then 300 gives scales 2 and 3, each the
  // current spread over the starting one, and the end repeats the last scale.
  app.sendTouches(TouchPhase::Began, {{1, {150, 300}}, {2, {250, 300}}});
  app.sendTouches(TouchPhase::Moved, {{1, {100, 300}}, {2, {300, 300}}});
  app.sendTouches(TouchPhase::Moved, {{1, {50, 300}}, {2, {350, 300}}});
  app.sendTouches(TouchPhase::Ended, {{1, {50, 300}}, {2, {350, 300}}});
  EXPECT_EQ(scales, (std::vector<double>{2, 3, 3}));
  EXPECT_EQ(pinch->state(), GestureState::Possible);
}

TEST_F(UiFixture, ControlsKeepTheirTapButADragTakesTheirTouches) {
  auto page = std::make_shared<ui::View>(Rect{0, 0, 375, 667});
  window->addSubview(page);
  auto button = std::make_shared<ui::Button>(Rect{100, 100, 100, 44});
  page->addSubview(button);
  int buttonTaps = 0, pageTaps = 0, cancels = 0;
  button->addTarget([&](ui::Control&) { ++buttonTaps; }, ui::ControlEvent::TouchUpInside);
  button->addTarget([&](ui::Control&) { ++cancels; }, ui::ControlEvent::TouchCancel);
  auto tapper = std::make_shared<ui::TapGestureRecognizer>();
  tapper->addTarget([&](ui::GestureRecognizer&) { ++pageTaps; });
  page->addGestureRecognizer(tapper);
  auto pan = std::make_shared<ui::PanGestureRecognizer>();
  page->addGestureRecognizer(pan);

  // Inside the button the control keeps the tap and the page's tap recognizer never fires; outside
  // it, the recognizer gets it.
  tap({150, 120});
  EXPECT_EQ(buttonTaps, 1);
  EXPECT_EQ(pageTaps, 0);
  tap({20, 400});
  EXPECT_EQ(pageTaps, 1);

  // Once the pan begins the button hears a cancel, not a tap.
  touch(TouchPhase::Began, {150, 120});
  EXPECT_TRUE(button->isHighlighted());
  // The 35-point move starts the page's pan, which takes the touch: the button hears TouchCancel
  // and loses its highlight, and the release inside its bounds is no TouchUpInside.
  touch(TouchPhase::Moved, {185, 120});
  touch(TouchPhase::Ended, {185, 120});
  EXPECT_EQ(buttonTaps, 1);
  EXPECT_EQ(cancels, 1);
  EXPECT_FALSE(button->isHighlighted());
}
