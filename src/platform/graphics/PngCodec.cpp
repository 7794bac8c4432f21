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

namespace {

struct MemoryReader {
  std::string_view bytes;
  std::size_t at = 0;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t wanted) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (wanted > reader->bytes.size() - reader->at) png_error(png, "cut short");
  std::memcpy(out, reader->bytes.data() + reader->at, wanted);
  reader->at += wanted;
}

void noWarning(png_structp, png_const_charp) {}

// What a shrinking read keeps between rows. It lives on the heap: libpng
// reports errors by a long jump, which must not cross a frame holding a
// C++ object with a destructor.
struct Shrinking {
  MemoryReader reader;
  png_structp png = nullptr;
  png_infop info = nullptr;
  cairo_surface_t* surface = nullptr;
  std::vector<unsigned char> line;      // one row as read, straight RGBA
  std::vector<int> column;              // the output column of each column read
  std::vector<std::uint32_t> perColumn;  // columns read into each output column
  std::vector<std::uint64_t> sums;      // premultiplied A, R, G, B of the output row under way
  bool opaque = true;
};

void addRow(Shrinking& s) {
  const unsigned char* in = s.line.data();
  for (std::size_t x = 0; x < s.column.size(); ++x, in += 4) {
    const unsigned a = in[3];
    std::uint64_t* sum = &s.sums[static_cast<std::size_t>(s.column[x]) * 4];
    s.opaque = s.opaque && a == 255;
    sum[0] += a;
    sum[1] += (in[0] * a + 127) / 255;
    sum[2] += (in[1] * a + 127) / 255;
    sum[3] += (in[2] * a + 127) / 255;
  }
}

void storeRow(Shrinking& s, int y, std::uint32_t rowsRead) {
  std::uint32_t* out = row(s.surface, y);
  for (std::size_t x = 0; x < s.perColumn.size(); ++x) {
    std::uint64_t* sum = &s.sums[x * 4];
    const std::uint64_t n = std::uint64_t(s.perColumn[x]) * rowsRead;
    const auto mean = [n](std::uint64_t total) { return static_cast<std::uint32_t>((total + n / 2) / n); };
    out[x] = (mean(sum[0]) << 24) | (mean(sum[1]) << 16) | (mean(sum[2]) << 8) | mean(sum[3]);
    sum[0] = sum[1] = sum[2] = sum[3] = 0;
  }
}

// A picture larger than it is drawn, read a row at a time and averaged
// into the smaller surface as it goes: no more than one row of the whole
// picture is ever held.
cairo_surface_t* readShrinking(std::string_view bytes, PixelSize whole, PixelSize size) {
  auto s = std::make_unique<Shrinking>();
  s->reader.bytes = bytes;
  s->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, noWarning);
  if (!s->png) return nullptr;
  s->info = png_create_info_struct(s->png);
  if (!s->info || setjmp(png_jmpbuf(s->png))) {
    png_destroy_read_struct(&s->png, &s->info, nullptr);
    if (s->surface) cairo_surface_destroy(s->surface);
    return nullptr;
  }
  png_set_read_fn(s->png, &s->reader, readFromMemory);
  png_read_info(s->png, s->info);
  png_set_expand(s->png);
  png_set_strip_16(s->png);
  png_set_gray_to_rgb(s->png);
  png_set_add_alpha(s->png, 0xff, PNG_FILLER_AFTER);
  png_read_update_info(s->png, s->info);
  if (png_get_image_width(s->png, s->info) != static_cast<png_uint_32>(whole.width) ||
      png_get_image_height(s->png, s->info) != static_cast<png_uint_32>(whole.height) ||
      png_get_rowbytes(s->png, s->info) != static_cast<std::size_t>(whole.width) * 4)
    png_error(s->png, "unexpected row layout");
  s->surface = newSurface(size.width, size.height);
  if (!s->surface) png_error(s->png, "no memory");
  cairo_surface_flush(s->surface);
  s->line.resize(static_cast<std::size_t>(whole.width) * 4);
  s->column.resize(static_cast<std::size_t>(whole.width));
  s->perColumn.assign(static_cast<std::size_t>(size.width), 0);
  for (int x = 0; x < whole.width; ++x) {
    s->column[x] = static_cast<int>(std::int64_t(x) * size.width / whole.width);
    ++s->perColumn[s->column[x]];
  }
  s->sums.assign(static_cast<std::size_t>(size.width) * 4, 0);
  int outputRow = 0;
  std::uint32_t rowsRead = 0;
  for (int y = 0; y < whole.height; ++y) {
    png_read_row(s->png, s->line.data(), nullptr);
    const int into = static_cast<int>(std::int64_t(y) * size.height / whole.height);
    if (into != outputRow) {
      storeRow(*s, outputRow, rowsRead);
      outputRow = into;
      rowsRead = 0;
    }
    addRow(*s);
    ++rowsRead;
  }
  storeRow(*s, outputRow, rowsRead);
  if (s->opaque) markOpaque(s->surface);
  cairo_surface_mark_dirty(s->surface);
  png_destroy_read_struct(&s->png, &s->info, nullptr);
  return s->surface;
}

cairo_surface_t* readWhole(png_image& image) {
  cairo_surface_t* surface = newSurface(static_cast<int>(image.width), static_cast<int>(image.height));
  if (!surface) return nullptr;
  cairo_surface_flush(surface);
  const bool read = (image.format & PNG_FORMAT_FLAG_COLORMAP) ? readMapped(image, surface) : readDirect(image, surface);
  if (!read) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

}  // namespace

Decoded decodePng(std::string_view bytes, const DrawnSize& drawn) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
  const PixelSize whole{static_cast<int>(image.width), static_cast<int>(image.height)};
  const PixelSize needed = neededSize(whole, drawn);
  // The header's interlace method: an interlaced picture has its rows in
  // passes, so it is held whole before it can be shrunk.
  const bool interlaced = bytes.size() > 28 && bytes[28] != 0;
  Decoded decoded{nullptr, whole};
  if (!acceptablePixelSize(image.width, image.height)) {
    png_image_free(&image);
  } else if (needed == whole || interlaced) {
    if (needed == whole || acceptableHeldSize(image.width, image.height))
      decoded.surface = shrunkTo(readWhole(image), needed);
    png_image_free(&image);
  } else {
    png_image_free(&image);
    decoded.surface = readShrinking(bytes, whole, needed);
  }
  return decoded;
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
