#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TouchSynthesizer.h"

using graphics::Point;
using graphics::Rect;
using graphics::Size;

namespace {

// Writes down the delegate calls, one entry for a run of did-scrolls.
class Recorder : public ui::ScrollViewDelegate {
 public:
  std::vector<std::string> calls;
  int scrolls = 0;
  int zooms = 0;
  std::vector<double> zoomEnds;  // the scale at each end of zooming
  std::shared_ptr<ui::View> zoomView;

  void scrollViewDidScroll(ui::ScrollView&) override {
    ++scrolls;
    if (calls.empty() || calls.back() != "scroll") calls.push_back("scroll");
  }
  void scrollViewWillBeginDragging(ui::ScrollView&) override { calls.push_back("willBeginDragging"); }
  void scrollViewDidEndDragging(ui::ScrollView&, bool decelerate) override {
    calls.push_back(decelerate ? "didEndDragging+decelerate" : "didEndDragging");
  }
  void scrollViewWillBeginDecelerating(ui::ScrollView&) override { calls.push_back("willBeginDecelerating"); }
  void scrollViewDidEndDecelerating(ui::ScrollView&) override { calls.push_back("didEndDecelerating"); }
  void scrollViewDidEndScrollingAnimation(ui::ScrollView&) override { calls.push_back("didEndScrollingAnimation"); }
  std::shared_ptr<ui::View> viewForZoomingInScrollView(ui::ScrollView&) override { return zoomView; }
  void scrollViewDidZoom(ui::ScrollView&) override { ++zooms; }
  void scrollViewDidEndZooming(ui::ScrollView&, ui::View* view, double scale) override {
    EXPECT_EQ(view, zoomView.get());
    zoomEnds.push_back(scale);
  }
};

class ScrollFixture : public UiFixture {
 protected:
  std::shared_ptr<ui::ScrollView> addScroll(Rect frame, Size content) {
    auto scroll = std::make_shared<ui::ScrollView>(frame);
    scroll->setContentSize(content);
    scroll->setDelegate(recorder);
    window->addSubview(scroll);
    return scroll;
  }
  void pan(Point from, Point to, int steps = 10) { fingers.pan(from, to, steps); }
  static void settle() { ui::TouchSynthesizer::pass(5); }

  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
  ui::TouchSynthesizer fingers;
};

}  // namespace

TEST_F(ScrollFixture, DragCallsTheDelegateInThePhonesOrder) {
  auto scroll = addScroll({0, 0, 320, 480}, {320, 5000});

  // Lifted at rest: the content stays where the finger left it.
  drag({{100, 400}, {100, 350}, {100, 250}, {100, 250}});
  settle();
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"willBeginDragging", "scroll", "didEndDragging"}));
  EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 100);  // followed from where the drag was recognized
  EXPECT_FALSE(scroll->isDragging());

  // Flicked: it glides on the clock, further the same way, and stops.
  recorder->calls.clear();
  pan({100, 400}, {100, 200});
  const double released = scroll->contentOffset().y;
  EXPECT_TRUE(scroll->isDecelerating());
  settle();
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"willBeginDragging", "scroll", "didEndDragging+decelerate",
                                                       "willBeginDecelerating", "scroll", "didEndDecelerating"}));
  EXPECT_GT(scroll->contentOffset().y, released + 100);
  EXPECT_LE(scroll->contentOffset().y, scroll->maximumContentOffset().y);
  EXPECT_FALSE(scroll->isDecelerating());
  EXPECT_TRUE(scroll->verticalIndicator()->isHidden());
}

TEST_F(ScrollFixture, PullingPastAnEdgeBouncesBackOrStopsAtIt) {
  struct Case {
    bool bounces;
    double lowest;  // the least offset seen during the pull
  };
  for (const Case& c : {Case{true, -50}, Case{false, 0}}) {
    SCOPED_TRACE(c.bounces);
    auto scroll = addScroll({0, 0, 320, 480}, {320, 2000});
    scroll->setBounces(c.bounces);
    double lowest = 0;
    recorder->calls.clear();
    touch(ui::TouchPhase::Began, {100, 100});
    for (double y : {120.0, 160.0, 220.0}) {
      advance(0.1);
      touch(ui::TouchPhase::Moved, {100, y});
      lowest = std::min(lowest, scroll->contentOffset().y);
    }
    advance(0.1);
    touch(ui::TouchPhase::Moved, {100, 220});
    touch(ui::TouchPhase::Ended, {100, 220});
    EXPECT_DOUBLE_EQ(lowest, c.lowest);  // half the finger's way past the edge
    settle();
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 0);
    EXPECT_EQ(recorder->calls.back(), c.bounces ? "didEndDecelerating" : "didEndDragging");
    scroll->removeFromSuperview();
  }
}

