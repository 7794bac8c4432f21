/*
 * Runs the pull-to-refresh header as a three-state machine driven by the owning list's scroll
 * callbacks. During a drag the ring fills, and the state moves between normal and pulling around
 * the trigger distance. A release past that distance tells the owner to reload, spins the ring and
 * holds the table down with a top inset. When the owner reports the reload done, the inset goes,
 * the ring stops after a short delay and the header returns to normal. The owner is held weakly,
 * and whether it is loading is asked before most changes.
 */
#include "widgets/KelpRefreshTableHeaderView.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/LayerAnimation.h"
#include "widgets/ColorExtend.h"

namespace {

// Pull (points) at which the ring starts to fill, and the pull that fills it
// from there.
constexpr float kRingStart = 15;
// With the 15-point start, a pull of the 65-point trigger distance fills the ring exactly: (65 −
// 15) / 50 = 1.
constexpr float kRingSpan = 50;
constexpr auto kRingStopDelay = std::chrono::milliseconds(200);

std::shared_ptr<ui::Label> makeLabel(const graphics::Rect& frame, double fontSize) {
  auto label = std::make_shared<ui::Label>(frame);
  label->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
  label->setFont(graphics::Font::systemFont(fontSize));
  label->setTextColor(getColor("666666"));
  label->setShadowColor(graphics::Color::fromWhite(0.9, 1));
  label->setShadowOffset({0, 1});
  label->setBackgroundColor(graphics::Color::clear());
  label->setTextAlignment(graphics::TextAlignment::Center);
  return label;
}

// One quarter turn each 0.25 s, for at most 50 s.
ui::LayerAnimation spin() {
  ui::LayerAnimation a;
  a.keyPath = "transform.rotation.z";
  a.toValue = std::numbers::pi / 2;
  a.duration = 0.25;
  // 200 repeats of 0.25 s make the 50 s cap; cumulative keeps each quarter turn going on from the
  // last.
  a.repeatCount = 200;
  a.cumulative = true;
  a.curve = ui::AnimationCurve::Linear;
  a.removedOnCompletion = false;
  a.fillsForwards = true;
  return a;
}

// Coarse age of the last refresh: more than a day, whole hours, whole minutes, else the just-now
// text. 7200 s gives 2 hours, 90 s gives 1 minute, and exactly 60 s still reads as just now.
std::string lastRefreshText(double seconds) {
  if (seconds > 86400) return "上次刷新:一天前";
  if (seconds > 3600) return "上次刷新:" + std::to_string(static_cast<int>(seconds / 3600)) + "小时前";
  if (seconds > 60) return "上次刷新:" + std::to_string(static_cast<int>(seconds / 60)) + "分钟前";
  return "上次刷新:刚刚";
}

}  // namespace

KelpRefreshTableHeaderView::KelpRefreshTableHeaderView(const graphics::Rect& frame) : ui::View(frame) {
  const double w = frame.width();
  setBackgroundColor(graphics::Color::white());
  setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
  lastUpdatedLabel_ = makeLabel({0, 10, w, 20}, 12);
  statusLabel_ = makeLabel({0, 28, w, 20}, 13);
  circleView_ = std::make_shared<CircleView>(graphics::Rect{10, 5, 35, 35});
  addSubview(lastUpdatedLabel_);
  addSubview(statusLabel_);
  addSubview(circleView_);
  // No delegate is set yet, so the last-refresh label starts empty.
  setState(KelpRefreshNormal);
}

// state_ is assigned last because the normal case compares against the previous state.
void KelpRefreshTableHeaderView::setState(KelpRefreshState state) {
  switch (state) {
    case KelpRefreshLoading:
      statusLabel_->setText("正在刷新...");
      lastDate_ = std::chrono::system_clock::now();
      circleView_->layer().addAnimation(spin(), "rotateAnimation");
      break;
    case KelpRefreshPulling:
      statusLabel_->setText("松开刷新...");
      break;
    case KelpRefreshNormal:
      // Pushed back from "release to refresh", the ring shows how far it is.
      if (state_ != KelpRefreshPulling) {
        // Coming from loading or from normal, the ring empties.
        circleView_->setProgress(0);
        circleView_->setNeedsDisplay();
      }
      statusLabel_->setText("下拉刷新...");
      refreshLastUpdatedDate();
      break;
  }
  state_ = state;
}

