// A reader's own long media on the compose screen, as a phone makes them: a
// 20-minute recording finished and turned into the clip, a 2 GB movie
// filmed (4K at 60 frames a second) and exported, and a 4K movie of 30 s
// picked from the library, copied and exported. Counters: "stall_ms", the
// longest turn of the main loop from the reader's last tap until the clip
// or the video is in the tip (how long the screen could not answer a
// touch; the goal is under 100 ms whatever the length or size), and
// "busiest_cpu_ms", the CPU time of the turn that spent the most (on a busy
// machine a turn waits longer than it works);
// "added_mb", the most memory the process held meanwhile above the compose
// screen at rest (goal: under 100 MB for any movie). The iteration's time is
// that of the whole work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "platform/foundation/RunLoop.h"
#include "platform/media/CameraFeed.h"
#include "platform/media/ImagePickerController.h"
#include "platform/media/LibraryAsset.h"
#include "platform/media/MicrophoneSource.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TouchSynthesizer.h"
#include "platform/ui/ViewController.h"
#include "publish/PublishDiscloseViewController.h"
#include "publish/SDAssetPickerController.h"
#include "support/BenchMain.h"
#include "support/FindView.h"
#include "support/PeakMemory.h"
#include "support/ReaderFixture.h"
#include "support/TestMedia.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::vector<std::string> ffmpeg() { return {"ffmpeg", "-nostdin", "-loglevel", "error", "-y"}; }

// The media, made once in a folder of the program's own.
struct Media {
  fs::path folder = fs::temp_directory_path() / ("lanxi-long-media-" + std::to_string(::getpid()));
  std::string recording = (folder / "speech.wav").string();
  std::string filmed = (folder / "filmed.mov").string();
  std::string picked = (folder / "picked.mov").string();
  bool made = false;
  Media() {
    fs::create_directories(folder);
    // 4 s of 4K at 60 frames a second, little compressed, looped to 2 GB.
    const std::string segment = (folder / "segment.mov").string();
    auto make4k = ffmpeg();
    make4k.insert(make4k.end(), {"-f", "lavfi", "-i", "testsrc2=size=3840x2160:rate=60:duration=4", "-f", "lavfi",
                                 "-i", "sine=frequency=440:duration=4", "-c:v", "libx264", "-preset", "ultrafast",
                                 "-qp", "8", "-pix_fmt", "yuv420p", "-c:a", "aac", "-f", "mov", segment});
    auto loop = [&](const std::string& out, const char* seconds) {
      auto args = ffmpeg();
      args.insert(args.end(), {"-stream_loop", "-1", "-i", segment, "-t", seconds, "-c", "copy", "-f", "mov", out});
      return testmedia::run(args);
    };
    made = testmedia::makeTone(recording, 20 * 60) && testmedia::run(make4k) && loop(filmed, "72") &&
           loop(picked, "30");
    fs::remove(segment);
  }
  ~Media() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
};

const Media& media() {
  static const Media shared;
  return shared;
}

// What a bench measures of the compose screen's work: its longest turn and
// its memory above the screen at rest.
class Compose {
 public:
  Compose() : reader_(harness::kScreen375x667), h_(reader_.harness()) {
    reader_.loggedIn();
    stack_ = h_.start(std::make_shared<ui::ViewController>());
    screen_ = std::make_shared<PublishDiscloseViewController>();
    screen_->setHidesBottomBarWhenPushed(true);
    stack_->pushViewController(screen_, false);
    h_.advance(1);
    h_.runUntilAllIdle();
    benchsupport::resetPeak();
    rest_ = benchsupport::currentMegabytes();
    foundation::RunLoop::main().takeBusiestTurn();
  }