TEST_F(ScrollFixture, PagingLandsOnWholePages) {
  struct Case {
    const char* name;
    double startPage;
    std::vector<Point> path;
    double page;
  };
  const std::vector<Case> cases = {
      {"short slow drag stays", 0, {{300, 100}, {250, 100}, {200, 100}, {200, 100}}, 0},
      {"slow drag past half turns", 0, {{300, 100}, {285, 100}, {100, 100}, {100, 100}}, 1},
      {"quick flick turns one page", 0, {{300, 100}, {280, 100}, {250, 100}}, 1},
      {"flick back", 2, {{100, 100}, {120, 100}, {150, 100}}, 1},
      {"no page past the last", 4, {{300, 100}, {280, 100}, {250, 100}}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto scroll = addScroll({0, 0, 320, 200}, {320 * 5, 200});
    scroll->setPagingEnabled(true);
    scroll->setContentOffset({320 * c.startPage, 0});
    recorder->calls.clear();
    drag(c.path);
    settle();
    EXPECT_DOUBLE_EQ(scroll->contentOffset().x, 320 * c.page);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 0);
    EXPECT_EQ(recorder->calls.back(), "didEndDecelerating");
    scroll->removeFromSuperview();
  }
}

TEST_F(ScrollFixture, ZoomStaysWithinItsLimits) {
  auto scroll = addScroll({0, 0, 320, 480}, {320, 480});
  auto picture = std::make_shared<ui::View>(Rect{0, 0, 320, 480});
  scroll->addSubview(picture);

  scroll->setMaximumZoomScale(3);
  scroll->setZoomScale(2);
  EXPECT_DOUBLE_EQ(scroll->zoomScale(), 1);  // nothing to zoom without the delegate's view
  EXPECT_EQ(recorder->zooms, 0);

  recorder->zoomView = picture;
  scroll->setMinimumZoomScale(0.5);
  for (auto [asked, kept] : {std::pair{5.0, 3.0}, std::pair{0.1, 0.5}, std::pair{2.0, 2.0}}) {
    scroll->setZoomScale(asked);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), kept);
    EXPECT_EQ(scroll->contentSize(), (Size{320 * kept, 480 * kept}));
    EXPECT_EQ(picture->frame(), (Rect{0, 0, 320 * kept, 480 * kept}));
  }
  EXPECT_EQ(recorder->zooms, 3);

  // A pinch far beyond the limits ends at them; the content can then be scrolled.
  fingers.pinch({160, 240}, 50, 400);
  EXPECT_DOUBLE_EQ(scroll->zoomScale(), 3);
  EXPECT_GT(scroll->contentOffset().x, 0);  // the point under the fingers stayed under them
  fingers.pinch({160, 240}, 300, 20);
  EXPECT_DOUBLE_EQ(scroll->zoomScale(), 0.5);
  EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));
}

