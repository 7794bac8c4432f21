/*
 * Draws the refresh ring as a grey arc on a transparent background, its length set by the owner's
 * progress.
 */
#include "widgets/CircleView.h"

#include <numbers>

#include "widgets/ColorExtend.h"

namespace {

constexpr double kLineWidth = 2;
constexpr double kStartAngle = -std::numbers::pi / 3;
constexpr double kFullSweep = 11 * std::numbers::pi / 6;

}  // namespace

CircleView::CircleView(const graphics::Rect& frame) : ui::View(frame) {
  setBackgroundColor(graphics::Color::clear());
  setOpaque(false);
}

void CircleView::draw(graphics::Canvas& canvas, const graphics::Rect&) const {
  const graphics::Rect b = bounds();
  // Progress 0.5 sweeps 165° from -60° to 105°, and progress 1 stops 30° short of a closed circle;
  // the radius sits 3 points inside half the width.
  canvas.strokeArc(b.center(), b.width() / 2 - 3, kStartAngle, kStartAngle + progress_ * kFullSweep, kLineWidth,
                   getColor("666666"));
}
