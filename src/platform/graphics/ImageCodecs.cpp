#include "platform/graphics/ImageCodecs.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace graphics::detail {

bool acceptablePixelSize(unsigned long width, unsigned long height) {
  constexpr unsigned long kMaxSide = 16384;
  constexpr unsigned long kMaxPixels = 64ul * 1024 * 1024;
  return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

bool acceptableHeldSize(unsigned long width, unsigned long height) {
  constexpr unsigned long kMaxHeldPixels = 16ul * 1024 * 1024;
  return acceptablePixelSize(width, height) && width * height <= kMaxHeldPixels;
}

PixelSize neededSize(PixelSize whole, const DrawnSize& drawn) {
  if (drawn.isEmpty() || whole.width <= 0 || whole.height <= 0) return whole;
  const double across = static_cast<double>(drawn.width) / whole.width;
  const double down = static_cast<double>(drawn.height) / whole.height;
  const double factor = drawn.cover ? std::max(across, down) : std::min(across, down);
  if (factor >= 1) return whole;
  const auto side = [factor](int pixels) {
    return std::clamp(static_cast<int>(std::ceil(pixels * factor - 1e-9)), 1, pixels);
  };
  return {side(whole.width), side(whole.height)};
}

bool shrinks(int width, int height, PixelSize size) {
  return size.width > 0 && size.height > 0 &&
         static_cast<double>(width) * height > 1.5 * size.width * size.height;
}

cairo_surface_t* shrunkTo(cairo_surface_t* surface, PixelSize size) {
  if (!surface) return nullptr;
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  if (!shrinks(width, height, size)) return surface;
  cairo_surface_t* small = newSurface(size.width, size.height);
  if (!small) return surface;
  cairo_t* cr = cairo_create(small);
  cairo_scale(cr, static_cast<double>(size.width) / width, static_cast<double>(size.height) / height);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  if (isMarkedOpaque(surface)) markOpaque(small);
  cairo_surface_destroy(surface);
  return small;
}

namespace {

// Pixels of a large surface come from a mapping of their own, filled in at
// once: touched page by page they would cost a fault each, and faults are
// most of what a full-screen surface costs on a virtual machine. From a
// page's tile up: on the heap, a page's tiles let go of left holes of
// their size between what lives on, that no larger block fits in, and the
// next large one (a view that fades, drawn as a group) took new memory
// past them, a fault a page. Small
// pages, not huge ones, once the launch is over: a virtual machine hands a
// freed huge page back to its host, and the next one it lends is filled in
// 30 times slower than small pages (60 ms for a push's screenshot of the
// screen, 3 ms in small pages). The launch's few surfaces (its splash
// picture and first frame) take huge pages: a full screen is two faults
// instead of a thousand, which cost the launch 12 ms of CPU and as much
// of its time to the first frame.
constexpr std::size_t kMappedFrom = 256 << 10;
constexpr std::size_t kHugePage = 2 << 20;

std::atomic<bool> onHugePages{false};

struct Mapping {
  void* pixels;
  std::size_t bytes;
  bool huge;  // asked for huge pages
};

const cairo_user_data_key_t kMappingKey{};

// The last mappings let go, kept for the next surfaces of their sizes:
// pixels written once cost little to write again, where a new mapping's
// cost a fault of the virtual machine each on their first writing, whether
// or not they were filled in (4 ms for a screen of pixels at @2x, and
// 10 ms on a busy machine). A picture taken again and again (a screenshot
// per push, a screen's kept pixels of a scroll view) so reuses its pixels
// instead of writing new ones each time; several are kept, since others
// (the screen that went, pictures) are let go between two screenshots. At
// most kMostSpares of at most kMostSpareBytes in all, the oldest going
// first, and kMostOfASize of one size, so that surfaces let go of together
// do not push out the screenshot's pixels; none smaller than kSpareFrom,
// a picture's or a tile's, which come and go by the dozen (a page keeps
// its tiles' spares itself).
//
// A mapping is made, kept and let go under this lock only. Cairo calls the
// surface's destroy function (unmap) on whichever thread lets go of the
// surface last, which its own references (a pattern, a group) can make any
// thread, handed over by atomics the thread sanitizer cannot see, and the
// tests' suppression of cairo would hide a race in it: under the lock, each
// thread that takes a mapping sees it whole, and there is none to hide.
constexpr std::size_t kMostSpares = 4;
constexpr std::ptrdiff_t kMostOfASize = 2;
constexpr std::size_t kMostSpareBytes = 24 << 20;
constexpr std::size_t kSpareFrom = 1 << 20;

struct SpareMappings {
  std::mutex lock;
  std::deque<Mapping*> mappings;  // the last let go first
  std::size_t bytes = 0;
};

SpareMappings& spares() {
  static auto* kept = new SpareMappings;  // never destroyed: surfaces may outlive it at exit
  return *kept;
}

Mapping* madeMapping(void* pixels, std::size_t bytes, bool huge) {
  std::lock_guard guard(spares().lock);
  return new Mapping{pixels, bytes, huge};
}

// Keeps the mapping among the spares, and hands back those it pushes out.
void keepSpare(SpareMappings& kept, Mapping* mapping, std::vector<Mapping>& gone) {
  const auto sameKind = [mapping](const Mapping* spare) {
    return spare->bytes == mapping->bytes && spare->huge == mapping->huge;
  };
  if (std::count_if(kept.mappings.begin(), kept.mappings.end(), sameKind) >= kMostOfASize) {
    const auto oldest = std::find_if(kept.mappings.rbegin(), kept.mappings.rend(), sameKind);
    gone.push_back(**oldest);
    kept.bytes -= (*oldest)->bytes;
    delete *oldest;
    kept.mappings.erase(std::next(oldest).base());
  }
  kept.mappings.push_front(mapping);
  kept.bytes += mapping->bytes;
  while (!kept.mappings.empty() && (kept.mappings.size() > kMostSpares || kept.bytes > kMostSpareBytes)) {
    Mapping* oldest = kept.mappings.back();
    kept.mappings.pop_back();
    kept.bytes -= oldest->bytes;
    gone.push_back(*oldest);
    delete oldest;
  }
}

void unmap(void* data) {
  std::vector<Mapping> gone;
  {
    SpareMappings& kept = spares();
    std::lock_guard guard(kept.lock);
    auto* mapping = static_cast<Mapping*>(data);
    if (mapping->bytes >= kSpareFrom) {
      keepSpare(kept, mapping, gone);
    } else {
      gone.push_back(*mapping);
      delete mapping;
    }
  }
  for (const Mapping& mapping : gone) munmap(mapping.pixels, mapping.bytes);
}

// One of those bytes in the pages asked for: a launch's pictures take huge
// pages, the others small ones, which the host lends again faster.
Mapping* spareOfSize(std::size_t bytes, bool huge) {
  SpareMappings& kept = spares();
  std::lock_guard guard(kept.lock);
  const auto found =
      std::find_if(kept.mappings.begin(), kept.mappings.end(),
                   [bytes, huge](const Mapping* mapping) { return mapping->bytes == bytes && mapping->huge == huge; });
  if (found == kept.mappings.end()) return nullptr;
  Mapping* mapping = *found;
  kept.mappings.erase(found);
  kept.bytes -= bytes;
  return mapping;
}

cairo_surface_t* surfaceOn(Mapping* mapping, int width, int height, int stride) {
  cairo_surface_t* surface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(mapping->pixels),
                                                                 CAIRO_FORMAT_ARGB32, width, height, stride);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_set_user_data(surface, &kMappingKey, mapping, unmap) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    unmap(mapping);
    return nullptr;
  }
  return surface;
}

