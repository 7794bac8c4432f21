/*
 * Icon shapes drawn in the unit square onto a Cairo context whose colour and transform
 * Painter::glyph has already set. The helpers build paths: path, disc and roundRect add sub-paths
 * without painting, so several shapes can collect and be painted by one fill, while line and arcs
 * clear the path and stroke right away. finish turns the solid flag into a fill or an outline
 * stroke. cutOut erases details with the clear operator; that is only correct because
 * Painter::glyph draws each glyph into a group of its own.
 */
#include "Glyphs.h"

#include <cairo.h>

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>

namespace glyphs {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kLine = 0.08;  // the stroke width of outline glyphs

using Pt = std::pair<double, double>;

// The new sub-path leaves no current point, so the first cairo_line_to acts as a move. The current
// path is not cleared, so earlier shapes stay and are painted together with this one.
void path(cairo_t* cr, std::initializer_list<Pt> points, bool closed) {
  cairo_new_sub_path(cr);
  for (const auto& [x, y] : points) cairo_line_to(cr, x, y);
  if (closed) cairo_close_path(cr);
}

// Widths are in unit-square units, so they grow with the glyph: 0.08 in a 24-point square is about
// 1.9 points.
void stroke(cairo_t* cr, double width = kLine) {
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// Either call consumes the path, so the next shape starts empty.
void finish(cairo_t* cr, bool solid) {
  if (solid) cairo_fill(cr);
  else stroke(cr);
}

// Clears any shape that was added but not yet painted, so the stroke covers only these points.
void line(cairo_t* cr, std::initializer_list<Pt> points, double width = kLine) {
  cairo_new_path(cr);
  path(cr, points, false);
  stroke(cr, width);
}

// Its own sub-path, so Cairo draws no connecting line from an earlier point to the start of the
// circle. It only adds the shape; the caller fills or strokes it.
void disc(cairo_t* cr, double x, double y, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
}

// Corners are drawn clockwise from the top right, and each cairo_arc joins the end of the previous
// arc with a straight side. Unlike Painter::roundedRectPath, r is not clamped, so callers keep it
// at or below half of w and h.
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

// Details of a solid glyph are cut out of it, so they show what lies below.
template <typename Draw>
void cutOut(cairo_t* cr, Draw draw) {
  // save and restore limit the clear operator to draw(), so later fills paint normally again.
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  draw();
  cairo_restore(cr);
}

void arcs(cairo_t* cr, double x, double y, int count, double first, double step, double from, double to) {
  for (int i = 0; i < count; ++i) {
    cairo_new_path(cr);
    cairo_arc(cr, x, y, first + step * i, from, to);
    stroke(cr);
  }
}

void speaker(cairo_t* cr, int waves) {
  path(cr, {{0.08, 0.36}, {0.26, 0.36}, {0.48, 0.16}, {0.48, 0.84}, {0.26, 0.64}, {0.08, 0.64}}, true);
  cairo_fill(cr);
  // The body is always filled; only the number of waves differs between speaker1, speaker2 and
  // speaker3.
  arcs(cr, 0.48, 0.5, waves, 0.16, 0.14, -0.8, 0.8);
}

}  // namespace

void chevronLeft(cairo_t* cr, bool) { line(cr, {{0.66, 0.12}, {0.3, 0.5}, {0.66, 0.88}}, 0.1); }

void shareOut(cairo_t* cr, bool) {
  line(cr, {{0.32, 0.38}, {0.12, 0.38}, {0.12, 0.92}, {0.88, 0.92}, {0.88, 0.38}, {0.68, 0.38}});
  line(cr, {{0.5, 0.64}, {0.5, 0.08}});
  line(cr, {{0.32, 0.26}, {0.5, 0.08}, {0.68, 0.26}});
}

void megaphone(cairo_t* cr, bool solid) {
  path(cr, {{0.1, 0.38}, {0.32, 0.38}, {0.72, 0.14}, {0.72, 0.8}, {0.32, 0.58}, {0.1, 0.58}}, true);
  finish(cr, solid);
  line(cr, {{0.3, 0.6}, {0.38, 0.88}});
  // One arc, so step is unused (0). The handle and the arc are stroked in both forms.
  arcs(cr, 0.72, 0.47, 1, 0.17, 0, -0.9, 0.9);
}

void newspaper(cairo_t* cr, bool solid) {
  roundRect(cr, 0.1, 0.16, 0.8, 0.7, 0.06);
  finish(cr, solid);
  auto details = [cr] {
    cairo_rectangle(cr, 0.2, 0.28, 0.26, 0.2);
    cairo_fill(cr);
    line(cr, {{0.56, 0.3}, {0.8, 0.3}}, 0.07);
    line(cr, {{0.56, 0.44}, {0.8, 0.44}}, 0.07);
    line(cr, {{0.2, 0.6}, {0.8, 0.6}}, 0.07);
    line(cr, {{0.2, 0.74}, {0.8, 0.74}}, 0.07);
  };
  // When solid, the details become holes in the filled page. In outline form they are painted
  // inside the outline.
  if (solid) cutOut(cr, details);
  else details();
}

void person(cairo_t* cr, bool solid) {
  disc(cr, 0.5, 0.3, 0.18);
  finish(cr, solid);
  cairo_new_sub_path(cr);
  // y grows downward, so the arc from pi to 2pi is the upper half of a circle whose top is at 0.92
  // - 0.38 = 0.54. Closing the path turns it into a half-disc for the shoulders.
  cairo_arc(cr, 0.5, 0.92, 0.38, kPi, 2 * kPi);
  cairo_close_path(cr);
  finish(cr, solid);
}

void star(cairo_t* cr, bool solid) {
  cairo_new_sub_path(cr);
  // Even points lie on the outer radius and odd points on the inner one, every 36 degrees from
  // straight up. i = 0 gives (0.5, 0.08).
  for (int i = 0; i < 10; ++i) {
    const double r = i % 2 ? 0.19 : 0.46;
    const double a = -kPi / 2 + i * kPi / 5;
    cairo_line_to(cr, 0.5 + r * std::cos(a), 0.54 + r * std::sin(a));
  }
  cairo_close_path(cr);
  finish(cr, solid);
}

void speaker1(cairo_t* cr, bool) { speaker(cr, 1); }
void speaker2(cairo_t* cr, bool) { speaker(cr, 2); }
void speaker3(cairo_t* cr, bool) { speaker(cr, 3); }

void microphone(cairo_t* cr, bool solid) {
  // r is half the 0.28 width, so both ends are fully round.
  roundRect(cr, 0.36, 0.06, 0.28, 0.52, 0.14);
  finish(cr, solid);
  cairo_new_path(cr);
  cairo_arc(cr, 0.5, 0.42, 0.26, 0, kPi);
  stroke(cr);
  line(cr, {{0.5, 0.68}, {0.5, 0.86}});
  line(cr, {{0.34, 0.9}, {0.66, 0.9}});
}

void picture(cairo_t* cr, bool solid) {
  roundRect(cr, 0.08, 0.16, 0.84, 0.68, 0.08);
  finish(cr, solid);
  auto scene = [cr] {
    disc(cr, 0.68, 0.36, 0.08);
    path(cr, {{0.16, 0.76}, {0.4, 0.46}, {0.56, 0.64}, {0.66, 0.54}, {0.84, 0.76}}, true);
    cairo_fill(cr);
  };
  if (solid) cutOut(cr, scene);
  else scene();
}

void videoCamera(cairo_t* cr, bool solid) {
  roundRect(cr, 0.06, 0.26, 0.6, 0.48, 0.08);
  finish(cr, solid);
  path(cr, {{0.72, 0.42}, {0.94, 0.28}, {0.94, 0.72}, {0.72, 0.58}}, true);
  finish(cr, solid);
}

void plus(cairo_t* cr, bool) {
  line(cr, {{0.5, 0.2}, {0.5, 0.8}});
  line(cr, {{0.2, 0.5}, {0.8, 0.5}});
}

void cross(cairo_t* cr, bool) {
  line(cr, {{0.28, 0.28}, {0.72, 0.72}}, 0.1);
  line(cr, {{0.72, 0.28}, {0.28, 0.72}}, 0.1);
}

void check(cairo_t* cr, bool) { line(cr, {{0.22, 0.52}, {0.42, 0.72}, {0.78, 0.3}}, 0.1); }

void pin(cairo_t* cr, bool) {
  cairo_new_sub_path(cr);
  // The arc runs 1.4 pi through the top of the circle, and the line down to the tip closes the
  // teardrop.
  cairo_arc(cr, 0.5, 0.36, 0.3, 0.8 * kPi, 2.2 * kPi);
  cairo_line_to(cr, 0.5, 0.96);
  cairo_close_path(cr);
  cairo_fill(cr);
  cutOut(cr, [cr] {
    disc(cr, 0.5, 0.36, 0.11);
    cairo_fill(cr);
  });
}

void play(cairo_t* cr, bool) {
  path(cr, {{0.36, 0.22}, {0.8, 0.5}, {0.36, 0.78}}, true);
  cairo_fill(cr);
}

void phone(cairo_t* cr, bool) {
  cairo_new_path(cr);
  cairo_arc(cr, 0.66, 0.34, 0.42, 0.55 * kPi, 0.95 * kPi);
  stroke(cr, 0.16);
  disc(cr, 0.27, 0.4, 0.11);
  disc(cr, 0.6, 0.75, 0.11);
  cairo_fill(cr);
}

void bubble(cairo_t* cr, bool solid) {
  roundRect(cr, 0.1, 0.14, 0.8, 0.56, 0.16);
  finish(cr, solid);
  path(cr, {{0.26, 0.66}, {0.22, 0.9}, {0.48, 0.68}}, true);
  cairo_fill(cr);
}

void gear(cairo_t* cr, bool) {
  // Cairo converts coordinates when the rectangle is added, so each tooth keeps its rotation after
  // the restore. All eight teeth and the body are filled by one fill.
  for (int i = 0; i < 8; ++i) {
    cairo_save(cr);
    cairo_translate(cr, 0.5, 0.5);
    cairo_rotate(cr, i * kPi / 4);
    cairo_rectangle(cr, -0.08, -0.46, 0.16, 0.2);
    cairo_restore(cr);
  }
  disc(cr, 0.5, 0.5, 0.32);
  cairo_fill(cr);
  cutOut(cr, [cr] {
    disc(cr, 0.5, 0.5, 0.13);
    cairo_fill(cr);
  });
}

void clock(cairo_t* cr, bool) {
  disc(cr, 0.5, 0.5, 0.4);
  stroke(cr, 0.1);
  line(cr, {{0.5, 0.26}, {0.5, 0.5}, {0.68, 0.6}}, 0.1);
}

void pencil(cairo_t* cr, bool) {
  // The rotation is undone before the fill. The path has already been converted, so the pencil
  // stays at -45 degrees.
  cairo_save(cr);
  cairo_translate(cr, 0.5, 0.5);
  cairo_rotate(cr, -kPi / 4);
  cairo_rectangle(cr, -0.3, -0.1, 0.5, 0.2);
  cairo_rectangle(cr, -0.44, -0.1, 0.1, 0.2);
  path(cr, {{0.24, -0.1}, {0.42, 0}, {0.24, 0.1}}, true);
  cairo_restore(cr);
  cairo_fill(cr);
}

void list(cairo_t* cr, bool) {
  for (double y : {0.28, 0.5, 0.72}) {
    disc(cr, 0.2, y, 0.06);
    cairo_fill(cr);
    line(cr, {{0.36, y}, {0.84, y}});
  }
}

void trash(cairo_t* cr, bool) {
  line(cr, {{0.16, 0.24}, {0.84, 0.24}});
  line(cr, {{0.4, 0.24}, {0.4, 0.12}, {0.6, 0.12}, {0.6, 0.24}});
  line(cr, {{0.24, 0.32}, {0.3, 0.88}, {0.7, 0.88}, {0.76, 0.32}});
  line(cr, {{0.42, 0.42}, {0.43, 0.76}});
  line(cr, {{0.58, 0.42}, {0.57, 0.76}});
}

void gift(cairo_t* cr, bool) {
  cairo_rectangle(cr, 0.16, 0.44, 0.68, 0.46);
  cairo_rectangle(cr, 0.1, 0.3, 0.8, 0.14);
  cairo_fill(cr);
  cutOut(cr, [cr] {
    cairo_rectangle(cr, 0.45, 0.3, 0.1, 0.6);
    cairo_rectangle(cr, 0.1, 0.44, 0.8, 0.04);
    cairo_fill(cr);
  });
  // The rings start after a clear path, so no line joins them. After the first stroke there is no
  // current point, so the second ring also starts on its own.
  cairo_new_path(cr);
  cairo_arc(cr, 0.38, 0.2, 0.1, 0, 2 * kPi);
  stroke(cr);
  cairo_arc(cr, 0.62, 0.2, 0.1, 0, 2 * kPi);
  stroke(cr);
}

void broadcast(cairo_t* cr, bool) {
  disc(cr, 0.5, 0.5, 0.09);
  cairo_fill(cr);
  arcs(cr, 0.5, 0.5, 2, 0.22, 0.16, -0.7, 0.7);
  // The second pair faces left, centred on pi.
  arcs(cr, 0.5, 0.5, 2, 0.22, 0.16, kPi - 0.7, kPi + 0.7);
}

void lens(cairo_t* cr, bool) {
  disc(cr, 0.5, 0.5, 0.34);
  stroke(cr, 0.12);
  disc(cr, 0.5, 0.5, 0.11);
  cairo_fill(cr);
}

}  // namespace glyphs
