// The memory a gallery of many large photos gives back when the reader
// leaves it (goal: all but 50 MB): phone photos (3264 × 2448 JPEGs under
// grain, as a phone's camera makes them), served by the simulator in a
// process of its own, each at an address of its own.
//
// BM_PicturesDecodedAndDropped: the photos decoded on the dispatch pool's
// workers for a gallery page's pixels, as the image loader decodes them,
// held, then all let go of on the main thread: the pixel buffers alone.
// BM_GalleryLeft: the gallery screen opened on an article of 200 such
// photos, left open until they have all come, then left: everything its
// work took, the downloaded bytes included.
// Counters: "held_MB", what the process's resident memory grew by while
// the pictures were held; "left_MB", what it still held above its start a
// few seconds after they went; "cache_MB", the picture loader's memory
// cache (within its limit) at the end, a part of what was left. Each is
// best run in a process of its own (--benchmark_filter).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Json.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ImageLoader.h"
#include "portal-sim/PortalSim.h"
#include "support/FramedDrive.h"
#include "support/SimProcess.h"
#include "support/TestMedia.h"

namespace {

constexpr int kPhotos = 200;
constexpr int kDistinctPhotos = 6;
// A gallery page's picture at @2x: the screen's width less its margins, the
// screen's height less the bars and the caption.
constexpr graphics::DrawnSize kPage{730, 912, false};
constexpr auto kRest = std::chrono::seconds(5);

std::string portal;
std::vector<std::string> photos;

void makePhotos() {
  const std::string folder = std::filesystem::temp_directory_path() / ("lanxi-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  for (int i = 0; i < kDistinctPhotos; ++i) {
    const std::string path = folder + "/photo-" + std::to_string(i) + ".jpg";
    if (!testmedia::makeNoisyPhoto(path, 3264, 2448, i + 1)) {
      std::fprintf(stderr, "the photos could not be made\n");
      std::exit(1);
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    photos.push_back(bytes.str());
  }
  std::filesystem::remove_all(folder);
}

std::string photoPath(int i) { return "photos/" + std::to_string(i % kDistinctPhotos) + ".jpg"; }

double residentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE))) / (1 << 20);
}

void BM_PicturesDecodedAndDropped(benchmark::State& state) {
  for (auto _ : state) {
    const double start = residentMegabytes();
    std::mutex lock;
    std::vector<graphics::Image> pages;
    for (int i = 0; i < kPhotos; ++i) {
      foundation::dispatchGlobal([&, i] {
        graphics::Image picture =
            graphics::Image::decode(photos[static_cast<std::size_t>(i % kDistinctPhotos)], 1, kPage);
        std::lock_guard guard(lock);
        pages.push_back(std::move(picture));
      });
    }
    while (!foundation::globalQueueIdle()) usleep(1000);
    state.counters["held_MB"] = residentMegabytes() - start;
    if (pages.size() != kPhotos || pages.front().isNull()) state.SkipWithError("a photo did not decode");
    std::vector<graphics::Image>().swap(pages);
    benchsupport::runLoopFor(kRest);
    state.counters["left_MB"] = residentMegabytes() - start;
  }
}
BENCHMARK(BM_PicturesDecodedAndDropped)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_GalleryLeft(benchmark::State& state) {
  benchsupport::FramedDrive drive(portal);
  benchsupport::runLoopFor(kRest);
  for (auto _ : state) {
    const double start = residentMegabytes();
    drive.step("open gallery 610104");
    drive.harness().runUntil(
        [] { return ui::ImageLoader::shared().loadsUnderWay() == 0 && foundation::globalQueueIdle(); }, 120);
    benchsupport::runLoopFor(std::chrono::seconds(1));
    state.counters["held_MB"] = residentMegabytes() - start;
    benchsupport::FramedDrive::backToTab();
    benchsupport::runLoopFor(kRest);
    state.counters["left_MB"] = residentMegabytes() - start;
    state.counters["cache_MB"] = static_cast<double>(ui::ImageLoader::shared().memoryBytes()) / (1 << 20);
  }
}
BENCHMARK(BM_GalleryLeft)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond)->UseRealTime();

// The gallery's article with kPhotos pictures, each at an address of its own.
portalsim::ScriptedAnswer galleryOfPhotos() {
  portalsim::ScriptedAnswer answer;
  answer.ownAnswer = true;
  answer.reshape = [](portalsim::Answer& own) {
    auto body = foundation::Json::parse(own.body, nullptr, false);
    if (!body.is_object()) return;
    foundation::Json media = foundation::Json::array();
    for (int i = 0; i < kPhotos; ++i)
      media.push_back(
          {{"desc", "图 " + std::to_string(i + 1)}, {"bimg", "{base}" + photoPath(i) + "?page=" + std::to_string(i)}});
    body["data"]["media"] = media;
    own.body = body.dump();
  };
  return answer;
}

}  // namespace

int main(int argc, char** argv) {
  makePhotos();
  return benchsupport::runAgainstSimProcess(argc, argv, portal, [](portalsim::PortalSim& sim) {
    sim.script("/api/news/Getnews", galleryOfPhotos());
    for (int i = 0; i < kDistinctPhotos; ++i)
      sim.script("/" + photoPath(i),
                 {.status = 200, .body = photos[static_cast<std::size_t>(i)], .contentType = "image/jpeg"});
  });
}