TEST_F(ScrollFixture, ZoomToARectangleBringsItsCentreToTheMiddleAndEveryZoomEnds) {
  auto scroll = addScroll({0, 0, 320, 480}, {320, 480});
  auto picture = std::make_shared<ui::View>(Rect{0, 0, 320, 480});
  scroll->addSubview(picture);
  recorder->zoomView = picture;
  scroll->setMaximumZoomScale(4);

  struct Case {
    Rect rect;
    double scale;
    Point offset;
  };
  const Case cases[] = {
      {{100, 150, 160, 240}, 2, {200, 300}},  // centre (180, 270) lands mid-screen
      {{0, 0, 40, 60}, 4, {0, 0}},            // 8 asked, the limit kept; pulled in at the corner
      {{240, 360, 80, 240}, 2, {320, 480}},   // the narrower fit wins; held at the far edges
      {{0, 0, 320, 480}, 1, {0, 0}},
  };
  std::vector<double> ends;
  for (const Case& c : cases) {
    scroll->zoomToRect(c.rect, false);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), c.scale);
    EXPECT_EQ(scroll->contentOffset(), c.offset);
    ends.push_back(c.scale);
    EXPECT_EQ(recorder->zoomEnds, ends);
  }

  // Animated: the end comes when the animation has run, not before.
  scroll->zoomToRect(cases[0].rect, true);
  EXPECT_DOUBLE_EQ(scroll->zoomScale(), 2);
  EXPECT_EQ(scroll->contentOffset(), (Point{200, 300}));
  EXPECT_TRUE(picture->layer().animationForKey("transform") != nullptr);
  advance(0.1);
  EXPECT_EQ(recorder->zoomEnds, ends);
  advance(1);
  ends.push_back(2);
  EXPECT_EQ(recorder->zoomEnds, ends);

  // A pinch ends once, when the fingers lift.
  fingers.pinch({160, 240}, 100, 150);
  EXPECT_DOUBLE_EQ(scroll->zoomScale(), 3);
  ends.push_back(scroll->zoomScale());
  EXPECT_EQ(recorder->zoomEnds, ends);
}

TEST_F(ScrollFixture, AnimatedOffsetAndInsetMoveOnTheClock) {
  auto scroll = addScroll({0, 0, 320, 480}, {320, 2000});
  scroll->setContentOffset({0, 300}, true);
  EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 0);
  advance(0.1);
  const double between = scroll->contentOffset().y;
  EXPECT_GT(between, 0);
  EXPECT_LT(between, 300);
  advance(1);
  EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 300);
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"scroll", "didEndScrollingAnimation"}));
  EXPECT_GT(recorder->scrolls, 5);

  // A top inset lets the content rest lower; taking it away pulls the content back.
  scroll->setContentOffset({0, 0});
  scroll->setContentInset({60, 0, 0, 0});
  scroll->setContentOffset({0, -60});
  EXPECT_DOUBLE_EQ(scroll->minimumContentOffset().y, -60);
  scroll->setContentInset({0, 0, 0, 0}, true);
  EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 0);
  EXPECT_TRUE(scroll->layer().animationForKey("bounds") != nullptr);
}

TEST_F(ScrollFixture, ScrollingSwitchedOffLeavesAScreensPanItsTouches) {
  auto scroll = addScroll({0, 0, 320, 480}, {320 * 2, 480});
  auto screenPan = std::make_shared<ui::PanGestureRecognizer>();
  int panSteps = 0;
  screenPan->addTarget([&](ui::GestureRecognizer&) { ++panSteps; });
  scroll->addGestureRecognizer(screenPan);

  scroll->setScrollEnabled(false);
  pan({300, 100}, {100, 100});
  EXPECT_DOUBLE_EQ(scroll->contentOffset().x, 0);
  EXPECT_GT(panSteps, 2);

  scroll->setScrollEnabled(true);
  panSteps = 0;
  pan({300, 100}, {100, 100});
  settle();
  EXPECT_GT(scroll->contentOffset().x, 0);
  EXPECT_EQ(panSteps, 0);  // the scroll view took the drag
}

TEST_F(ScrollFixture, NestedScrollViewsTakeTheDragsAlongTheirOwnAxis) {
  auto outer = addScroll({0, 0, 320, 480}, {320, 3000});
  auto inner = std::make_shared<ui::ScrollView>(Rect{0, 0, 320, 200});
  inner->setContentSize({320 * 3, 200});
  inner->setPagingEnabled(true);
  outer->addSubview(inner);

  pan({300, 100}, {100, 100});
  settle();
  EXPECT_DOUBLE_EQ(inner->contentOffset().x, 320);
  EXPECT_DOUBLE_EQ(outer->contentOffset().y, 0);

  drag({{160, 150}, {160, 120}, {160, 50}, {160, 50}});
  settle();
  EXPECT_DOUBLE_EQ(outer->contentOffset().y, 70);
  EXPECT_DOUBLE_EQ(inner->contentOffset().x, 320);
}

