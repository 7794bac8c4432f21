// The album picker over a photo library of camera-size photos (3264 × 2448
// JPEGs under grain, as a phone's camera makes them) beside the same
// library of small ones (320 × 240): 相机胶卷 with 8 photos, 家人 and 旅行
// with 2 each, on the real clock, a frame drawn after each turn of the
// main loop as a display draws them. BM_AlbumList presents the picker
// until every album row shows its poster; BM_AlbumGrid taps 相机胶卷 on
// the list until every tile of the grid shows its picture. Time per
// iteration: that opening. Counter "turn_ms": the longest single turn of
// the main loop meanwhile (a touch's handling and a frame's drawing are
// turns of their own), that is how long the screen could not answer a
// touch (goal: under 50 ms); "turn_cpu_ms", the main thread's CPU time in
// that turn. BM_Preview opens the picker's preview of all 8 photos of
// 相机胶卷 until every page shows its picture;
// "pictures_mb" is what those pictures hold. BM_TileThumbnail: one tile's
// thumbnail as a worker makes it; BM_PreviewPicture: one page's picture.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/ProcessEnd.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/AssetRepresentation.h"
#include "platform/media/AssetsLibrary.h"
#include "platform/media/LibraryAsset.h"
#include "platform/ui/Application.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/FrameRenderer.h"
#include "platform/ui/ImageMemoryCache.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TouchSynthesizer.h"
#include "platform/ui/ViewController.h"
#include "publish/PreviewViewController.h"
#include "publish/SDAssetCollectionCell.h"
#include "publish/SDAssetPickerController.h"
#include "publish/SDZoomScrollView.h"
#include "support/AppHarness.h"
#include "support/BenchMedians.h"
#include "support/FindView.h"
#include "support/TestMedia.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

constexpr int kPhotos = 8;

// The photos of both libraries, made once: [kind][i].
std::vector<std::string> photos[2];
fs::path madeIn;

void makePhotos() {
  madeIn = fs::temp_directory_path() / ("lanxi-bench-albums-" + std::to_string(::getpid()));
  fs::create_directories(madeIn);
  for (int i = 0; i < kPhotos; ++i) {
    const std::string small = madeIn / ("small-" + std::to_string(i) + ".jpg");
    const std::string camera = madeIn / ("camera-" + std::to_string(i) + ".jpg");
    if (!testmedia::makeNoisyPhoto(small, 320, 240, i + 1) || !testmedia::makeNoisyPhoto(camera, 3264, 2448, i + 1)) {
      std::fprintf(stderr, "the photos could not be made\n");
      std::exit(1);
    }
    photos[0].push_back(small);
    photos[1].push_back(camera);
  }
}

void fillLibrary(int kind) {
  const fs::path root = media::AssetsLibrary::rootDirectory();
  const auto& made = photos[kind];
  for (int i = 0; i < kPhotos; ++i) {
    fs::create_directories(root / "相机胶卷");
    fs::copy_file(made[i], root / "相机胶卷" / ("IMG_" + std::to_string(1000 + i) + ".jpg"));
  }
  for (const char* album : {"家人", "旅行"}) {
    fs::create_directories(root / album);
    for (int i = 0; i < 2; ++i) fs::copy_file(made[i], root / album / ("IMG_" + std::to_string(2000 + i) + ".jpg"));
  }
}

double threadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// A picture that is not the one shown while it is being made.
bool pictureShown(const ui::ImageView& view) { return view.image() && view.image().name() != "asset_placeholder"; }

// The reader's view of the picker: touches, the loop's turns and the frames
// drawn after them, each timed as a turn.
class Reader {
 public:
  explicit Reader(int kind) { fillLibrary(kind); }

  void startTurns() {
    foundation::RunLoop::main().takeLongestTurn();
    longest_ = {};
  }
  // The longest turn since startTurns, in ms of wall and of CPU time.
  std::pair<double, double> longestTurn() {
    const foundation::TurnTime loop = foundation::RunLoop::main().takeLongestTurn();
    keepLonger(Ms(loop.wall).count(), Ms(loop.cpu).count());
    return longest_;
  }

