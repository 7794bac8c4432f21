#include <png.h>

#include <cstdint>
#include <vector>

#include "platform/graphics/ImageCodecs.h"

namespace graphics::detail {
namespace {

// Cairo keeps a pixel as one native 32-bit word, alpha in the top byte.
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr png_uint_32 kSurfaceOrder = PNG_FORMAT_BGRA;
#else
constexpr png_uint_32 kSurfaceOrder = PNG_FORMAT_ARGB;
#endif

}  // namespace

cairo_surface_t* decodePng(std::string_view bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return nullptr;
  if (!acceptablePixelSize(image.width, image.height)) {
    png_image_free(&image);
    return nullptr;
  }
  // Straight into the surface in its own byte order: a picture without
  // alpha is already premultiplied, and one with alpha is premultiplied in
  // place, with no copy in between.
  const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = kSurfaceOrder;
  cairo_surface_t* surface = newSurface(static_cast<int>(image.width), static_cast<int>(image.height));
  if (!surface) {
    png_image_free(&image);
    return nullptr;
  }
  cairo_surface_flush(surface);
  if (!png_image_finish_read(&image, nullptr, cairo_image_surface_get_data(surface),
                             cairo_image_surface_get_stride(surface), nullptr)) {
    png_image_free(&image);
    cairo_surface_destroy(surface);
    return nullptr;
  }
  if (alpha) {
    for (int y = 0; y < static_cast<int>(image.height); ++y) {
      std::uint32_t* pixels = row(surface, y);
      for (unsigned x = 0; x < image.width; ++x) {
        const std::uint32_t p = pixels[x];
        const unsigned a = p >> 24;
        if (a != 255) pixels[x] = premultiplied((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff, a);
      }
    }
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

std::string encodePng(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(cairo_image_surface_get_width(surface));
  image.height = static_cast<png_uint_32>(cairo_image_surface_get_height(surface));
  image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
  for (png_uint_32 y = 0; y < image.height; ++y) {
    unpremultipliedRow(surface, static_cast<int>(y), rgba.data() + static_cast<std::size_t>(y) * image.width * 4);
  }
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) return {};
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}

}  // namespace graphics::detail
