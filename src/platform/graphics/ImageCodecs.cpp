#include "platform/graphics/ImageCodecs.h"

#include <algorithm>

namespace graphics::detail {

bool acceptablePixelSize(unsigned long width, unsigned long height) {
  constexpr unsigned long kMaxSide = 16384;
  constexpr unsigned long kMaxPixels = 64ul * 1024 * 1024;
  return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

cairo_surface_t* newSurface(int width, int height) {
  if (!acceptablePixelSize(static_cast<unsigned long>(width), static_cast<unsigned long>(height))) return nullptr;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  return surface;
}

void unpremultipliedRow(cairo_surface_t* surface, int y, unsigned char* rgba) {
  const std::uint32_t* pixels = row(surface, y);
  const int width = cairo_image_surface_get_width(surface);
  for (int x = 0; x < width; ++x, rgba += 4) {
    const std::uint32_t p = pixels[x];
    const unsigned a = p >> 24;
    const auto un = [a](unsigned c) { return a == 0 ? 0u : std::min(255u, (c * 255 + a / 2) / a); };
    rgba[0] = static_cast<unsigned char>(un((p >> 16) & 0xff));
    rgba[1] = static_cast<unsigned char>(un((p >> 8) & 0xff));
    rgba[2] = static_cast<unsigned char>(un(p & 0xff));
    rgba[3] = static_cast<unsigned char>(a);
  }
}

}  // namespace graphics::detail
