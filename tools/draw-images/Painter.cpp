/*
 * Draws one picture onto an ARGB32 Cairo image surface. The constructor scales the context so
 * every caller works in points. Each drawing method starts its own path and sets its own colour
 * and width, so no shape leaks into the next call; strokeRoundedRect also resets the dash. Glyphs
 * are drawn in an isolated group, and text is laid out by the platform Canvas and then composited
 * as pixels. writePng passes the finished pixels to graphics::Image.
 */
#include "Painter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Image.h"

using graphics::Color;
using graphics::Point;
using graphics::Rect;

// The pixel size is the points times the scale, rounded: 44 by 30 points at scale 2 gives 88 by 60
// pixels. After cairo_scale, all coordinates are in points, and the round caps and joins apply to
// every later stroke, glyphs included.
Painter::Painter(graphics::Size points, double scale)
    : size_(points),
      scale_(scale),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::lround(points.width * scale)),
                                          static_cast<int>(std::lround(points.height * scale)))),
      cr_(cairo_create(surface_)) {
  cairo_scale(cr_, scale, scale);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
}

Painter::~Painter() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

void Painter::setColor(Color c) { cairo_set_source_rgba(cr_, c.red, c.green, c.blue, c.alpha); }

// The radius is clamped to half of the shorter side. A 40 by 20 rect asked for radius 40 gets 10,
// which makes a capsule, and radius 0 gives square corners.
void Painter::roundedRectPath(const Rect& r, double radius) {
  radius = std::min({radius, r.width() / 2, r.height() / 2});
  constexpr double quarter = std::numbers::pi / 2;
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, r.maxX() - radius, r.minY() + radius, radius, -quarter, 0);
  cairo_arc(cr_, r.maxX() - radius, r.maxY() - radius, radius, 0, quarter);
  cairo_arc(cr_, r.minX() + radius, r.maxY() - radius, radius, quarter, 2 * quarter);
  cairo_arc(cr_, r.minX() + radius, r.minY() + radius, radius, 2 * quarter, 3 * quarter);
  cairo_close_path(cr_);
}

void Painter::fillRect(const Rect& rect, Color color) { fillRoundedRect(rect, 0, color); }

void Painter::fillRoundedRect(const Rect& rect, double radius, Color color) {
  cairo_new_path(cr_);
  roundedRectPath(rect, radius);
  setColor(color);
  cairo_fill(cr_);
}

// A 100 by 40 rect stroked 2 wide traces the 98 by 38 rect at (1, 1), so the outer edge stays on
// the rect. The radius shrinks by the same half width so the outer curve keeps the requested
// radius.
void Painter::strokeRoundedRect(const Rect& rect, double radius, double width, Color color, double dash) {
  // The line lies inside the rect, as a layer border does.
  const Rect inner{rect.x() + width / 2, rect.y() + width / 2, rect.width() - width, rect.height() - width};
  cairo_new_path(cr_);
  roundedRectPath(inner, radius - width / 2);
  setColor(color);
  cairo_set_line_width(cr_, width);
  // One dash length gives equal on and off runs; the dash is cleared after the stroke so later
  // strokes are solid.
  if (dash > 0) cairo_set_dash(cr_, &dash, 1, 0);
  cairo_stroke(cr_);
  cairo_set_dash(cr_, nullptr, 0, 0);
}

// The radius is clamped in roundedRectPath, so a square rect gives a circle and any other rect
// gives a capsule.
void Painter::fillDisc(const Rect& rect, Color color) { fillRoundedRect(rect, std::max(rect.width(), rect.height()), color); }

void Painter::strokeDisc(const Rect& rect, double width, Color color) {
  strokeRoundedRect(rect, std::max(rect.width(), rect.height()), width, color);
}

