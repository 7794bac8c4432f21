/*
 * Draws a twelve-spoke spinner whose bright spoke is worked out from the time since it started,
 * not from a stored counter, so each draw shows the current spoke. Starting shows the view;
 * stopping hides it only when hidesWhenStopped_ is set.
 */
#include "platform/ui/ActivityIndicatorView.h"

#include <chrono>
#include <cmath>
#include <numbers>

namespace ui {
namespace {

constexpr int kSpokes = 12;

double sideOf(ActivityIndicatorStyle style) { return style == ActivityIndicatorStyle::WhiteLarge ? 37 : 20; }

}  // namespace

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorStyle style)
    : View({0, 0, sideOf(style), sideOf(style)}),
      style_(style),
      color_(style == ActivityIndicatorStyle::Gray ? graphics::Color::gray() : graphics::Color::white()) {
  // Starts hidden and lets touches pass, showing only once started.
  setUserInteractionEnabled(false);
  setHidden(true);
}

void ActivityIndicatorView::setColor(graphics::Color color) {
  color_ = color;
  setNeedsDisplay();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
  hidesWhenStopped_ = hides;
  if (!animating_) setHidden(hides);
}

void ActivityIndicatorView::startAnimating() {
  // The start time is reset only when not already running, so a repeated start does not jump the
  // spokes back.
  if (!animating_) started_ = foundation::now();
  animating_ = true;
  setHidden(false);
  setNeedsDisplay();
}

void ActivityIndicatorView::stopAnimating() {
  animating_ = false;
  if (hidesWhenStopped_) setHidden(true);
  setNeedsDisplay();
}

int ActivityIndicatorView::leadingSpoke() const {
  if (!animating_) return 0;
  const double elapsed = std::chrono::duration<double>(foundation::now() - started_).count();
  // One spoke each twelfth of a second: after 1.3 s, floor(15.6) = 15, and 15 % 12 makes spoke 3
  // the bright one.
  return static_cast<int>(std::floor(elapsed * kSpokes)) % kSpokes;
}

graphics::Size ActivityIndicatorView::sizeThatFits(graphics::Size) const {
  return {sideOf(style_), sideOf(style_)};
}

void ActivityIndicatorView::draw(graphics::Canvas& canvas, const graphics::Rect&) const {
  const graphics::Rect b = bounds();
  const double radius = std::min(b.width(), b.height()) / 2;
  const double length = radius * 0.45, width = std::max(1.5, radius * 0.16);
  const int lead = leadingSpoke();
  canvas.save();
  canvas.translate(b.midX(), b.midY());
  for (int i = 0; i < kSpokes; ++i) {
    // The spokes behind the bright one fade out round the circle.
    const int behind = (lead - i + kSpokes) % kSpokes;
    // With the bright spoke at 3, spoke 3 has alpha 1, spoke 2 is one behind at about 0.94, and
    // spoke 4 is eleven behind at the faintest, 0.3.
    const double alpha = 1.0 - 0.7 * behind / (kSpokes - 1);
    canvas.save();
    canvas.rotate(2 * std::numbers::pi * i / kSpokes);
    // Each spoke runs from the rim inward for 45% of the radius, rounded at its ends, before the
    // rotation turns it into place.
    canvas.fillRoundedRect({-width / 2, -radius, width, length}, width / 2, color_.withAlpha(color_.alpha * alpha));
    canvas.restore();
  }
  canvas.restore();
}

}  // namespace ui
