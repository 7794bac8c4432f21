#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/graphics/ImageCodecs.h"

namespace graphics::detail {
namespace {

// Frames are kept whole, so a long animation is cut where its frames
// together would take more memory than a screen's worth of pictures.
constexpr unsigned long kMaxTotalPixels = 64ul * 1024 * 1024;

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

struct Frame {
  int left, top, right, bottom;  // clipped to the logical screen
};

void paintFrame(const GifFileType* gif, const SavedImage& image, int transparent, std::vector<std::uint32_t>& canvas,
                const Frame& f) {
  const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
  if (!map || !image.RasterBits) return;
  const int width = image.ImageDesc.Width;
  for (int y = f.top; y < f.bottom; ++y) {
    const GifByteType* in = image.RasterBits + static_cast<std::ptrdiff_t>(y - image.ImageDesc.Top) * width;
    for (int x = f.left; x < f.right; ++x) {
      const int index = in[x - image.ImageDesc.Left];
      if (index == transparent || index >= map->ColorCount) continue;
      const GifColorType& c = map->Colors[index];
      canvas[static_cast<std::size_t>(y) * gif->SWidth + x] = premultiplied(c.Red, c.Green, c.Blue, 255);
    }
  }
}

cairo_surface_t* surfaceOf(const std::vector<std::uint32_t>& canvas, int width, int height) {
  cairo_surface_t* surface = newSurface(width, height);
  if (!surface) return nullptr;
  cairo_surface_flush(surface);
  for (int y = 0; y < height; ++y) {
    std::memcpy(row(surface, y), canvas.data() + static_cast<std::size_t>(y) * width, width * sizeof(std::uint32_t));
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

std::vector<cairo_surface_t*> composite(const GifFileType* gif, bool allFrames) {
  const int width = gif->SWidth, height = gif->SHeight;
  std::vector<std::uint32_t> canvas(static_cast<std::size_t>(width) * height, 0);
  std::vector<cairo_surface_t*> frames;
  const unsigned long framePixels = static_cast<unsigned long>(width) * height;
  for (int i = 0; i < gif->ImageCount; ++i) {
    if ((frames.size() + 1) * framePixels > kMaxTotalPixels) break;
    const SavedImage& image = gif->SavedImages[i];
    const GifImageDesc& desc = image.ImageDesc;
    const Frame f{std::clamp(desc.Left, 0, width), std::clamp(desc.Top, 0, height),
                  std::clamp(desc.Left + desc.Width, 0, width), std::clamp(desc.Top + desc.Height, 0, height)};
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    DGifSavedExtensionToGCB(const_cast<GifFileType*>(gif), i, &control);
    const bool restorePrevious = control.DisposalMode == DISPOSE_PREVIOUS;
    const std::vector<std::uint32_t> before = restorePrevious ? canvas : std::vector<std::uint32_t>{};

    paintFrame(gif, image, control.TransparentColor, canvas, f);
    if (cairo_surface_t* surface = surfaceOf(canvas, width, height)) frames.push_back(surface);
    if (!allFrames) break;

    if (control.DisposalMode == DISPOSE_BACKGROUND) {
      for (int y = f.top; y < f.bottom; ++y) {
        std::fill_n(canvas.begin() + static_cast<std::ptrdiff_t>(y) * width + f.left, f.right - f.left, 0u);
      }
    } else if (restorePrevious) {
      canvas = before;
    }
  }
  return frames;
}

}  // namespace

std::vector<cairo_surface_t*> decodeGif(std::string_view bytes, bool allFrames) {
  Reader reader{bytes};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, readBytes, &error);
  if (!gif) return {};
  std::vector<cairo_surface_t*> frames;
  if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0 &&
      acceptablePixelSize(static_cast<unsigned long>(std::max(gif->SWidth, 0)),
                          static_cast<unsigned long>(std::max(gif->SHeight, 0)))) {
    frames = composite(gif, allFrames);
  }
  DGifCloseFile(gif, &error);
  return frames;
}

}  // namespace graphics::detail