  void present() {
    picker_ = std::make_shared<SDAssetPickerController>(1);
    turn([&] { stack_->presentViewController(picker_, true); });
  }
  void dismiss() {
    picker_->dismissViewController(false);
    h_.runUntil([&] { return !stack_->presentedViewController(); });
    picker_.reset();
  }
  // Until the presentation is over and a touch reaches the camera roll's row.
  void settle() {
    h_.runUntil([&] {
      const auto row = h_.findText("相机胶卷");
      return row && ui::TouchSynthesizer::reaches(*row);
    });
  }
  void tapCameraRoll() {
    const graphics::Point at = ui::TouchSynthesizer::screenCenter(*h_.findText("相机胶卷"));
    turn([&] { ui::Application::shared().sendTouches(ui::TouchPhase::Began, {{1, at}}); });
    turn([&] { ui::Application::shared().sendTouches(ui::TouchPhase::Ended, {{1, at}}); });
  }
  // The preview of the photos, as the grid opens it with them picked.
  void openPreview(const std::vector<std::string>& files) {
    PreviewViewController::AssetList assets;
    for (const auto& file : files) assets.push_back(std::make_shared<media::LibraryAsset>(file, media::AssetType::photo));
    turn([&] { stack_->pushViewController(PreviewViewController::initWithAssets(std::move(assets)), false); });
  }
  // Back to the screen under the top one.
  void closePreview() {
    stack_->popViewControllerAnimated(false);
    h_.runUntil([] { return true; });
  }

  // Turns of the loop, each followed by a frame, until done.
  void until(const std::function<bool()>& done) {
    auto& loop = foundation::RunLoop::main();
    while (!done()) {
      if (loop.runOnce(std::chrono::milliseconds(2))) turn([&] { renderer_.renderScreen(2); });
    }
  }

  bool postersShown() const {
    auto table = picker_ ? harness::firstOf<ui::TableView>(*picker_->viewControllers().front()) : nullptr;
    if (!table || table->numberOfRowsInSection(0) < 3) return false;
    const auto rows = table->visibleCells();
    return std::all_of(rows.begin(), rows.end(), [](const auto& row) { return pictureShown(*row->imageView()); });
  }
  bool tilesShown() const {
    auto shown = grid();
    if (!shown) return false;
    const auto tiles = shown->visibleCells();
    return tiles.size() == kPhotos && std::all_of(tiles.begin(), tiles.end(), [](const auto& tile) {
             return pictureShown(*std::static_pointer_cast<SDAssetCollectionCell>(tile)->imageView());
           });
  }
  // The preview's pages, once it is on top.
  std::vector<std::shared_ptr<SDZoomScrollView>> pages() const {
    std::vector<std::shared_ptr<SDZoomScrollView>> found;
    auto preview = std::dynamic_pointer_cast<PreviewViewController>(stack_->topViewController());
    if (!preview) return found;
    for (const auto& sub : preview->scrollView()->subviews())
      if (auto page = std::dynamic_pointer_cast<SDZoomScrollView>(sub)) found.push_back(page);
    return found;
  }
  bool pagesShown() const {
    const auto shown = pages();
    return shown.size() == kPhotos &&
           std::all_of(shown.begin(), shown.end(), [](const auto& page) { return pictureShown(*page->imageView()); });
  }

 private:
  void turn(const std::function<void()>& step) {
    const auto start = Clock::now();
    const double cpuStart = threadCpuMs();
    step();
    keepLonger(Ms(Clock::now() - start).count(), threadCpuMs() - cpuStart);
  }
  void keepLonger(double ms, double cpuMs) {
    if (ms > longest_.first) longest_ = {ms, cpuMs};
  }

  std::shared_ptr<ui::CollectionView> grid() const {
    return picker_ && picker_->viewControllers().size() > 1
               ? harness::firstOf<ui::CollectionView>(*picker_->topViewController())
               : nullptr;
  }