// An owner that doesn't offer the last-refresh question, or no owner at all, leaves the label
// empty. An answer of none counts as now, and a future time gives a negative age that reads as
// just now.
void KelpRefreshTableHeaderView::refreshLastUpdatedDate() {
  auto owner = delegate();
  auto* source = dynamic_cast<KelpRefreshTableHeaderLastUpdatedDelegate*>(owner.get());
  if (!source) {
    lastUpdatedLabel_->setText("");
    return;
  }
  const Date now = std::chrono::system_clock::now();
  lastDate_ = source->kelpRefreshTableHeaderDataSourceLastUpdated(*this).value_or(now);
  const double seconds = std::chrono::duration<double>(now - *lastDate_).count();
  lastUpdatedLabel_->setText(lastRefreshText(seconds));
}

bool KelpRefreshTableHeaderView::delegateIsLoading() {
  auto owner = delegate();
  return owner && owner->kelpRefreshTableHeaderDataSourceIsLoading(*this);
}

void KelpRefreshTableHeaderView::kelpRefreshScrollViewWillBeginScroll(ui::ScrollView&) {
  if (!delegateIsLoading()) setState(KelpRefreshNormal);
}

void KelpRefreshTableHeaderView::kelpRefreshScrollViewDidScroll(ui::ScrollView& scrollView) {
  const double y = scrollView.contentOffset().y;
  if (state_ == KelpRefreshLoading) {
    // While loading, the inset follows the pull: y −30 gives 30, y −100 is held at 60, and
    // scrolling into the list (y 20) gives 0.
    scrollView.setContentInset({std::min(std::max(-y, 0.0), kLoadingInset), 0, 0, 0});
    return;
  }
  if (!scrollView.isDragging()) return;
  const bool loading = delegateIsLoading();
  if (state_ == KelpRefreshPulling) {
    if (y > -kTriggerDistance && y < 0 && !loading) setState(KelpRefreshNormal);
  } else if (state_ == KelpRefreshNormal && y < -kRingStart && !loading) {
    // The pull is clamped to 65, so progress never passes 1: a 40-point pull gives (40 − 15) / 50
    // = 0.5.
    const float pulled = std::min(std::fabs(static_cast<float>(y)), static_cast<float>(kTriggerDistance));
    circleView_->setProgress((pulled - kRingStart) / kRingSpan);
    circleView_->setNeedsDisplay();
    if (y < -kTriggerDistance) setState(KelpRefreshPulling);
  }
  if (scrollView.contentInset().top != 0) scrollView.setContentInset({});
}

// y of exactly −65 triggers and −64 does not. The owner is told before the state changes, then the
// table eases down to hold the header in view.
void KelpRefreshTableHeaderView::kelpRefreshScrollViewDidEndDragging(ui::ScrollView& scrollView) {
  if (delegateIsLoading() || scrollView.contentOffset().y > -kTriggerDistance) return;
  if (auto owner = delegate()) owner->kelpRefreshTableHeaderDidTriggerRefresh(*this);
  setState(KelpRefreshLoading);
  ui::View::animate(0.2, [&scrollView] { scrollView.setContentInset({kLoadingInset, 0, 0, 0}); });
}

void KelpRefreshTableHeaderView::kelpRefreshScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView) {
  ui::View::animate(0.3, [&scrollView] { scrollView.setContentInset({}); });
  stopRingAfterDelay();
  setState(KelpRefreshNormal);
}

void KelpRefreshTableHeaderView::kelpRefreshScrollViewDataSourceDidFinishedLoadingDisClose(
    ui::ScrollView& scrollView) {
  scrollView.setContentOffset({0, 44}, true);
  stopRingAfterDelay();
  setState(KelpRefreshNormal);
}

// The weak capture lets a ring released within the delay go. Every animation on its layer is
// removed, not only the spin.
void KelpRefreshTableHeaderView::stopRingAfterDelay() {
  std::weak_ptr<CircleView> ring = circleView_;
  foundation::dispatchMainAfter(kRingStopDelay, [ring] {
    if (auto r = ring.lock()) r->layer().removeAllAnimations();
  });
}
