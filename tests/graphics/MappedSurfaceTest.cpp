#include <gtest/gtest.h>

#include <sys/mman.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodecs.h"

using namespace graphics;

namespace {

// Past the size whose pixels get a mapping of their own (1.6 MB).
constexpr int kSide = 640;

std::uint32_t& firstPixel(cairo_surface_t* surface) { return detail::row(surface, 0)[0]; }
std::uint32_t& lastPixel(cairo_surface_t* surface) { return detail::row(surface, kSide - 1)[kSide - 1]; }

// The flags the system keeps for the mapping that holds the address
// ("hg" where huge pages were asked for), or empty when none holds it.
std::string mappingFlags(const void* address) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream maps("/proc/self/smaps");
  bool holds = false;
  for (std::string line; std::getline(maps, line);) {
    std::uintptr_t start = 0, end = 0;
    char dash = 0;
    if (std::istringstream range(line); range >> std::hex >> start >> dash >> end && dash == '-') {
      holds = start <= at && at < end;
    } else if (holds && line.rfind("VmFlags:", 0) == 0) {
      return line.substr(8) + ' ';
    }
  }
  return {};
}

}  // namespace

// A launch's full-screen pictures take huge pages, a few faults where small
// pages take a thousand; after the launch they take small pages, which the
// host lends again faster once let go (a push's screenshot each time).
TEST(MappedSurfaces, FullScreensTakeHugePagesOnlyWhileTheAppLaunches) {
  const struct {
    bool launching;
    bool hugePages;
  } cases[] = {{true, true}, {false, false}};
  // Pixels of a screen's size in huge pages, let go of in small ones: not
  // the pixels a launch's screen takes.
  (void)Image::filled(Color::white(), {1024, 1024}, 1);
  for (const auto& c : cases) {
    if (c.launching) Image::beginLaunch();
    const Image screen = Image::filled(Color::white(), {375, 667}, 2);
    Image::endLaunch();
    ASSERT_FALSE(screen.isNull());
    const std::string flags = mappingFlags(screen.pixelData());
    ASSERT_FALSE(flags.empty());
    EXPECT_EQ(flags.find(" hg ") != std::string::npos, c.hugePages) << "launching " << c.launching << ":" << flags;
  }
}

// A large surface's pixels go back, through the destroy function cairo
// calls on whichever thread lets go of the surface last, to be kept for the
// next surface of that size. Here the last reference to each is a pattern
// that another thread lets go of while more are made: every surface is
// clear when made, and no two that live at once share their pixels (the
// mark each is given stays its own). Under the thread sanitizer any race in
// that function is reported, though cairo calls it.
TEST(MappedSurfaces, PixelsLetGoOfOnOtherThreadsGoToOneSurfaceAtATime) {
  constexpr int kMakers = 3, kDroppers = 2, kEach = 40;
  std::mutex lock;
  std::condition_variable handedOver;
  std::deque<std::pair<cairo_pattern_t*, std::uint32_t>> handed;
  int makersLeft = kMakers;
  std::atomic<int> notClear{0}, shared{0}, failed{0};

  const auto make = [&](std::uint32_t maker) {
    for (std::uint32_t i = 0; i < kEach; ++i) {
      cairo_surface_t* surface = detail::newSurface(kSide, kSide);
      if (!surface) {
        ++failed;
        continue;
      }
      if (firstPixel(surface) != 0 || lastPixel(surface) != 0) ++notClear;
      const std::uint32_t mark = 0xff000000u | maker << 8 | i;
      firstPixel(surface) = lastPixel(surface) = mark;
      cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
      cairo_surface_destroy(surface);
      std::lock_guard guard(lock);
      handed.emplace_back(pattern, mark);
      handedOver.notify_one();
    }
    std::lock_guard guard(lock);
    if (--makersLeft == 0) handedOver.notify_all();
  };
  const auto drop = [&] {
    for (;;) {
      std::unique_lock guard(lock);
      handedOver.wait(guard, [&] { return !handed.empty() || makersLeft == 0; });
      if (handed.empty()) return;
      const auto [pattern, mark] = handed.front();
      handed.pop_front();
      guard.unlock();
      cairo_surface_t* surface = nullptr;
      cairo_pattern_get_surface(pattern, &surface);
      if (firstPixel(surface) != mark || lastPixel(surface) != mark) ++shared;
      cairo_pattern_destroy(pattern);
    }
  };

  std::vector<std::thread> threads;
  for (std::uint32_t maker = 0; maker < kMakers; ++maker) threads.emplace_back(make, maker);
  for (int i = 0; i < kDroppers; ++i) threads.emplace_back(drop);
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(notClear, 0);
  EXPECT_EQ(shared, 0);
}

// Pixels written once cost little to write again, where new ones cost a
// fault of the virtual machine each: surfaces of several sizes let go of
// are all kept, and each size made again takes its own pixels back.
TEST(MappedSurfaces, SurfacesOfSeveralSizesLetGoOfAreEachMadeAgainOnTheirOwnPixels) {
  constexpr int kSides[] = {kSide, kSide + 16, kSide + 32};
  std::vector<cairo_surface_t*> made;
  std::vector<unsigned char*> pixels;
  for (const int side : kSides) {
    made.push_back(detail::newSurface(side, side));
    ASSERT_NE(made.back(), nullptr);
    pixels.push_back(cairo_image_surface_get_data(made.back()));
  }
  for (cairo_surface_t* surface : made) cairo_surface_destroy(surface);
  EXPECT_GE(detail::keptSpareMappings(), std::size(kSides));
  for (std::size_t i = 0; i < std::size(kSides); ++i) {
    cairo_surface_t* again = detail::newSurface(kSides[i], kSides[i]);
    EXPECT_EQ(cairo_image_surface_get_data(again), pixels[i]) << kSides[i];
    EXPECT_EQ(firstPixel(again), 0u) << "made clear";
    cairo_surface_destroy(again);
  }
}

// A page's tiles let go of together keep no more than two of their size,
// so the pixels of the screenshot let go of before them are still kept:
// the next screenshot writes pixels already there, taking no new ones.
TEST(MappedSurfaces, TilesLetGoOfTogetherLeaveTheScreenshotsPixelsKept) {
  cairo_surface_t* first = detail::newSurface(750, 1334);
  ASSERT_NE(first, nullptr);
  const unsigned char* kept = cairo_image_surface_get_data(first);
  cairo_surface_destroy(first);
  std::vector<cairo_surface_t*> tiles;
  for (int i = 0; i < 8; ++i) tiles.push_back(detail::newSurface(512, 512));
  for (cairo_surface_t* tile : tiles) cairo_surface_destroy(tile);
  // Had its pixels gone, this would take their place.
  const std::size_t holeBytes = 4 << 20;
  void* hole = mmap(nullptr, holeBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  cairo_surface_t* screenshot = detail::newSurface(750, 1334);
  EXPECT_EQ(cairo_image_surface_get_data(screenshot), kept);
  cairo_surface_destroy(screenshot);
  if (hole != MAP_FAILED) munmap(hole, holeBytes);
}
