/*
 * Drives KelpRefreshTableHeaderView through the harness with synthetic finger drags. Most tests
 * put a clear table over the header, forward the table's drag callbacks to it, then pull the table
 * down by a set amount and release. The header reads the owner's loading flag and optional
 * last-refresh date through its delegates, and in turn sets the table's inset and offset, the
 * ring's progress and the labels. The checks cover the 65-point trigger point, the 60-point inset
 * held while loading, the ring's fill and spin, and the two finishing calls.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <variant>

#include "graphics/Pixels.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewController.h"
#include "support/AppHarness.h"
#include "widgets/ColorExtend.h"
#include "widgets/KelpRefreshTableHeaderView.h"

using std::chrono::system_clock;

namespace {

// A list as the app's lists are: the header behind a clear table, the
// table's drag callbacks forwarded to the header, a reloading flag.
class ListOwner : public ui::TableViewDataSource,
                  public ui::TableViewDelegate,
                  public KelpRefreshTableHeaderDelegate {
 public:
  std::shared_ptr<KelpRefreshTableHeaderView> header;
  // Set when the header triggers and reported back as the loading state, so a further pull is
  // refused until a test clears it.
  bool loading = false;
  int triggers = 0;

  int numberOfRowsInSection(ui::TableView&, int) override { return 30; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
    auto cell = table.dequeueReusableCellWithIdentifier("row");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
    cell->textLabel()->setText("row " + std::to_string(path.row));
    return cell;
  }
  void scrollViewWillBeginDragging(ui::ScrollView& sv) override { header->kelpRefreshScrollViewWillBeginScroll(sv); }
  void scrollViewDidScroll(ui::ScrollView& sv) override { header->kelpRefreshScrollViewDidScroll(sv); }
  void scrollViewDidEndDragging(ui::ScrollView& sv, bool) override { header->kelpRefreshScrollViewDidEndDragging(sv); }

  // Each trigger is counted, so a refresh can be told apart from a pull that only changed the
  // state.
  void kelpRefreshTableHeaderDidTriggerRefresh(KelpRefreshTableHeaderView&) override {
    ++triggers;
    loading = true;
  }
  bool kelpRefreshTableHeaderDataSourceIsLoading(KelpRefreshTableHeaderView&) override { return loading; }
};

// A list that also keeps the date of its last refresh.
class DatedListOwner : public ListOwner, public KelpRefreshTableHeaderLastUpdatedDelegate {
 public:
  // An empty value means no date; the band test expects that to read the same as a refresh just
  // now.
  std::optional<system_clock::time_point> lastRefresh;
  std::optional<system_clock::time_point> kelpRefreshTableHeaderDataSourceLastUpdated(
      KelpRefreshTableHeaderView&) override {
    return lastRefresh;
  }
};

class RefreshHeaderTest : public ::testing::Test {
 protected:
  harness::AppHarness app;
  std::shared_ptr<ui::TableView> table;
  std::shared_ptr<KelpRefreshTableHeaderView> header;
  std::shared_ptr<ListOwner> owner;
  // Screen point where every drag starts: 40 points into the table at its horizontal centre,
  // computed after the table is laid out.
  graphics::Point fingerStart;

  template <class Owner = ListOwner>
  std::shared_ptr<Owner> show() {
    auto screen = std::make_shared<ui::ViewController>();
    app.start(screen);
    auto typed = std::make_shared<Owner>();
    // Kept as the base type so every test can reach the loading flag and trigger count; the typed
    // pointer is returned for owner-specific fields.
    owner = typed;
    const graphics::Rect frame = screen->view()->bounds();
    table = std::make_shared<ui::TableView>(frame);
    table->setBackgroundColor(graphics::Color::clear());
    header = std::make_shared<KelpRefreshTableHeaderView>(frame);
    header->setDelegate(owner);
    owner->header = header;
    table->setDataSource(owner);
    table->setDelegate(owner);
    // The header is added first so it sits behind the table, and the table's clear background lets
    // it show through the pulled-open gap.
    screen->view()->addSubview(header);
    screen->view()->addSubview(table);
    app.advance(0);
    fingerStart = table->convertPointToView({frame.width() / 2, 40}, nullptr);
    fingerStart.y -= table->contentOffset().y;
    return typed;
  }

  // A finger on the table: the drag begins 20 points down, from where each
  // two points of finger move the pulled table one point (rubber band).
  void fingerDown() {
    app.press(fingerStart);
    app.move({fingerStart.x, fingerStart.y + 20});
  }
  // The finger ends 20 − 2y below the start. For example, pullTo(-65) puts it 150 points down: 20
  // to begin the drag and 130 of rubber band, giving a 65-point pull.
  void pullTo(double y) { app.move({fingerStart.x, fingerStart.y + 20 - 2 * y}); }
  void lift() { app.release(); }
  void pullAndRelease(double y) {
    fingerDown();
    pullTo(y);
    lift();
  }
  // One unit of harness time lets the inset and offset animations finish before anything is
  // checked.
  void settle() { app.advance(1); }

  double inset() const { return table->contentInset().top; }
  float progress() const { return header->circleView()->progress(); }
  std::string status() const { return header->statusLabel()->text(); }
  std::string lastUpdated() const { return header->lastUpdatedLabel()->text(); }
};

TEST_F(RefreshHeaderTest, BuildsLabelsAndRingAtRest) {
  show();
  EXPECT_EQ(header->state(), KelpRefreshNormal);
  EXPECT_EQ(status(), "下拉刷新...");
  EXPECT_EQ(lastUpdated(), "");
  EXPECT_EQ(header->backgroundColor(), graphics::Color::white());
  const std::pair<std::shared_ptr<ui::Label>, std::pair<graphics::Rect, double>> labels[] = {
      {header->lastUpdatedLabel(), {{0, 10, 375, 20}, 12}},
      {header->statusLabel(), {{0, 28, 375, 20}, 13}},
  };
  for (const auto& [label, want] : labels) {
    EXPECT_EQ(label->frame(), want.first);
    EXPECT_EQ(label->font().pointSize(), want.second);
    EXPECT_EQ(label->textColor(), getColor("666666"));
    EXPECT_EQ(label->shadowColor(), graphics::Color::fromWhite(0.9, 1));
    EXPECT_EQ(label->shadowOffset(), (graphics::Size{0, 1}));
    EXPECT_EQ(label->textAlignment(), graphics::TextAlignment::Center);
    EXPECT_TRUE(ui::hasFlag(label->autoresizingMask(), ui::Autoresizing::FlexibleWidth));
  }
  EXPECT_EQ(header->circleView()->frame(), (graphics::Rect{10, 5, 35, 35}));
  EXPECT_EQ(header->circleView()->backgroundColor(), graphics::Color::clear());
}

TEST_F(RefreshHeaderTest, ReleaseAtTheTriggerPointRefreshesAndHoldsTheTableOpen) {
  show();
  // 64.9 is just short of the trigger point, so nothing fires and the table springs back to offset
  // 0; a pull of 65 then triggers.
  pullAndRelease(-64.9);
  settle();
  EXPECT_EQ(owner->triggers, 0);
  EXPECT_EQ(header->state(), KelpRefreshNormal);
  EXPECT_EQ(table->contentOffset().y, 0);

  pullAndRelease(-65);
  EXPECT_EQ(owner->triggers, 1);
  EXPECT_EQ(header->state(), KelpRefreshLoading);
  EXPECT_EQ(status(), "正在刷新...");
  ASSERT_TRUE(header->lastDate());
  EXPECT_LE(system_clock::now() - *header->lastDate(), std::chrono::seconds(5));
  // The spin adds a quarter turn every 0.25 s, cumulatively, so it makes one full turn per second
  // for 200 × 0.25 = 50 seconds unless it is removed.
  auto spin = header->circleView()->layer().animationForKey("rotateAnimation");
  ASSERT_TRUE(spin);
  EXPECT_EQ(spin->keyPath, "transform.rotation.z");
  ASSERT_TRUE(spin->toValue);
  EXPECT_DOUBLE_EQ(std::get<double>(*spin->toValue), std::numbers::pi / 2);
  EXPECT_EQ(spin->duration, 0.25);
  EXPECT_EQ(spin->repeatCount, 200);
  EXPECT_TRUE(spin->cumulative);
  EXPECT_EQ(spin->curve, ui::AnimationCurve::Linear);
  EXPECT_FALSE(spin->removedOnCompletion);
  EXPECT_TRUE(spin->fillsForwards);
  settle();
  // While loading, the header holds the table open with a 60-point top inset, so the table rests
  // at offset -60.
  EXPECT_EQ(inset(), 60);
  EXPECT_EQ(table->contentOffset().y, -60);

  // A second release while the owner is loading changes nothing.
  pullAndRelease(-80);
  settle();
  EXPECT_EQ(owner->triggers, 1);
  EXPECT_EQ(header->state(), KelpRefreshLoading);
  EXPECT_EQ(inset(), 60);
}

TEST_F(RefreshHeaderTest, RingFillsWithThePullAndStateFollowsTheTriggerPoint) {
  show();
  fingerDown();
  pullTo(-40);
  // The expected fills fit (pull − 15) / 50 capped at 1: a pull of 40 gives 0.5, 20 gives 0.1, and
  // 90 would give 1.5, shown as 1.
  EXPECT_FLOAT_EQ(progress(), 0.5f);
  EXPECT_EQ(header->state(), KelpRefreshNormal);
  pullTo(-90);
  EXPECT_FLOAT_EQ(progress(), 1.0f);
  EXPECT_EQ(header->state(), KelpRefreshPulling);
  EXPECT_EQ(status(), "松开刷新...");
  // Pushed back short of the trigger point: normal again, the ring kept.
  pullTo(-30);
  EXPECT_EQ(header->state(), KelpRefreshNormal);
  EXPECT_EQ(status(), "下拉刷新...");
  // At 30 the ring stays full rather than following the pull, yet at 20 it reads 0.1 again.
  EXPECT_FLOAT_EQ(progress(), 1.0f);
  pullTo(-20);
  EXPECT_FLOAT_EQ(progress(), 0.1f);
  lift();
  settle();
  EXPECT_EQ(owner->triggers, 0);

  // A short pull does not touch the ring, which the drag's start reset.
  pullAndRelease(-40);
  settle();
  // After the 40-point pull the ring still shows 0.5 once settled. The 15-point pull then leaves
  // it at 0, the value the drag's start set.
  EXPECT_FLOAT_EQ(progress(), 0.5f);
  pullAndRelease(-15);
  EXPECT_FLOAT_EQ(progress(), 0.0f);
}

TEST_F(RefreshHeaderTest, LastRefreshTextByBand) {
  auto dated = show<DatedListOwner>();
  const auto now = system_clock::now();
  // The bands: under a minute reads as just now, 61 seconds as one minute, two hours as two hours
  // and 25 hours as one day. A future date and no date both read as just now.
  const std::pair<std::optional<system_clock::time_point>, std::string> cases[] = {
      {now - std::chrono::seconds(59), "上次刷新:刚刚"},
      {now - std::chrono::seconds(61), "上次刷新:1分钟前"},
      {now - std::chrono::hours(2), "上次刷新:2小时前"},
      {now - std::chrono::hours(25), "上次刷新:一天前"},
      {now + std::chrono::hours(1), "上次刷新:刚刚"},
      {std::nullopt, "上次刷新:刚刚"},
  };
  for (const auto& [date, text] : cases) {
    dated->lastRefresh = date;
    // A 5-point pull stays below the trigger point, yet it is enough for the text to be updated
    // from the owner's date.
    pullAndRelease(-5);
    settle();
    EXPECT_EQ(lastUpdated(), text);
  }
}

// ListOwner does not implement the last-updated delegate, so the label is still empty after a
// drag.
TEST_F(RefreshHeaderTest, OwnerWithoutLastRefreshLeavesTheTextEmpty) {
  show();
  pullAndRelease(-30);
  settle();
  EXPECT_EQ(lastUpdated(), "");
}

TEST_F(RefreshHeaderTest, EndOfReloadReturnsTheTableToRestAndStopsTheRing) {
  show();
  pullAndRelease(-70);
  settle();
  ASSERT_EQ(header->state(), KelpRefreshLoading);
  owner->loading = false;
  header->kelpRefreshScrollViewDataSourceDidFinishedLoading(*table);
  EXPECT_EQ(header->state(), KelpRefreshNormal);
  EXPECT_FLOAT_EQ(progress(), 0.0f);
  // The spin is still on the layer 0.15 s after the finishing call and gone by 0.25 s, so it is
  // removed after a short delay, not at once.
  app.advance(0.15);
  EXPECT_TRUE(header->circleView()->layer().animationForKey("rotateAnimation"));
  app.advance(0.1);
  EXPECT_FALSE(header->circleView()->layer().hasAnimations());
  settle();
  EXPECT_EQ(inset(), 0);
  EXPECT_EQ(table->contentOffset().y, 0);
}

TEST_F(RefreshHeaderTest, TipsVariantRestsBelowTheSearchBarUntilTheNextDrag) {
  show();
  pullAndRelease(-70);
  settle();
  owner->loading = false;
  header->kelpRefreshScrollViewDataSourceDidFinishedLoadingDisClose(*table);
  EXPECT_EQ(header->state(), KelpRefreshNormal);
  app.advance(0.25);
  EXPECT_FALSE(header->circleView()->layer().hasAnimations());
  settle();
  // This finishing call leaves the table at offset 44 with the 60-point inset still set. The
  // upward 40-point pan in 4 steps then clears the inset to 0.
  EXPECT_EQ(table->contentOffset().y, 44);
  EXPECT_EQ(inset(), 60);
  app.pan({100, 400}, {100, 360}, 4);
  EXPECT_EQ(inset(), 0);
}

TEST_F(RefreshHeaderTest, RingDrawsItsArcFromMinusSixtyDegrees) {
  CircleView ring({0, 0, 35, 35});
  ring.setProgress(1);
  graphics::Image full = ui::capture(ring, 2);
  // Samples are taken on a circle 3 points inside the ring's edge, at radius 14.5 around the
  // centre (17.5, 17.5), from a capture at scale 2.
  const double r = 35.0 / 2 - 3;
  auto at = [&](double degrees) {
    const double a = degrees * std::numbers::pi / 180;
    return pixelAtPoint(full, 17.5 + r * std::cos(a), 17.5 + r * std::sin(a));
  };
  // A full ring spans 330 degrees, from -60 to 270, since half progress covers 165. That leaves a
  // gap holding -75 (285 degrees), and the centre is never filled.
  for (double degrees : {-30.0, 90.0, 180.0, 250.0}) EXPECT_TRUE(colorNear(at(degrees), getColor("666666"), 0.1));
  EXPECT_TRUE(colorNear(at(-75), graphics::Color::clear()));
  EXPECT_TRUE(colorNear(pixelAtPoint(full, 17.5, 17.5), graphics::Color::clear()));

  ring.setProgress(0.5f);  // 165 degrees: from -60 to 105
  graphics::Image half = ui::capture(ring, 2);
  auto halfAt = [&](double degrees) {
    const double a = degrees * std::numbers::pi / 180;
    return pixelAtPoint(half, 17.5 + r * std::cos(a), 17.5 + r * std::sin(a));
  };
  EXPECT_TRUE(colorNear(halfAt(90), getColor("666666"), 0.1));
  EXPECT_TRUE(colorNear(halfAt(180), graphics::Color::clear()));
}

}  // namespace