// Mapped a huge page larger, then trimmed to start on a huge page.
void* hugePagesMapping(std::size_t bytes) {
  void* whole = mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (whole == MAP_FAILED) return MAP_FAILED;
  const auto start = reinterpret_cast<std::uintptr_t>(whole);
  const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
  if (aligned > start) munmap(whole, aligned - start);
  munmap(reinterpret_cast<void*>(aligned + bytes), start + kHugePage - aligned);
  void* pixels = reinterpret_cast<void*>(aligned);
  // A hint: a system without it maps small pages.
  madvise(pixels, bytes, MADV_HUGEPAGE);
  return pixels;
}

cairo_surface_t* mappedSurface(int width, int height, int stride) {
  const std::size_t pixelBytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  std::size_t bytes = (pixelBytes + page - 1) / page * page;
  // A tail shorter than a huge page would be faulted in a small page at a
  // time: it is rounded up to a whole one where that adds at most an eighth.
  const std::size_t inHugePages = (pixelBytes + kHugePage - 1) / kHugePage * kHugePage;
  const bool huge = onHugePages && inHugePages - pixelBytes <= pixelBytes / 8;
  if (huge) bytes = inHugePages;
  if (Mapping* reused = spareOfSize(bytes, huge)) {
    std::memset(reused->pixels, 0, bytes);  // a new surface is clear
    return surfaceOn(reused, width, height, stride);
  }
  void* pixels = huge ? hugePagesMapping(bytes)
                      : mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pixels == MAP_FAILED) return nullptr;
  // A hint: a system without it faults the pages in as drawn.
  madvise(pixels, bytes, MADV_POPULATE_WRITE);
  return surfaceOn(madeMapping(pixels, bytes, huge), width, height, stride);
}

}  // namespace

void mapLargeSurfacesOnHugePages(bool huge) { onHugePages = huge; }

std::size_t keptSpareMappings() {
  std::lock_guard guard(spares().lock);
  return spares().mappings.size();
}

cairo_surface_t* newSurface(int width, int height) {
  if (!acceptablePixelSize(static_cast<unsigned long>(width), static_cast<unsigned long>(height))) return nullptr;
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
  if (static_cast<std::size_t>(stride) * static_cast<std::size_t>(height) >= kMappedFrom)
    return mappedSurface(width, height, stride);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  return surface;
}

namespace {
const cairo_user_data_key_t kOpaqueKey{};
}  // namespace

void markOpaque(cairo_surface_t* surface) {
  cairo_surface_set_user_data(surface, &kOpaqueKey, surface, nullptr);
}

bool isMarkedOpaque(cairo_surface_t* surface) { return cairo_surface_get_user_data(surface, &kOpaqueKey) != nullptr; }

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
