// The photo gallery opened as a reader opens it and swiped through 60
// times, then left, with the simulator's sample gallery (five photos of
// 320 × 240) and with a gallery of 100 photos of 1600 × 1200, each at an
// address of its own (the simulator's "biggallery"), served by a simulator
// in a process of its own, so that the memory is the app's alone. Frames
// are drawn whenever what shows changed, as the desktop window draws them.
// Counters per gallery: "<kind>_start_MB", what the process held before the
// gallery opened (picture caches emptied); "<kind>_MB", the most it held
// from then until it had been left and had rested; "<kind>_left_MB", what
// it held three seconds after the reader went back, and
// "<kind>_left_cache_MB" the part of that the picture loader's memory cache
// keeps for the whole app (within its limit); "<kind>_turn_ms",
// the longest main-loop turn or frame throughout. Each kind is best run in
// a process of its own (--benchmark_filter), so that none starts with what
// another left.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/ImageLoader.h"
#include "support/FramedDrive.h"
#include "support/PeakMemory.h"
#include "support/SimProcess.h"

namespace {

using benchsupport::FramedDrive;
using benchsupport::Longest;

constexpr int kSwipes = 60;
// A swipe's page settles in 0.3 s; the rest of the time its pictures come in.
constexpr auto kAfterSwipe = std::chrono::milliseconds(500);
constexpr auto kAfterOpening = std::chrono::seconds(2);
constexpr auto kRestAfterLeaving = std::chrono::seconds(3);

std::string portal;

void BM_GallerySwiped(benchmark::State& state, const std::string& kind) {
  FramedDrive drive(portal);
  // The faces, the screen's pictures and the first frames, once, before
  // anything is measured.
  drive.step("open gallery 610104");
  drive.runFor(kAfterOpening);
  FramedDrive::backToTab();
  drive.runFor(std::chrono::seconds(1));
  auto& loop = foundation::RunLoop::main();
  for (auto _ : state) {
    drive.step("fail reset");
    if (!kind.empty()) drive.step("fail /api/news/Getnews " + kind);
    ui::ImageLoader::shared().clearMemory();
    ui::ImageLoader::shared().clearDisk();
    drive.runFor(std::chrono::milliseconds(500));
    const std::string name = kind.empty() ? "sample" : kind;
    state.counters[name + "_start_MB"] = benchsupport::currentMegabytes();
    benchsupport::resetPeak();
    loop.takeLongestTurn();
    // The opening step is one turn; a swipe turns the loop itself, and its
    // turns are the loop's own.
    Longest longest;
    longest.time([&] { drive.step("open gallery 610104"); });
    drive.runFor(kAfterOpening, longest);
    for (int swipe = 0; swipe < kSwipes; ++swipe) {
      drive.step("pan 300 300 60 300 8");
      drive.runFor(kAfterSwipe, longest);
    }
    FramedDrive::backToTab();
    drive.runFor(kRestAfterLeaving, longest);
    state.counters[name + "_MB"] = benchsupport::peakMegabytes();
    state.counters[name + "_left_MB"] = benchsupport::currentMegabytes();
    state.counters[name + "_left_cache_MB"] = static_cast<double>(ui::ImageLoader::shared().memoryBytes()) / (1 << 20);
    longest.keep(loop.takeLongestTurn());
    state.counters[name + "_turn_ms"] = longest.ms;
  }
  drive.step("fail reset");
}

#define GALLERY_SWIPED(name, kind)                      \
  BENCHMARK_CAPTURE(BM_GallerySwiped, name, kind)       \
      ->Iterations(1)                                   \
      ->Repetitions(1)                                  \
      ->Unit(benchmark::kSecond)                        \
      ->UseRealTime()

GALLERY_SWIPED(sample, std::string());
GALLERY_SWIPED(biggallery, std::string("biggallery"));

}  // namespace

int main(int argc, char** argv) { return benchsupport::runAgainstSimProcess(argc, argv, portal); }
