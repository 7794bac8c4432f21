/*
 * Times a bare Cairo white fill, the floor the drawing benchmarks are set beside: the surface is
 * made once and a new context fills it each iteration.
 */
#include "support/BareFill.h"

#include <cairo.h>

namespace benchsupport {

void bareFill(benchmark::State& state, double width, double height, double scale) {
  // Pixels are points times scale, truncated: 375 points at 2 give 750; cairo_scale lets the
  // rectangle stay in points.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width * scale), int(height * scale));
  for (auto _ : state) {
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
  }
  cairo_surface_destroy(surface);
}

}  // namespace benchsupport
