#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/graphics/ImageCodecs.h"

namespace graphics::detail {
namespace {

struct Reader {
  std::string_view bytes;
  std::size_t at = 0;
};

int readBytes(GifFileType* gif, GifByteType* out, int wanted) {
  auto* reader = static_cast<Reader*>(gif->UserData);
  const std::size_t n = std::min(static_cast<std::size_t>(std::max(wanted, 0)), reader->bytes.size() - reader->at);
  std::memcpy(out, reader->bytes.data() + reader->at, n);
  reader->at += n;
  return static_cast<int>(n);
}

// The frames a GIF holds, counted by stepping over its blocks without
// decoding any: what an animation costs is known before it is paid.
std::size_t countFrames(std::string_view bytes) {
  const auto byte = [&bytes](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
  const auto colourTable = [&byte](std::size_t flagsAt) {
    return (byte(flagsAt) & 0x80) ? std::size_t(3) << ((byte(flagsAt) & 7) + 1) : 0;
  };
  if (bytes.size() < 13) return 0;
  std::size_t at = 13 + colourTable(10);
  const auto skipSubBlocks = [&] {
    while (at < bytes.size()) {
      const std::size_t length = byte(at++);
      if (length == 0) return;
      at += length;
    }
  };
  std::size_t frames = 0;
  while (at < bytes.size()) {
    const unsigned char introducer = byte(at++);
    if (introducer == 0x21) {
      ++at;  // the extension's label
      skipSubBlocks();
    } else if (introducer == 0x2c) {
      if (at + 9 >= bytes.size()) break;
      at += 9 + colourTable(at + 8) + 1;  // the descriptor, its colours, the code size
      skipSubBlocks();
      ++frames;
    } else {
      break;  // the trailer, or bytes that are no block
    }
  }
  return frames;
}

struct Frame {
  int left, top, right, bottom;  // clipped to the logical screen
};

// Reads the frame's lines one at a time, in the order they are stored,
// and hands each pixel of the logical screen that the frame paints to
// `paint` (x, y, its colour), skipping transparent ones.
template <class Paint>
bool readFrameLines(GifFileType* gif, int transparent, std::vector<GifByteType>& line, Paint paint) {
  const GifImageDesc& desc = gif->Image;
  const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
  const int width = gif->SWidth, height = gif->SHeight;
  const Frame f{std::clamp(desc.Left, 0, width), std::clamp(desc.Top, 0, height),
                std::clamp(desc.Left + desc.Width, 0, width), std::clamp(desc.Top + desc.Height, 0, height)};
  line.resize(static_cast<std::size_t>(desc.Width));
  // Interlaced lines come in four passes: every eighth from 0, every
  // eighth from 4, every fourth from 2, every second from 1.
  static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
  const int passes = desc.Interlace ? 4 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const int start = desc.Interlace ? kStart[pass] : 0, step = desc.Interlace ? kStep[pass] : 1;
    for (int i = start; i < desc.Height; i += step) {
      if (DGifGetLine(gif, line.data(), desc.Width) != GIF_OK) return false;
      const int y = desc.Top + i;
      if (!map || y < f.top || y >= f.bottom) continue;
      for (int x = f.left; x < f.right; ++x) {
        const int index = line[x - desc.Left];
        if (index == transparent || index >= map->ColorCount) continue;
        paint(x, y, map->Colors[index]);
      }
    }
  }
  return true;
}

// Decodes the frame straight onto the canvas.
bool paintFrame(GifFileType* gif, int transparent, std::vector<std::uint32_t>& canvas, std::vector<GifByteType>& line) {
  const auto width = static_cast<std::size_t>(gif->SWidth);
  return readFrameLines(gif, transparent, line, [&](int x, int y, const GifColorType& c) {
    canvas[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)] =
        premultiplied(c.Red, c.Green, c.Blue, 255);
  });
}

// The first frame alone, shrunk to the size as its lines are read, each
// pixel of the size the mean of the box of the picture it covers: a page's
// picture drawn at the screen's width holds no canvas of the picture's
// whole size while it decodes (eight of 2400 × 2400 decoding at once held
// 46 MB each, the canvas and a surface of it).
cairo_surface_t* shrunkFirstFrame(GifFileType* gif, int transparent, PixelSize size, std::vector<GifByteType>& line) {
  const int width = gif->SWidth, height = gif->SHeight;
  const auto outWidth = static_cast<std::size_t>(size.width);
  // Where each column and row of the picture lands, and how many land in
  // each column and row of the size.
  std::vector<int> column(static_cast<std::size_t>(width)), rowOf(static_cast<std::size_t>(height));
  std::vector<std::uint32_t> columns(outWidth), rows(static_cast<std::size_t>(size.height));
  for (int x = 0; x < width; ++x) ++columns[column[x] = static_cast<int>(std::int64_t{x} * size.width / width)];
  for (int y = 0; y < height; ++y) ++rows[rowOf[y] = static_cast<int>(std::int64_t{y} * size.height / height)];
  // Alpha, red, green and blue summed: a held picture's pixels times 255
  // stay within 32 bits.
  std::vector<std::array<std::uint32_t, 4>> sums(outWidth * static_cast<std::size_t>(size.height));
  const bool read = readFrameLines(gif, transparent, line, [&](int x, int y, const GifColorType& c) {
    auto& sum = sums[static_cast<std::size_t>(rowOf[y]) * outWidth + static_cast<std::size_t>(column[x])];
    sum[0] += 255;
    sum[1] += c.Red;
    sum[2] += c.Green;
    sum[3] += c.Blue;
  });
  if (!read) return nullptr;
  cairo_surface_t* surface = newSurface(size.width, size.height);
  if (!surface) return nullptr;
  cairo_surface_flush(surface);
  for (int y = 0; y < size.height; ++y) {
    std::uint32_t* out = row(surface, y);
    for (std::size_t x = 0; x < outWidth; ++x) {
      const auto& sum = sums[static_cast<std::size_t>(y) * outWidth + x];
      const std::uint32_t box = rows[static_cast<std::size_t>(y)] * columns[x];
      const auto mean = [box](std::uint32_t total) { return (total + box / 2) / box; };
      out[x] = (mean(sum[0]) << 24) | (mean(sum[1]) << 16) | (mean(sum[2]) << 8) | mean(sum[3]);
    }
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

void dispose(const GifFileType* gif, const GraphicsControlBlock& control, const std::vector<std::uint32_t>& before,
             std::vector<std::uint32_t>& canvas) {
  const GifImageDesc& desc = gif->Image;
  const int width = gif->SWidth, height = gif->SHeight;
  if (control.DisposalMode == DISPOSE_BACKGROUND) {
    const int left = std::clamp(desc.Left, 0, width), right = std::clamp(desc.Left + desc.Width, 0, width);
    for (int y = std::clamp(desc.Top, 0, height), bottom = std::clamp(desc.Top + desc.Height, 0, height); y < bottom;
         ++y) {
      std::fill_n(canvas.begin() + static_cast<std::ptrdiff_t>(y) * width + left, right - left, 0u);
    }
  } else if (control.DisposalMode == DISPOSE_PREVIOUS) {
    canvas = before;
  }
}

cairo_surface_t* surfaceOf(const std::vector<std::uint32_t>& canvas, int width, int height, PixelSize size) {
  cairo_surface_t* surface = newSurface(width, height);
  if (!surface) return nullptr;
  cairo_surface_flush(surface);
  for (int y = 0; y < height; ++y) {
    std::memcpy(row(surface, y), canvas.data() + static_cast<std::size_t>(y) * width, width * sizeof(std::uint32_t));
  }
  cairo_surface_mark_dirty(surface);
  return shrunkTo(surface, size);
}

// Reads the records one after another, a frame at a time: each frame is
// decoded onto the canvas, kept at the size drawn, and its lines let go.
bool readFrames(GifFileType* gif, bool allFrames, PixelSize size, std::vector<cairo_surface_t*>& frames) {
  const int width = gif->SWidth, height = gif->SHeight;
  const bool firstShrunk = !allFrames && shrinks(width, height, size);
  std::vector<std::uint32_t> canvas(firstShrunk ? 0 : static_cast<std::size_t>(width) * height, 0);
  std::vector<std::uint32_t> before;
  std::vector<GifByteType> line;
  GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif, &type) != GIF_OK) return false;
    if (type == TERMINATE_RECORD_TYPE) return true;
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
      if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) DGifExtensionToGCB(block[0], block + 1, &control);
      while (block) {
        if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) return false;
    if (DGifGetImageDesc(gif) != GIF_OK || gif->Image.Width <= 0 || gif->Image.Height <= 0 ||
        !acceptableHeldSize(static_cast<unsigned long>(gif->Image.Width), static_cast<unsigned long>(gif->Image.Height)))
      return false;
    if (firstShrunk) {
      cairo_surface_t* surface = shrunkFirstFrame(gif, control.TransparentColor, size, line);
      if (surface) frames.push_back(surface);
      return surface != nullptr;
    }
    if (control.DisposalMode == DISPOSE_PREVIOUS) before = canvas;
    if (!paintFrame(gif, control.TransparentColor, canvas, line)) return false;
    cairo_surface_t* surface = surfaceOf(canvas, width, height, size);
    if (!surface) return false;
    frames.push_back(surface);
    if (!allFrames) return true;
    // Blocks that hid more frames than were counted do not stretch the budget.
    if (frames.size() * static_cast<unsigned long>(width) * static_cast<unsigned long>(height) > kMaxAnimationPixels)
      return false;
    dispose(gif, control, before, canvas);
    control = GraphicsControlBlock{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
  }
}

}  // namespace

DecodedFrames decodeGif(std::string_view bytes, bool allFrames, const DrawnSize& drawn) {
  Reader reader{bytes};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, readBytes, &error);
  if (!gif) return {};
  DecodedFrames decoded;
  decoded.whole = {gif->SWidth, gif->SHeight};
  const unsigned long width = static_cast<unsigned long>(std::max(gif->SWidth, 0));
  const unsigned long height = static_cast<unsigned long>(std::max(gif->SHeight, 0));
  const std::size_t frames = countFrames(bytes);
  const bool affordable = acceptableHeldSize(width, height) && frames > 0 &&
                          (!allFrames || frames * width * height <= kMaxAnimationPixels);
  if (affordable && !readFrames(gif, allFrames, neededSize(decoded.whole, drawn), decoded.frames)) {
    for (cairo_surface_t* frame : decoded.frames) cairo_surface_destroy(frame);
    decoded.frames.clear();
  }
  DGifCloseFile(gif, &error);
  return decoded;
}

}  // namespace graphics::detail