void Painter::verticalGradient(const Rect& rect, Color top, Color bottom) {
  // The gradient runs from minY to maxY in points, so the colour stops line up with the rect's
  // edges. cairo_set_source takes its own reference, so destroying the pattern after the fill is
  // allowed.
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, rect.minY(), 0, rect.maxY());
  cairo_pattern_add_color_stop_rgba(gradient, 0, top.red, top.green, top.blue, top.alpha);
  cairo_pattern_add_color_stop_rgba(gradient, 1, bottom.red, bottom.green, bottom.blue, bottom.alpha);
  cairo_new_path(cr_);
  cairo_rectangle(cr_, rect.x(), rect.y(), rect.width(), rect.height());
  cairo_set_source(cr_, gradient);
  cairo_fill(cr_);
  cairo_pattern_destroy(gradient);
}

void Painter::polyline(const std::vector<Point>& points, double width, Color color) {
  cairo_new_path(cr_);
  // After cairo_new_path the first cairo_line_to acts as a move; an empty list strokes nothing.
  for (const Point& p : points) cairo_line_to(cr_, p.x, p.y);
  setColor(color);
  cairo_set_line_width(cr_, width);
  cairo_stroke(cr_);
}

void Painter::glyph(Glyph glyph, const Rect& rect, Color color, bool solid) {
  // The square is centred in the rect: for a 40 by 24 rect at the origin, side is 24 and the unit
  // square starts at (8, 0).
  const double side = std::min(rect.width(), rect.height());
  cairo_save(cr_);
  // A group of its own, so a glyph that cuts its details out with the clear
  // operator cuts them out of itself only, not of what lies below it.
  cairo_push_group(cr_);
  cairo_translate(cr_, rect.midX() - side / 2, rect.midY() - side / 2);
  cairo_scale(cr_, side, side);
  cairo_new_path(cr_);
  setColor(color);
  glyph(cr_, solid);
  // The group is painted at full opacity; the colour was already applied inside it.
  cairo_pop_group_to_source(cr_);
  cairo_paint(cr_);
  cairo_restore(cr_);
}

void Painter::text(std::string_view text, const Rect& rect, const graphics::Font& font, Color color,
                   graphics::TextAlignment alignment) {
  const graphics::TextOptions options{alignment, graphics::LineBreakMode::WordWrap, 0};
  // The height is measured with wrapping inside the rect's width, so the box can then be centred.
  // For a rect at y 10 that is 40 high, with text needing 20, the text is drawn at y 20.
  const graphics::Size needed = graphics::measureText(text, font, rect.size, options);
  // The canvas has the picture's full size and scale, so its pixels line up one to one with this
  // surface.
  graphics::Canvas canvas(size_, scale_);
  canvas.drawText(text, font, color, {rect.x(), rect.midY() - needed.height / 2, rect.width(), needed.height}, options);
  const graphics::Image lines = canvas.takeImage();
  // Cairo only reads the pixels here; the image keeps them alive meanwhile.
  cairo_surface_t* layer = cairo_image_surface_create_for_data(const_cast<unsigned char*>(lines.pixelData()),
                                                               CAIRO_FORMAT_ARGB32, lines.pixelWidth(),
                                                               lines.pixelHeight(), lines.bytesPerRow());
  cairo_save(cr_);
  // The identity matrix stops the pixel layer from being scaled a second time by the points scale.
  cairo_identity_matrix(cr_);
  cairo_set_source_surface(cr_, layer, 0, 0);
  cairo_paint(cr_);
  cairo_restore(cr_);
  cairo_surface_destroy(layer);
}

bool Painter::writePng(const std::string& path) const {
  // Flushing writes any pending Cairo drawing into the pixel data before it is read.
  cairo_surface_flush(surface_);
  // Written as the app writes pictures: the smallest exact kind of file,
  // which is also the quickest to decode.
  return graphics::Image::fromPixels(cairo_image_surface_get_width(surface_), cairo_image_surface_get_height(surface_),
                                     cairo_image_surface_get_data(surface_), cairo_image_surface_get_stride(surface_),
                                     scale_)
      .writePng(path);
}
