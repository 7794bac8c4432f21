#include <png.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_map>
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
constexpr std::size_t kMapSize = 256;

// A picture's pixels as the file will hold them: straight RGBA, with a
// colour map of its colours when it has few enough for one.
struct Pixels {
  std::vector<unsigned char> rgba;
  bool opaque = true;
  std::vector<std::uint32_t> colours;  // RGBA bytes as words, by map index
  std::vector<unsigned char> indices;  // one per pixel, when mapped
};

Pixels pixelsOf(cairo_surface_t* surface) {
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  const std::size_t count = std::size_t(width) * std::size_t(height);
  Pixels out;
  out.rgba.resize(count * 4);
  for (int y = 0; y < height; ++y)
    unpremultipliedRow(surface, y, out.rgba.data() + static_cast<std::size_t>(y) * width * 4);
  for (std::size_t i = 0; out.opaque && i < count; ++i) out.opaque = out.rgba[i * 4 + 3] == 255;
  std::unordered_map<std::uint32_t, unsigned char> index;
  out.indices.resize(count);
  std::uint32_t last = 0;
  unsigned char lastIndex = 0;
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t colour;
    std::memcpy(&colour, out.rgba.data() + i * 4, 4);
    if (i == 0 || colour != last) {
      auto [it, added] = index.try_emplace(colour, static_cast<unsigned char>(out.colours.size()));
      if (added) {
        if (out.colours.size() == kMapSize) {
          out.colours.clear();
          out.indices.clear();
          break;
        }
        out.colours.push_back(colour);
      }
      last = colour;
      lastIndex = it->second;
    }
    out.indices[i] = lastIndex;
  }
  return out;
}

// A file of few colours decodes to indices and its colour map, premultiplied
// once per colour: inflating a byte a pixel instead of three or four is
// most of a large picture's decoding. Each row's indices land at the start
// of its row of the surface and are widened in place from the right, so no
// other buffer is touched.
bool readMapped(png_image& image, cairo_surface_t* surface) {
  image.format = kSurfaceOrder | PNG_FORMAT_FLAG_COLORMAP;
  std::vector<unsigned char> colourMap(PNG_IMAGE_COLORMAP_SIZE(image));
  const int stride = cairo_image_surface_get_stride(surface);
  if (!png_image_finish_read(&image, nullptr, cairo_image_surface_get_data(surface), stride, colourMap.data()))
    return false;
  std::array<std::uint32_t, kMapSize> surfaceColours{};
  bool opaque = true;
  for (unsigned i = 0; i < image.colormap_entries && i < kMapSize; ++i) {
    std::uint32_t p;
    std::memcpy(&p, colourMap.data() + i * 4, 4);
    const unsigned a = p >> 24;
    opaque = opaque && a == 255;
    surfaceColours[i] = a == 255 ? p : premultiplied((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff, a);
  }
  if (opaque) markOpaque(surface);
  for (png_uint_32 y = 0; y < image.height; ++y) {
    std::uint32_t* pixels = row(surface, static_cast<int>(y));
    const unsigned char* indices = reinterpret_cast<const unsigned char*>(pixels);
    // Pixel x is written over bytes 4x to 4x + 3, never over an index left
    // of x that is still to be read.
    for (png_uint_32 x = image.width; x-- > 0;) pixels[x] = surfaceColours[indices[x]];
  }
  return true;
}

// Straight into the surface in its own byte order: a picture without alpha
// is already premultiplied, and one with alpha is premultiplied in place,
// with no copy in between.
bool readDirect(png_image& image, cairo_surface_t* surface) {
  const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = kSurfaceOrder;
  if (!png_image_finish_read(&image, nullptr, cairo_image_surface_get_data(surface),
                             cairo_image_surface_get_stride(surface), nullptr))
    return false;
  if (!alpha) markOpaque(surface);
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
  return true;
}

}  // namespace

cairo_surface_t* decodePng(std::string_view bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return nullptr;
  if (!acceptablePixelSize(image.width, image.height)) {
    png_image_free(&image);
    return nullptr;
  }
  cairo_surface_t* surface = newSurface(static_cast<int>(image.width), static_cast<int>(image.height));
  if (!surface) {
    png_image_free(&image);
    return nullptr;
  }
  cairo_surface_flush(surface);
  const bool read = (image.format & PNG_FORMAT_FLAG_COLORMAP) ? readMapped(image, surface) : readDirect(image, surface);
  if (!read) {
    png_image_free(&image);
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

// The smallest exact file of the three kinds: a colour map for a picture of
// at most 256 colours, RGB for an opaque one, RGBA otherwise.
std::string encodePng(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(cairo_image_surface_get_width(surface));
  image.height = static_cast<png_uint_32>(cairo_image_surface_get_height(surface));
  Pixels pixels = pixelsOf(surface);
  const void* buffer = pixels.rgba.data();
  std::vector<unsigned char> colourMap;
  if (!pixels.colours.empty()) {
    image.format = pixels.opaque ? PNG_FORMAT_RGB_COLORMAP : PNG_FORMAT_RGBA_COLORMAP;
    image.colormap_entries = static_cast<png_uint_32>(pixels.colours.size());
    const std::size_t channels = pixels.opaque ? 3 : 4;
    for (const std::uint32_t colour : pixels.colours) {
      unsigned char rgba[4];
      std::memcpy(rgba, &colour, 4);
      colourMap.insert(colourMap.end(), rgba, rgba + channels);
    }
    buffer = pixels.indices.data();
  } else if (pixels.opaque) {
    // RGBA to RGB in place: each pixel moves to a lower address.
    for (std::size_t i = 0, n = std::size_t(image.width) * image.height; i < n; ++i)
      std::memmove(pixels.rgba.data() + i * 3, pixels.rgba.data() + i * 4, 3);
    image.format = PNG_FORMAT_RGB;
  } else {
    image.format = PNG_FORMAT_RGBA;
  }
  const void* map = colourMap.empty() ? nullptr : colourMap.data();
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, buffer, 0, map)) return {};
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, buffer, 0, map)) return {};
  out.resize(size);
  return out;
}

}  // namespace graphics::detail
