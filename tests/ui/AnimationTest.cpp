/*
 * Tests view animations against the fixture's controllable clock: an animation block sets the
 * model values at once, while the layer records one keyed animation for each property that
 * changed. The presentation state read at a given time shows the interpolated value. Completion
 * handlers receive true when an animation reaches its end, and false when it is replaced, removed
 * or its view is released; in those cases the result arrives on the next run-loop turn. Repeat,
 * autoreverse, curve and touch options are checked, as are keyed layer animations added directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "platform/ui/View.h"

using graphics::Point;
using graphics::Rect;
using ui::AnimationOptions;
using ui::View;

namespace {

// The presentation state at the current clock time, which is what shows on screen, as opposed to
// the model values the view's getters return.
ui::LayerState shown(const View& v) { return v.layer().presentation(foundation::now()); }

}  // namespace

TEST_F(UiFixture, BlockAnimationChangesTheModelAtOnceAndCompletesAtItsEnd) {
  auto view = std::make_shared<View>(Rect{0, 0, 100, 100});
  window->addSubview(view);
  std::vector<bool> completions;
  // A duration of 0.3 after a 0.2 delay, so the animation runs from clock 0.2 to clock 0.5.
  View::animate(0.3, 0.2, AnimationOptions::CurveLinear, [&] {
    view->setAlpha(0);
    view->setCenter({250, 50});
  }, [&](bool finished) { completions.push_back(finished); });

  EXPECT_EQ(view->alpha(), 0);
  EXPECT_EQ(view->center(), (Point{250, 50}));
  auto record = view->layer().animationForKey("opacity");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->duration, 0.3);
  EXPECT_EQ(record->delay, 0.2);
  EXPECT_EQ(record->curve, ui::AnimationCurve::Linear);
  EXPECT_FALSE(record->allowsUserInteraction);
  // One record for each animated property, keyed by layer property: alpha maps to opacity and
  // center maps to position.
  EXPECT_EQ(view->layer().animationKeys(), (std::vector<std::string>{"opacity", "position"}));

  EXPECT_EQ(shown(*view).opacity, 1);  // during the delay it shows where it comes from
  // 0.35 is 0.15 into the 0.3 run, which is half of it: linear opacity is 0.5, and x is halfway
  // from 50 to 250, so 150.
  advance(0.35);                       // halfway through
  EXPECT_NEAR(shown(*view).opacity, 0.5, 1e-6);
  EXPECT_NEAR(shown(*view).position.x, 150, 1e-6);
  // At 0.499 nothing has completed; the handler runs only once the clock reaches 0.5.
  advance(0.149);
  EXPECT_TRUE(completions.empty());
  advance(0.001);  // the clock reaches 0.5
  EXPECT_EQ(completions, (std::vector<bool>{true}));
  // The finished animation has been removed, so the presentation now matches the model.
  EXPECT_FALSE(view->layer().hasAnimations());
  EXPECT_EQ(shown(*view).opacity, 0);
}

TEST_F(UiFixture, InterruptedAndEmptyBlocksCompleteOnTheNextTurn) {
  auto view = std::make_shared<View>(Rect{0, 0, 100, 100});
  std::vector<std::string> events;
  View::animate(1, [&] { view->setAlpha(0.5); }, [&](bool f) { events.push_back(f ? "first done" : "first cut"); });
  advance(0.5);
  // A new change of the same property replaces the running one and starts from what shows.
  View::animate(1, [&] { view->setAlpha(1); }, [&](bool f) { events.push_back(f ? "second done" : "second cut"); });
  auto second = view->layer().animationForKey("opacity");
  ASSERT_TRUE(second && second->fromValue);
  EXPECT_NEAR(std::get<double>(*second->fromValue), 0.75, 0.01);  // eased halfway from 1 to 0.5
  // The replaced animation's false result is reported on the next turn, not inside the second
  // animate call.
  turn();
  EXPECT_EQ(events, (std::vector<std::string>{"first cut"}));

  // Removing all animations cuts the second one short, and its false result also waits for a turn.
  view->layer().removeAllAnimations();
  turn();
  EXPECT_EQ(events.back(), "second cut");

  // A block that changes nothing records no animation, yet its completion still runs, with true,
  // on the next turn.
  View::animate(1, [] {}, [&](bool f) { events.push_back(f ? "empty done" : "empty cut"); });
  turn();
  EXPECT_EQ(events.back(), "empty done");

  // A view that goes away cuts its animations short.
  View::animate(1, [&] { view->setAlpha(0); }, [&](bool f) { events.push_back(f ? "gone done" : "gone cut"); });
  // Drops the last reference, destroying the view while its opacity animation is still pending.
  view.reset();
  turn();
  EXPECT_EQ(events.back(), "gone cut");
}

TEST_F(UiFixture, RepeatingAutoreversingAnimationRunsUntilRemovedAndBlocksTouchesOnlyWithoutTheOption) {
  auto wobble = std::make_shared<View>(Rect{0, 0, 54, 54});
  window->addSubview(wobble);
  wobble->setTransform(graphics::AffineTransform::makeRotation(-0.1));
  bool finished = true;
  bool called = false;
  // Runs from -0.1 to 0.1 in 0.12 seconds and back again; the repeat count is infinite, so the
  // completion runs only after the animation is removed.
  View::animate(0.12, 0, AnimationOptions::Repeat | AnimationOptions::Autoreverse | AnimationOptions::CurveLinear |
                             AnimationOptions::AllowUserInteraction,
                [&] { wobble->setTransform(graphics::AffineTransform::makeRotation(0.1)); },
                [&](bool f) { called = true, finished = f; });
  auto record = wobble->layer().animationForKey("transform");
  ASSERT_TRUE(record);
  EXPECT_TRUE(record->autoreverses);
  EXPECT_TRUE(std::isinf(record->repeatCount));
  auto angle = [&] {
    const ui::Transform3D t = shown(*wobble).transform;
    return std::atan2(t.m12, t.m11);
  };
  // Linear: at 0.06 the angle is halfway from -0.1 to 0.1, which is 0; at 0.12 it reaches 0.1; at
  // 0.18 it is halfway back.
  advance(0.06);
  EXPECT_NEAR(angle(), 0, 1e-6);
  advance(0.06);
  EXPECT_NEAR(angle(), 0.1, 1e-6);
  advance(0.06);  // on the way back
  EXPECT_NEAR(angle(), 0, 1e-6);
  advance(100);
  EXPECT_FALSE(called);
  EXPECT_EQ(window->hitTest({10, 10}), wobble);  // touches allowed while it runs

  auto fading = std::make_shared<View>(Rect{100, 0, 50, 50});
  window->addSubview(fading);
  // Without AllowUserInteraction, hit testing skips the animating view and the point falls to the
  // window; once the 0.5 run ends, the view takes touches again.
  View::animate(0.5, [&] { fading->setAlpha(0.5); });
  EXPECT_EQ(window->hitTest({110, 10}), window);  // no touches while it animates
  advance(0.5);
  EXPECT_EQ(window->hitTest({110, 10}), fading);

  wobble->layer().removeAllAnimations();
  turn();
  EXPECT_TRUE(called);
  EXPECT_FALSE(finished);
}

TEST_F(UiFixture, KeyedLayerAnimationsAreListedInterpolatedAndRemovedByKey) {
  auto ring = std::make_shared<View>(Rect{0, 0, 35, 35});
  // No fromValue, so the spin starts from the current rotation of 0; cumulative adds each pass's
  // π/2 onto the last, so every pass ends a quarter turn further on.
  ui::LayerAnimation spin;
  spin.keyPath = "transform.rotation.z";
  spin.toValue = M_PI / 2;
  spin.duration = 0.25;
  spin.repeatCount = 200;
  spin.cumulative = true;
  spin.removedOnCompletion = false;
  spin.fillsForwards = true;
  ring->layer().addAnimation(spin, "rotateAnimation");
  ui::LayerAnimation pulse;
  pulse.keyPath = "opacity";
  pulse.fromValue = 1.0;
  pulse.toValue = 0.0;
  pulse.duration = 1;
  ring->layer().addAnimation(pulse, "pulse");
  EXPECT_EQ(ring->layer().animationKeys(), (std::vector<std::string>{"rotateAnimation", "pulse"}));

  auto angle = [&] {
    const ui::Transform3D t = shown(*ring).transform;
    return std::atan2(t.m12, t.m11);
  };
  // Half of the first 0.25 pass gives π/4; at 0.375 the second pass is half done on top of the
  // first's π/2, giving 3π/4.
  advance(0.125);
  EXPECT_NEAR(angle(), M_PI / 4, 1e-6);
  advance(0.25);  // one pass later it has gone on a further quarter turn
  EXPECT_NEAR(angle(), 3 * M_PI / 4, 1e-6);
  EXPECT_EQ(ring->transform(), graphics::AffineTransform());  // the model never moved
  // At 0.375 into the 1-second pulse the opacity shows 0.625, a linear fall from 1 to 0.
  EXPECT_NEAR(shown(*ring).opacity, 0.625, 1e-6);
  advance(0.625);  // the pulse is over and goes; the spin stays
  EXPECT_EQ(ring->layer().animationKeys(), (std::vector<std::string>{"rotateAnimation"}));
  // 200 passes of 0.25 end at 50 seconds; with fillsForwards and no removal it holds 200·π/2, a
  // whole number of turns, so the cosine is 1.
  advance(60);  // past its 200 passes it holds its last value
  EXPECT_NEAR(std::cos(angle()), 1, 1e-6);
  ring->layer().removeAnimationForKey("rotateAnimation");
  EXPECT_FALSE(ring->layer().hasAnimations());
}
