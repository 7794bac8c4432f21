#include <png.h>

#include <vector>

#include "platform/graphics/ImageCodecs.h"

namespace graphics::detail {

cairo_surface_t* decodePng(std::string_view bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return nullptr;
  if (!acceptablePixelSize(image.width, image.height)) {
    png_image_free(&image);
    return nullptr;
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return nullptr;
  }
  cairo_surface_t* surface = newSurface(static_cast<int>(image.width), static_cast<int>(image.height));
  if (!surface) return nullptr;
  cairo_surface_flush(surface);
  const unsigned char* in = rgba.data();
  for (int y = 0; y < static_cast<int>(image.height); ++y) {
    std::uint32_t* out = row(surface, y);
    for (unsigned x = 0; x < image.width; ++x, in += 4) out[x] = premultiplied(in[0], in[1], in[2], in[3]);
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
