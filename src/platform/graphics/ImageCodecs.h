#pragma once
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Image.h"

// Internal to graphics: decoders and encoders between file bytes and ARGB32
// premultiplied Cairo image surfaces. Decoders return null (or nothing) for
// data they cannot read, and never read past the bytes given.
namespace graphics::detail {

// Guards against pictures whose header promises more than memory allows.
bool acceptablePixelSize(unsigned long width, unsigned long height);
// Pictures whose every pixel is held at once while they decode (a GIF's
// canvas, an interlaced PNG) have a lower cap; so have all the frames of
// an animation together, which is also what bounds their decoding time.
bool acceptableHeldSize(unsigned long width, unsigned long height);
constexpr unsigned long kMaxAnimationPixels = 64ul * 1024 * 1024;

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

// The pixels a picture of the whole size needs to be drawn into the box:
// its aspect kept, never more than the whole.
PixelSize neededSize(PixelSize whole, const DrawnSize& drawn);

// Whether a picture of the width and height has clearly more pixels than
// the size: within half again as many it is drawn as it is, as another
// pass would cost more time than it saves memory.
bool shrinks(int width, int height, PixelSize size);
// The surface shrunk once to the size where it shrinks; takes over the
// reference it is given.
cairo_surface_t* shrunkTo(cairo_surface_t* surface, PixelSize size);

struct Decoded {
  cairo_surface_t* surface = nullptr;
  PixelSize whole;  // as the header says
};
struct DecodedFrames {
  std::vector<cairo_surface_t*> frames;
  PixelSize whole;
};

// An ARGB32 surface of that size, or null.
cairo_surface_t* newSurface(int width, int height);
// Whether the large surfaces made from now on take huge pages (see
// Image::beginLaunch); small pages unless told.
void mapLargeSurfacesOnHugePages(bool huge);
// How many large surfaces' pixels are kept for the next of their sizes.
std::size_t keptSpareMappings();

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

// Each reads its header first and refuses a picture over the caps before
// decoding anything; each gives at least the needed size for the box, and
// PNG and GIF no more than that.
Decoded decodePng(std::string_view bytes, const DrawnSize& drawn = {});
Decoded decodeJpeg(std::string_view bytes, const DrawnSize& drawn = {});
// The first frame only unless allFrames.
DecodedFrames decodeGif(std::string_view bytes, bool allFrames, const DrawnSize& drawn = {});

std::string encodePng(cairo_surface_t* surface);
std::string encodeJpeg(cairo_surface_t* surface, int quality);

}  // namespace graphics::detail
