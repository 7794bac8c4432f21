// The tips tab's list of 20 tips, each with a picture of its own, scrolled
// from end to end and back: with phone photos (3264 × 2448 JPEGs under
// grain, as a phone's camera makes them) beside the same list with small
// pictures (320 × 240 JPEGs), served by a simulator in a process of its
// own, so the memory is the app's alone. Each run starts with empty picture caches;
// its counters: "load_ms", the list's first pass down while its pictures
// download and decode; "peak_MB", the most resident memory the process
// grew by from before the list was made until its timed frames ended; and
// "resident_MB", the process's own most resident memory meanwhile. The
// time per iteration is one frame (375 × 667 @2x) of the scrolled list.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/SrvDisCloseData.h"
#include "platform/foundation/ProcessEnd.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Window.h"
#include "portal-sim/PortalSim.h"
#include "support/BenchMedians.h"
#include "support/ReaderFixture.h"
#include "support/ListScroll.h"
#include "support/SimProcess.h"
#include "support/TestMedia.h"
#include "tips/DisCloseView.h"

namespace {

constexpr int kTips = 20;

std::size_t residentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// The pictures of both runs, made once: index 0 the small ones, 1 the photos.
std::vector<std::string> pictures[2];

void makePictures() {
  const std::string folder = std::filesystem::temp_directory_path() / ("lanxi-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  for (int i = 0; i < kTips; ++i) {
    const std::string small = folder + "/small-" + std::to_string(i) + ".jpg";
    const std::string photo = folder + "/photo-" + std::to_string(i) + ".jpg";
    if (!testmedia::makeNoisyPhoto(small, 320, 240, i + 1) || !testmedia::makeNoisyPhoto(photo, 3264, 2448, i + 1)) {
      std::fprintf(stderr, "the pictures could not be made\n");
      std::exit(1);
    }
    for (auto [kind, path] : {std::pair{0, small}, std::pair{1, photo}}) {
      std::ifstream in(path, std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      pictures[kind].push_back(bytes.str());
    }
  }
  std::filesystem::remove_all(folder);
}

// The simulator that serves the pictures, in a process of its own; this
// process keeps none of their bytes once it has handed them over.
std::string pictureBase;

void startPictureServer() {
  const std::string base = benchsupport::startSimProcess([](portalsim::PortalSim& sim) {
    for (int kind = 0; kind < 2; ++kind) {
      for (int i = 0; i < kTips; ++i) {
        sim.script("/photos/" + std::to_string(kind) + "/" + std::to_string(i) + ".jpg",
                   {.status = 200, .body = pictures[kind][i], .contentType = "image/jpeg"});
      }
    }
  });
  pictureBase = base + "photos/";
  for (auto& kind : pictures) std::vector<std::string>().swap(kind);
}

DisCloseView::Tips tips(int kind) {
  DisCloseView::Tips list;
  for (int i = 0; i < kTips; ++i) {
    auto tip = std::make_shared<SrvDisCloseData>();
    tip->m_id = std::to_string(i);
    tip->title = "岚州城东一处路口积水严重，过往车辆请绕行 " + tip->m_id;
    tip->content = "今天上午的一场大雨让城东多处路段出现积水，交警已在现场疏导交通。";
    tip->comentCount = std::to_string(i % 30);
    tip->flag = "1";
    tip->isFocus = "0";
    tip->disCloseType = "1";
    tip->imgUrl = pictureBase + std::to_string(kind) + "/" + std::to_string(i) + ".jpg";
    list.push_back(tip);
  }
  return list;
}

void BM_TipListScrolled(benchmark::State& state, int kind) {
  harness::Reader reader;
  auto& h = reader.harness();
  ui::ImageLoader::shared().clearMemory();
  ui::ImageLoader::shared().clearDisk();
  const std::size_t before = residentBytes();
  std::size_t peak = before;
  const auto watch = [&] { peak = std::max(peak, residentBytes()); };

  auto list = DisCloseView::initWithFrame(benchsupport::ListScroll::listFrame());
  list->refreshViewWithData(tips(kind), false);
  benchsupport::ListScroll frames(list, *list->tableView());
  // Down the list a screenful at a time, each screen drawn once its
  // pictures have come.
  const auto loadStart = std::chrono::steady_clock::now();
  frames.loadAll(h, 400, true, watch);
  const double loadMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loadStart).count();

  benchsupport::ScrollBounce scroll(98.0 / 3);
  for (auto _ : state) frames.frame(scroll);
  watch();
  state.counters["load_ms"] = loadMs;
  state.counters["peak_MB"] = static_cast<double>(peak - before) / (1 << 20);
  state.counters["resident_MB"] = static_cast<double>(peak) / (1 << 20);
  state.counters["cache_MB"] = static_cast<double>(ui::ImageLoader::shared().memoryBytes()) / (1 << 20);
}
BENCHMARK_CAPTURE(BM_TipListScrolled, small, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TipListScrolled, camera, 1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  makePictures();
  startPictureServer();
  const auto medians = benchsupport::runBenchmarks(argc, argv);
  benchsupport::printRatio(medians, "a frame with camera photos / with small pictures", "BM_TipListScrolled/camera",
                           "BM_TipListScrolled/small");
  benchsupport::stopSimProcess();
  foundation::endThreads();
  return 0;
}