  // Runs the main loop until done, the clock following real time, keeping
  // the longest turn.
  void pump(const std::function<bool()>& done) {
    auto& loop = foundation::RunLoop::main();
    auto last = Clock::now();
    while (!done()) {
      const auto start = Clock::now();
      h_.advance(std::chrono::duration<double>(start - last).count());
      last = start;
      loop.runOnce(std::chrono::milliseconds(0));
      stall_ = std::max(stall_, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // A step of the reader's finger, timed as a turn.
  void step(const std::function<void()>& touch) {
    const auto start = Clock::now();
    touch();
    stall_ = std::max(stall_, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  void report(benchmark::State& state) {
    state.counters["stall_ms"] = stall_;
    state.counters["busiest_cpu_ms"] =
        std::chrono::duration<double, std::milli>(foundation::RunLoop::main().takeBusiestTurn().cpu).count();
    state.counters["added_mb"] = benchsupport::peakMegabytes() - rest_;
  }

  harness::AppHarness& h() { return h_; }
  const std::shared_ptr<ui::NavigationController>& stack() const { return stack_; }
  const std::shared_ptr<PublishDiscloseViewController>& screen() const { return screen_; }

 private:
  harness::Reader reader_;
  harness::AppHarness& h_;
  std::shared_ptr<ui::NavigationController> stack_;
  std::shared_ptr<PublishDiscloseViewController> screen_;
  double rest_ = 0;
  double stall_ = 0;
};

bool videoAdded(PublishDiscloseViewController& screen) {
  return screen.media()->videoCount() > 0 && !ui::ProgressOverlay::overlayOf(*screen.view());
}

void RecordingOf20Minutes(benchmark::State& state) {
  if (!media().made) return state.SkipWithError("ffmpeg could not make the media");
  for (auto _ : state) {
    state.PauseTiming();
    Compose compose;
    auto& screen = *compose.screen();
    media::MicrophoneSource::setFeed(media().recording);
    screen.startRecord();
    for (int second = 0; second < 20 * 60; ++second) compose.h().advance(1);
    state.ResumeTiming();
    compose.step([&] { screen.finishRecord(); });
    compose.pump([&] { return screen.media()->audio != nullptr; });
    state.PauseTiming();
    compose.report(state);
    media::MicrophoneSource::setFeed(std::nullopt);
    state.ResumeTiming();
  }
}
BENCHMARK(RecordingOf20Minutes)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void Filmed2GBMovie(benchmark::State& state) {
  if (!media().made) return state.SkipWithError("ffmpeg could not make the media");
  for (auto _ : state) {
    state.PauseTiming();
    Compose compose;
    auto& screen = *compose.screen();
    media::CameraFeed::shared().reset();
    media::CameraFeed::shared().queue(media().filmed);
    screen.loadCameraWithMediaTypes({media::kMediaTypeMovie});
    const auto shutter = [&] {
      auto camera = std::dynamic_pointer_cast<media::ImagePickerController>(compose.stack()->presentedViewController());
      const auto button = compose.h().findText("拍摄");
      return camera && camera->shownItem() && button && ui::TouchSynthesizer::reaches(*button) ? button : nullptr;
    };
    compose.pump([&] { return shutter() != nullptr; });
    const graphics::Point at = ui::TouchSynthesizer::screenCenter(*shutter());
    state.ResumeTiming();
    compose.step([&] { compose.h().press(at); });
    compose.step([&] { compose.h().release(); });
    compose.pump([&] { return videoAdded(screen); });
    state.PauseTiming();
    compose.report(state);
    state.ResumeTiming();
  }
}
BENCHMARK(Filmed2GBMovie)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void Picked4KMovie(benchmark::State& state) {
  if (!media().made) return state.SkipWithError("ffmpeg could not make the media");
  for (auto _ : state) {
    state.PauseTiming();
    Compose compose;
    auto& screen = *compose.screen();
    const auto picker = std::make_shared<SDAssetPickerController>(2, 8);
    const auto movie = std::make_shared<media::LibraryAsset>(media().picked, media::AssetType::video);
    state.ResumeTiming();
    compose.step([&] { screen.assetsPickerController(*picker, {movie}); });
    compose.pump([&] { return videoAdded(screen); });
    state.PauseTiming();
    compose.report(state);
    state.ResumeTiming();
  }
}
BENCHMARK(Picked4KMovie)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

LANXI_BENCHMARK_MAIN()