TEST_F(ScrollFixture, StatusBarTapScrollsOnlyTheOneVisibleScrollViewThatAsks) {
  auto list = addScroll({0, 0, 320, 240}, {320, 3000});
  auto other = addScroll({0, 240, 320, 240}, {320, 3000});
  auto offscreen = addScroll({400, 0, 320, 480}, {320, 3000});
  for (auto& s : {list, other, offscreen}) s->setContentOffset({0, 500});

  EXPECT_FALSE(ui::ScrollView::handleStatusBarTap());  // two ask: neither moves
  settle();
  EXPECT_DOUBLE_EQ(list->contentOffset().y, 500);

  other->setScrollsToTop(false);
  EXPECT_TRUE(ui::ScrollView::handleStatusBarTap());
  settle();
  EXPECT_DOUBLE_EQ(list->contentOffset().y, 0);
  EXPECT_DOUBLE_EQ(other->contentOffset().y, 500);
  EXPECT_DOUBLE_EQ(offscreen->contentOffset().y, 500);
}

namespace {

// Holds the content lower while a reload runs, as a pull-to-refresh header does.
class PullToRefresh : public Recorder {
 public:
  bool loading = false;
  void scrollViewDidEndDragging(ui::ScrollView& scroll, bool decelerate) override {
    Recorder::scrollViewDidEndDragging(scroll, decelerate);
    if (scroll.contentOffset().y > -65) return;
    loading = true;
    ui::View::animate(0.2, [&] { scroll.setContentInset({60, 0, 0, 0}); });
  }
};

}  // namespace

TEST_F(ScrollFixture, AnInsetSetOnReleaseHoldsThePulledContent) {
  auto refresh = std::make_shared<PullToRefresh>();
  auto scroll = addScroll({0, 0, 320, 480}, {320, 2000});
  scroll->setDelegate(refresh);

  drag({{100, 100}, {100, 120}, {100, 320}, {100, 320}});
  EXPECT_TRUE(refresh->loading);
  settle();
  EXPECT_DOUBLE_EQ(scroll->contentOffset().y, -60);
  EXPECT_EQ(refresh->calls.back(), "didEndDecelerating");

  // The reload is over: the inset goes and the content follows it back.
  ui::View::animate(0.3, [&] { scroll->setContentInset({}); });
  EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 0);
}

// Content that shrinks from under what shows (a list reloaded shorter)
// takes the offset back to its new end when nothing holds it; under a
// finger, or while it glides, the drag's or the glide's own end finds it.
TEST_F(ScrollFixture, ContentThatShrinksBelowWhatShowsBringsTheOffsetBackWithinIt) {
  struct Case {
    const char* name;
    std::function<void()> hold;   // what holds the content as it shrinks
    std::function<void()> letGo;  // and lets it go
  };
  const auto press = [] {
    touch(ui::TouchPhase::Began, {100, 300});
    for (double y : {290.0, 280.0, 270.0}) {
      advance(0.1);
      touch(ui::TouchPhase::Moved, {100, y});
    }
  };
  const auto lift = [] { touch(ui::TouchPhase::Ended, {100, 270}); };
  const auto flick = [this] { pan({100, 400}, {100, 300}); };
  const std::vector<Case> cases = {
      {"at rest", {}, {}},
      {"under a finger", press, lift},
      {"gliding", flick, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto scroll = addScroll({0, 0, 320, 480}, {320, 5000});
    scroll->setContentOffset({0, 4520});
    if (c.hold) c.hold();
    const bool held = scroll->isTracking() || scroll->isDecelerating();
    EXPECT_EQ(held, c.hold != nullptr);
    scroll->setContentSize({320, 2000});
    // Held, it stays where the finger or the glide has it, past the new end.
    if (held) EXPECT_GT(scroll->contentOffset().y, 4520);
    else EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 1520);
    if (c.letGo) c.letGo();
    settle();
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 1520);
    EXPECT_FALSE(scroll->isDecelerating());
    scroll->removeFromSuperview();
  }

  // Content that grows, or shrinks and still fills what shows, leaves the offset.
  auto scroll = addScroll({0, 0, 320, 480}, {320, 5000});
  scroll->setContentOffset({0, 1000});
  for (double height : {8000.0, 1480.0}) {
    scroll->setContentSize({320, height});
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 1000);
  }
}
