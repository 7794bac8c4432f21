/*
 * Scrolls and zooms content by keeping the content offset as the bounds origin, so moving the
 * bounds moves every subview inside a clipping frame. A pan drags the offset, rubber-banding past
 * the edges; on release, release picks a page snap, a spring back to the edge or a glide. A
 * repeating main run-loop timer then calls step each frame until finishMotion stops it, reading
 * the motion state (motion_, from_, to_, toEdge_, velocity_) set before startMotion. A pinch or
 * zoomTo scales the delegate's view and rescales contentSize_.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/ui/Application.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

using graphics::Point;
using graphics::Rect;
using graphics::Size;

namespace ui {

namespace {

constexpr double kFrameSeconds = 1.0 / 60;
// The phone's normal deceleration: the speed kept after each millisecond.
constexpr double kDecelerationPerMs = 0.998;
// Below this speed (points a second) a glide has come to rest.
constexpr double kRestSpeed = 5;
constexpr double kIndicatorWidth = 2.5;
constexpr double kIndicatorMinimumLength = 7;
constexpr double kIndicatorMargin = 2;

double clockSeconds() {
  return std::chrono::duration<double>(foundation::now().time_since_epoch()).count();
}

// A scroll bar: translucent black, rounded to a pill, hidden until a drag or motion shows it, and
// never hit by touches.
std::shared_ptr<View> makeIndicator() {
  auto bar = std::make_shared<View>();
  bar->setBackgroundColor(graphics::Color::fromWhite(0, 0.35));
  bar->layer().setCornerRadius(kIndicatorWidth / 2);
  bar->setUserInteractionEnabled(false);
  bar->setOpaque(false);
  bar->setHidden(true);
  return bar;
}

// Past an edge a finger moves the content half as far.
double rubberBand(double value, double low, double high) {
  // With low 0, a value of -40 gives -20; inside [low, high] the value passes through.
  if (value < low) return low - (low - value) / 2;
  if (value > high) return high + (value - high) / 2;
  return value;
}

// Shown means it and every ancestor are visible with alpha at least 0.01, it is in a window, and
// its bounds in window coordinates overlap the window.
bool shownOnScreen(const View& view) {
  for (const View* v = &view; v; v = v->superview())
    if (v->isHidden() || v->alpha() < 0.01) return false;
  const Window* window = view.window();
  if (!window) return false;
  return view.convertRectToView(view.bounds(), nullptr).intersects(window->bounds());
}

// Depth first; a hidden or transparent view cuts off its whole subtree, and nested scroll views
// are gathered too.
void collectScrollsToTop(View& view, std::vector<ScrollView*>& found) {
  if (view.isHidden() || view.alpha() < 0.01) return;
  if (auto* scroll = dynamic_cast<ScrollView*>(&view); scroll && scroll->scrollsToTop() && shownOnScreen(*scroll))
    found.push_back(scroll);
  for (auto& sub : view.subviews()) collectScrollsToTop(*sub, found);
}

}  // namespace

ScrollView::ScrollView(const Rect& frame)
    : View(frame),
      pan_(std::make_shared<PanGestureRecognizer>()),
      pinch_(std::make_shared<PinchGestureRecognizer>()),
      vIndicator_(makeIndicator()),
      hIndicator_(makeIndicator()) {
  setClipsToBounds(true);
  // The recognizers live no longer than this view, which owns them.
  pan_->addTarget([this](GestureRecognizer&) { handlePan(); });
  pinch_->addTarget([this](GestureRecognizer&) { handlePinch(); });
  addGestureRecognizer(pan_);
  addGestureRecognizer(pinch_);
  addSubview(vIndicator_);
  addSubview(hIndicator_);
}

// The timer's closure holds a raw this, so the timer is cancelled before the view goes away.
ScrollView::~ScrollView() { stopMotion(); }

void ScrollView::setContentSize(Size size) {
  // The same size again changes nothing, so it asks for no layout either.
  if (size == contentSize_) return;
  contentSize_ = size;
  // Content that shrank from under what shows takes the offset back to its
  // new end, or the reader would look at nothing until they drag.
  if (atRest()) {
    const Point at = contentOffset(), high = maximumContentOffset();
    moveTo({std::min(at.x, high.x), std::min(at.y, high.y)});
  }
  updateIndicators();
  setNeedsLayout();
}

// Insets let the offset go negative: a top inset of 64 allows y = -64.
Point ScrollView::minimumContentOffset() const { return {-inset_.left, -inset_.top}; }

// Content height 1000, bottom inset 0 and bounds height 667 give y 333; content shorter than the
// bounds gives the minimum, so the range never inverts.
Point ScrollView::maximumContentOffset() const {
  const Point low = minimumContentOffset();
  const Size b = bounds().size;
  return {std::max(low.x, contentSize_.width + inset_.right - b.width),
          std::max(low.y, contentSize_.height + inset_.bottom - b.height)};
}

// Rounds to the nearest device pixel but keeps exact ends untouched; at scale 2, 10.3 becomes
// round(20.6)/2 = 10.5.
Point ScrollView::shownOffset(Point offset) const {
  const double k = Screen::main().scale();
  const Point low = minimumContentOffset(), high = maximumContentOffset();
  const auto shown = [k](double v, double end1, double end2) {
    return v == end1 || v == end2 ? v : std::round(v * k) / k;
  };
  return {shown(offset.x, low.x, high.x), shown(offset.y, low.y, high.y)};
}

Point ScrollView::clamped(Point offset) const {
  const Point low = minimumContentOffset(), high = maximumContentOffset();
  return {std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y)};
}

bool ScrollView::canScrollHorizontally() const {
  return alwaysBounceHorizontal_ || maximumContentOffset().x > minimumContentOffset().x;
}

bool ScrollView::canScrollVertically() const {
  return alwaysBounceVertical_ || maximumContentOffset().y > minimumContentOffset().y;
}

void ScrollView::setContentOffset(Point offset) {
  stopMotion();
  moveTo(offset);
}

// An offset equal to the current one starts no motion and so sends no end-of-animation callback.
void ScrollView::setContentOffset(Point offset, bool animated) {
  if (!animated) return setContentOffset(offset);
  stopMotion();
  if (offset == contentOffset()) return;
  from_ = contentOffset();
  to_ = offset;
  toEdge_ = false;
  startMotion(Motion::Animating);
}

// Every offset change goes through here; an unchanged origin returns early, so scrollViewDidScroll
// comes only on a real move.
void ScrollView::moveTo(Point offset) {
  const Rect b = bounds();
  if (b.origin == offset) return;
  setBounds({offset, b.size});
  setNeedsLayout();
  updateIndicators();
  contentOffsetChanged();
  if (auto d = delegate()) d->scrollViewDidScroll(*this);
}

void ScrollView::setContentInset(graphics::EdgeInsets inset) {
  inset_ = inset;
  // Clamped only at rest; a drag in progress past the new edges springs back on release.
  if (atRest()) moveTo(clamped(contentOffset()));
  updateIndicators();
}

void ScrollView::setContentInset(graphics::EdgeInsets inset, bool animated) {
  if (!animated) return setContentInset(inset);
  View::animate(kScrollAnimationSeconds, [&] { setContentInset(inset); });
}

void ScrollView::setScrollEnabled(bool enabled) {
  scrollEnabled_ = enabled;
  pan_->setEnabled(enabled);
}

void ScrollView::setShowsVerticalScrollIndicator(bool shows) {
  showsVertical_ = shows;
  updateIndicators();
}

void ScrollView::setShowsHorizontalScrollIndicator(bool shows) {
  showsHorizontal_ = shows;
  updateIndicators();
}

bool ScrollView::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
  if (&recognizer == pan_.get()) {
    // A drag along an axis this view cannot scroll is left to the views around it.
    const Point t = pan_->translationInView(this);
    // The dominant axis decides: a drag of (30, 10) asks only whether horizontal scrolling is
    // possible.
    return std::abs(t.x) > std::abs(t.y) ? canScrollHorizontally() : canScrollVertically();
  }
  if (&recognizer == pinch_.get()) {
    // Pinching needs a delegate that names a view to zoom and a zoom range wider than one scale.
    auto d = delegate();
    return d && maximumZoom_ > minimumZoom_ && d->viewForZoomingInScrollView(*this);
  }
  return View::gestureRecognizerShouldBegin(recognizer);
}

void ScrollView::handlePan() {
  // A strong reference keeps the view alive through delegate callbacks that might drop its last
  // owner.
  auto keep = weak_from_this().lock();
  switch (pan_->state()) {
    case GestureState::Began: {
      stopMotion();
      tracking_ = dragging_ = true;
      dragStart_ = contentOffset();
      // The content follows the finger from here, not from the touch-down.
      pan_->setTranslation({0, 0}, this);
      flashIndicators(true);
      if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
      break;
    }
    case GestureState::Changed: {
      const Point t = pan_->translationInView(this);
      const Point low = minimumContentOffset(), high = maximumContentOffset();
      Point target = contentOffset();
      // Only axes that can scroll follow the finger; without bounce the offset stops hard at the
      // edges.
      if (canScrollHorizontally()) {
        target.x = dragStart_.x - t.x;
        target.x = bounces_ ? rubberBand(target.x, low.x, high.x) : std::clamp(target.x, low.x, high.x);
      }
      if (canScrollVertically()) {
        target.y = dragStart_.y - t.y;
        target.y = bounces_ ? rubberBand(target.y, low.y, high.y) : std::clamp(target.y, low.y, high.y);
      }
      moveTo(target);
      break;
    }
    case GestureState::Ended:
      release(pan_->velocityInView(this));
      break;
    case GestureState::Cancelled:
      release({0, 0});
      break;
    default:
      break;
  }
}

void ScrollView::release(Point fingerVelocity) {
  tracking_ = false;
  // The finger's velocity is negated: dragging down moves the offset toward smaller y. Axes that
  // cannot scroll get no speed.
  velocity_ = {canScrollHorizontally() ? -fingerVelocity.x : 0, canScrollVertically() ? -fingerVelocity.y : 0};
  const Point at = contentOffset();
  Motion next = Motion::None;
  // Paging comes first; otherwise an offset past an edge springs back, and only one inside the
  // edges may glide if fast enough.
  if (pagingEnabled_) {
    to_ = pageTarget(velocity_);
    toEdge_ = false;
    if (to_ != at) next = Motion::Settling;
  } else if (clamped(at) != at) {
    toEdge_ = true;
    next = Motion::Settling;
  } else if (std::hypot(velocity_.x, velocity_.y) >= kMinimumGlideSpeed) {
    next = Motion::Decelerating;
  }
  const bool decelerate = next != Motion::None;
  // The delegate hears whether motion follows while dragging_ is still set.
  if (auto d = delegate()) d->scrollViewDidEndDragging(*this, decelerate);
  dragging_ = false;
  if (!decelerate) {
    flashIndicators(false);
    return;
  }
  if (auto d = delegate()) d->scrollViewWillBeginDecelerating(*this);
  // The owner may have moved the content meanwhile; start from where it is.
  from_ = contentOffset();
  startMotion(next);
}

// Page width 375 at x 450 (page 1.2): a fast positive speed lands on 750, a fast negative on 375,
// a slow one rounds to 375.
Point ScrollView::pageTarget(Point velocity) const {
  const Size page = bounds().size;
  const Point at = contentOffset();
  auto land = [](double offset, double size, double speed) {
    if (size <= 0) return offset;
    const double pageNo = offset / size;
    if (speed >= kMinimumGlideSpeed) return std::ceil(pageNo) * size;
    if (speed <= -kMinimumGlideSpeed) return std::floor(pageNo) * size;
    return std::round(pageNo) * size;
  };
  Point target = at;
  if (canScrollHorizontally()) target.x = land(at.x, page.width, velocity.x);
  if (canScrollVertically()) target.y = land(at.y, page.height, velocity.y);
  // A page that starts past the last full one is the last page.
  const Point high = maximumContentOffset(), low = minimumContentOffset();
  // Max x 1000 and width 375 make the last page start at 750; the 1e-9 keeps an exact multiple
  // from flooring down a page through rounding error.
  auto lastPage = [](double high, double size) { return size > 0 ? std::floor(high / size + 1e-9) * size : high; };
  target.x = std::clamp(target.x, low.x, std::max(low.x, lastPage(high.x, page.width)));
  target.y = std::clamp(target.y, low.y, std::max(low.y, lastPage(high.y, page.height)));
  return target;
}

void ScrollView::startMotion(Motion motion) {
  stopMotion();
  motion_ = motion;
  startTime_ = lastStep_ = clockSeconds();
  flashIndicators(true);
  const auto frame = std::chrono::duration_cast<foundation::Duration>(std::chrono::duration<double>(kFrameSeconds));
  // The repeating timer calls step every frame until stopMotion cancels it; timer_ 0 means no
  // timer.
  timer_ = foundation::RunLoop::main().addTimer(frame, [this] { step(); }, true);
}

void ScrollView::stopMotion() {
  if (timer_) foundation::RunLoop::main().cancelTimer(timer_);
  timer_ = 0;
  motion_ = Motion::None;
}

void ScrollView::step() {
  // Held because moveTo and finishMotion call the delegate, which may release this view.
  auto keep = weak_from_this().lock();
  const double now = clockSeconds();
  const double dt = now - lastStep_;
  lastStep_ = now;
  if (motion_ == Motion::Decelerating) {
    // Speed decays per millisecond of measured time: a 1/60 s frame keeps 0.998^16.7 ≈ 0.967 of
    // it.
    const double keepRatio = std::pow(kDecelerationPerMs, dt * 1000);
    velocity_ = {velocity_.x * keepRatio, velocity_.y * keepRatio};
    const Point next{contentOffset().x + velocity_.x * dt, contentOffset().y + velocity_.y * dt};
    const Point inside = clamped(next);
    if (inside != next) {
      if (!bounces_) {
        moveTo(inside);
        return finishMotion();
      }
      moveTo(next);
      // Past the edge the glide turns into a spring back to it.
      from_ = next;
      toEdge_ = true;
      motion_ = Motion::Settling;
      startTime_ = now;
      return;
    }
    moveTo(next);
    if (std::hypot(velocity_.x, velocity_.y) < kRestSpeed) finishMotion();
    return;
  }
  // Settling heads for the nearest in-bounds offset from where it began; animating heads for to_.
  const Point target = toEdge_ ? clamped(from_) : to_;
  const double t = std::min(1.0, (now - startTime_) / kScrollAnimationSeconds);
  // Ease-out cubic: halfway through the time, the offset is 1 - 0.5^3 = 0.875 of the way.
  const double eased = 1 - std::pow(1 - t, 3);
  moveTo(t >= 1 ? target : Point{from_.x + (target.x - from_.x) * eased, from_.y + (target.y - from_.y) * eased});
  if (t >= 1) finishMotion();
}

void ScrollView::finishMotion() {
  // Read before stopMotion clears it: animations end with didEndScrollingAnimation, glides and
  // springs with didEndDecelerating.
  const Motion was = motion_;
  stopMotion();
  flashIndicators(false);
  auto d = delegate();
  if (!d) return;
  if (was == Motion::Animating) d->scrollViewDidEndScrollingAnimation(*this);
  else d->scrollViewDidEndDecelerating(*this);
}

void ScrollView::setMinimumZoomScale(double scale) {
  minimumZoom_ = scale;
  maximumZoom_ = std::max(maximumZoom_, scale);
}

void ScrollView::setMaximumZoomScale(double scale) {
  maximumZoom_ = scale;
  minimumZoom_ = std::min(minimumZoom_, scale);
}

void ScrollView::setZoomScale(double scale) { zoomTo(scale, nullptr, false); }

void ScrollView::setZoomScale(double scale, bool animated) { zoomTo(scale, nullptr, animated); }

void ScrollView::zoomToRect(const Rect& rect, bool animated) {
  if (!(rect.width() > 0 && rect.height() > 0)) return;
  const Size b = bounds().size;
  const Point focus = rect.center();
  // The scale that fits the rect: bounds 375×667 and a 100×100 rect give min(3.75, 6.67) = 3.75,
  // centred on the rect's centre in the zoomed view's coordinates.
  zoomTo(std::min(b.width / rect.width(), b.height / rect.height()), &focus, animated);
}

void ScrollView::zoomTo(double scale, const Point* focus, bool animated) {
  auto d = delegate();
  auto target = d ? d->viewForZoomingInScrollView(*this) : nullptr;
  if (!target) return;
  auto change = [&] {
    applyZoom(scale, {0, 0});
    if (!focus) return;
    // Found after the delegate's did zoom, which may have moved the view.
    const Point at = target->convertPointToView(*focus, this);
    const Size b = bounds().size;
    moveTo(clamped({at.x - b.width / 2, at.y - b.height / 2}));
  };
  if (!animated) {
    change();
    return endZooming();
  }
  std::weak_ptr<View> weak = weak_from_this();
  // The end is reported from the completion, through a weak pointer so a freed view is skipped.
  View::animate(kScrollAnimationSeconds, change, [weak](bool) {
    if (auto self = weak.lock()) static_cast<ScrollView&>(*self).endZooming();
  });
}

void ScrollView::endZooming() {
  auto keep = weak_from_this().lock();
  auto d = delegate();
  if (!d) return;
  auto target = d->viewForZoomingInScrollView(*this);
  d->scrollViewDidEndZooming(*this, target.get(), zoom_);
}

void ScrollView::applyZoom(double scale, Point anchor) {
  auto d = delegate();
  auto target = d ? d->viewForZoomingInScrollView(*this) : nullptr;
  if (!target) return;
  // The scale is clamped to the zoom range; an unchanged scale does nothing, not even didZoom.
  const double s = std::clamp(scale, minimumZoom_, maximumZoom_);
  const double old = zoom_;
  if (s == old) return;
  const Size base = target->bounds().size;
  target->setTransform(graphics::AffineTransform::makeScale(s, s));
  // Placing the centre at half the scaled size puts the scaled view's top-left at the content
  // origin.
  target->setCenter({base.width * s / 2, base.height * s / 2});
  zoom_ = s;
  contentSize_ = {base.width * s, base.height * s};
  // The content point under the anchor stays under it.
  const Point at = contentOffset();
  const double ratio = s / old;
  // Offset 0, anchor x 100, zoom 1 to 2: the offset becomes 100, so content point 100, now at 200,
  // stays 100 points in.
  moveTo(clamped({(at.x + anchor.x) * ratio - anchor.x, (at.y + anchor.y) * ratio - anchor.y}));
  updateIndicators();
  if (auto again = delegate()) again->scrollViewDidZoom(*this);
}

void ScrollView::handlePinch() {
  auto keep = weak_from_this().lock();
  switch (pinch_->state()) {
    case GestureState::Began:
      stopMotion();
      zooming_ = true;
      pinchStartZoom_ = zoom_;
      // Falls through so the first pinch scale applies at once; scale is relative to the zoom when
      // the pinch began.
      [[fallthrough]];
    case GestureState::Changed: {
      const Point at = pinch_->locationInView(this);
      // The anchor is the touch point relative to the visible area, not to the content.
      applyZoom(pinchStartZoom_ * pinch_->scale(), {at.x - contentOffset().x, at.y - contentOffset().y});
      break;
    }
    case GestureState::Ended:
    case GestureState::Cancelled:
      zooming_ = false;
      endZooming();
      break;
    default:
      zooming_ = false;
      break;
  }
}

void ScrollView::layoutSubviews() { updateIndicators(); }

void ScrollView::flashIndicators(bool shown) {
  // Screens that clear a scroll view's subviews take the bars too; they come back.
  for (auto* bar : {&vIndicator_, &hIndicator_})
    if (shown && (*bar)->superview() != this) addSubview(*bar);
  // A bar shows only while flashed and allowed by its shows flag.
  vIndicator_->setHidden(!shown || !showsVertical_);
  hIndicator_->setHidden(!shown || !showsHorizontal_);
  updateIndicators();
}

void ScrollView::updateIndicators() {
  const Rect b = bounds();
  const Point low = minimumContentOffset(), high = maximumContentOffset();
  auto place = [](double visible, double content, double offset, double lowOffset, double highOffset) {
    const double track = visible - 2 * kIndicatorMargin;
    // Length is the visible share of the track, at least 7: track 663 with content 1334 gives
    // 331.5; halfway through the range the bar starts at 2 + 165.75.
    const double length = std::max(kIndicatorMinimumLength, content > 0 ? track * std::min(1.0, visible / content) : track);
    const double progress = highOffset > lowOffset ? std::clamp((offset - lowOffset) / (highOffset - lowOffset), 0.0, 1.0) : 0;
    return std::pair{kIndicatorMargin + (track - length) * progress, length};
  };
  if (!vIndicator_->isHidden()) {
    auto [y, h] = place(b.height(), contentSize_.height, b.y(), low.y, high.y);
    // Bars live among the content, so they are placed in bounds coordinates, 1 point in from the
    // edge, and kept as the top subviews.
    vIndicator_->setFrame({b.x() + b.width() - kIndicatorWidth - 1, b.y() + y, kIndicatorWidth, h});
    if (subviews().back() != vIndicator_) bringSubviewToFront(vIndicator_.get());
  }
  if (!hIndicator_->isHidden()) {
    auto [x, w] = place(b.width(), contentSize_.width, b.x(), low.x, high.x);
    hIndicator_->setFrame({b.x() + x, b.y() + b.height() - kIndicatorWidth - 1, w, kIndicatorWidth});
    if (subviews().back() != hIndicator_) bringSubviewToFront(hIndicator_.get());
  }
}

bool ScrollView::handleStatusBarTap() {
  std::vector<ScrollView*> found;
  for (auto& window : Application::shared().windows())
    if (!window->isHidden()) collectScrollsToTop(*window, found);
  // Zero or several candidates leave the tap unhandled.
  if (found.size() != 1) return false;
  ScrollView& scroll = *found.front();
  scroll.setContentOffset({scroll.contentOffset().x, scroll.minimumContentOffset().y}, true);
  return true;
}

}  // namespace ui