  harness::AppHarness h_{harness::kScreen375x667, harness::AppHarness::Clock::real};
  std::shared_ptr<ui::NavigationController> stack_ = h_.start(std::make_shared<ui::ViewController>());
  std::shared_ptr<SDAssetPickerController> picker_;
  ui::FrameRenderer renderer_;
  std::pair<double, double> longest_;
};

// The list's opening, or the grid's from the list, once an iteration.
void opened(benchmark::State& state, int kind, bool grid) {
  Reader reader(kind);
  const auto showList = [&] {
    reader.present();
    reader.until([&] { return reader.postersShown(); });
  };
  std::pair<double, double> longest;
  for (auto _ : state) {
    if (grid) {
      state.PauseTiming();
      showList();
      reader.settle();
      state.ResumeTiming();
    }
    reader.startTurns();
    if (grid) {
      reader.tapCameraRoll();
      reader.until([&] { return reader.tilesShown(); });
    } else {
      showList();
    }
    longest = std::max(longest, reader.longestTurn());
    state.PauseTiming();
    reader.dismiss();
    state.ResumeTiming();
  }
  state.counters["turn_ms"] = longest.first;
  state.counters["turn_cpu_ms"] = longest.second;
}

void BM_AlbumList(benchmark::State& state, int kind) { opened(state, kind, false); }
void BM_AlbumGrid(benchmark::State& state, int kind) { opened(state, kind, true); }

// The preview of every photo of the grid, once an iteration.
void BM_Preview(benchmark::State& state, int kind) {
  Reader reader(kind);
  std::pair<double, double> longest;
  double bytes = 0;
  for (auto _ : state) {
    reader.startTurns();
    reader.openPreview(photos[kind]);
    reader.until([&] { return reader.pagesShown(); });
    longest = std::max(longest, reader.longestTurn());
    state.PauseTiming();
    bytes = 0;
    for (const auto& page : reader.pages()) bytes += ui::ImageMemoryCache::costOf(page->imageView()->image());
    reader.closePreview();
    state.ResumeTiming();
  }
  state.counters["turn_ms"] = longest.first;
  state.counters["turn_cpu_ms"] = longest.second;
  state.counters["pictures_mb"] = bytes / (1 << 20);
}

// One tile's thumbnail, as a worker makes it.
void BM_TileThumbnail(benchmark::State& state, int kind) {
  const media::LibraryAsset photo(photos[kind][0], media::AssetType::photo);
  for (auto _ : state) benchmark::DoNotOptimize(photo.thumbnail(204));
}

// One page's picture of the preview, as a worker makes it.
void BM_PreviewPicture(benchmark::State& state, int kind) {
  const media::AssetRepresentation photo(photos[kind][0], media::AssetType::photo);
  for (auto _ : state) benchmark::DoNotOptimize(photo.imageFittedWithin({1875, 3015}));
}

BENCHMARK_CAPTURE(BM_TileThumbnail, small, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TileThumbnail, camera, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AlbumList, small, 0)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_AlbumList, camera, 1)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_AlbumGrid, small, 0)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_AlbumGrid, camera, 1)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PreviewPicture, small, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PreviewPicture, camera, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Preview, small, 0)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Preview, camera, 1)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  makePhotos();
  const auto medians = benchsupport::runBenchmarks(argc, argv);
  const double grid = benchsupport::printRatio(medians, "the grid opened with camera photos / with small ones",
                                               "BM_AlbumGrid/camera", "BM_AlbumGrid/small");
  if (grid > 0) {
    std::printf("the grid opened with camera photos - with small ones: %.4g ms\n",
                (medians.at("BM_AlbumGrid/camera").realSeconds - medians.at("BM_AlbumGrid/small").realSeconds) * 1e3);
  }
  benchsupport::printRatio(medians, "the album list opened with camera photos / with small ones",
                           "BM_AlbumList/camera", "BM_AlbumList/small");
  benchsupport::printRatio(medians, "the preview opened with camera photos / with small ones", "BM_Preview/camera",
                           "BM_Preview/small");
  fs::remove_all(madeIn);
  foundation::endThreads();
  return 0;
}
