#pragma once
#include <cairo.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Internal to graphics: decoders and encoders between file bytes and ARGB32
// premultiplied Cairo image surfaces. Decoders return null (or nothing) for
// data they cannot read, and never read past the bytes given.
namespace graphics::detail {

// Guards against pictures whose header promises more than memory allows.
bool acceptablePixelSize(unsigned long width, unsigned long height);

// An ARGB32 surface of that size, or null.
cairo_surface_t* newSurface(int width, int height);

inline std::uint32_t premultiplied(unsigned r, unsigned g, unsigned b, unsigned a) {
  const auto mul = [a](unsigned c) { return (c * a + 127) / 255; };
  return (a << 24) | (mul(r) << 16) | (mul(g) << 8) | mul(b);
}

inline std::uint32_t* row(cairo_surface_t* surface, int y) {
  return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                          static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface));
}

// A decoded surface known to be opaque in every pixel (a picture without
// transparency, read whole): drawing may leave out what it covers.
void markOpaque(cairo_surface_t* surface);
bool isMarkedOpaque(cairo_surface_t* surface);

// Straight (not premultiplied) 8-bit RGBA of one row.
void unpremultipliedRow(cairo_surface_t* surface, int y, unsigned char* rgba);

cairo_surface_t* decodePng(std::string_view bytes);
cairo_surface_t* decodeJpeg(std::string_view bytes);
// The first frame only unless allFrames.
std::vector<cairo_surface_t*> decodeGif(std::string_view bytes, bool allFrames);

std::string encodePng(cairo_surface_t* surface);
std::string encodeJpeg(cairo_surface_t* surface, int quality);

}  // namespace graphics::detail
