// Publishing a full tip to the in-process simulator over loopback: eight
// camera-size photos (3264 × 2448), a 60-s exported video and a 60-s voice
// clip, from the tap on "发布" to the success alert, on the real clock. The
// counter "stall_ms" is the longest single turn of the main loop meanwhile:
// how long the screen could not answer a touch.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/foundation/FileUrl.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/media/Asset.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PlaceholderTextView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "publish/MediaCache.h"
#include "publish/PublishDiscloseViewController.h"
#include "support/BenchMain.h"
#include "support/ReaderFixture.h"
#include "support/TestMedia.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Media {
  graphics::Image photo;
  std::string video;
  std::string clip;
};

// Made once in the reader's cache folders, as the camera, the export and
// the recorder would leave them.
Media makeMedia() {
  Media media;
  const std::string photo = foundation::cachesDirectory() + "/camera.jpg";
  testmedia::makePicture(photo, 3264, 2448);
  media.photo = graphics::Image::fromFile(photo);
  std::filesystem::create_directories(mediaCacheFolder("video_cache"));
  std::filesystem::create_directories(mediaCacheFolder("audio_cache"));
  media.video = mediaCacheFolder("video_cache") + "/60s.mp4";
  testmedia::run({"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                  "testsrc2=size=192x144:rate=15:duration=60", "-f", "lavfi", "-i",
                  "sine=frequency=440:sample_rate=22050:duration=60", "-c:v", "libx264", "-profile:v", "baseline",
                  "-preset", "veryfast", "-b:v", "128k", "-c:a", "aac", "-b:a", "32k", "-ac", "1", media.video});
  media.clip = mediaCacheFolder("audio_cache") + "/60s.mp3";
  testmedia::run({"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                  "sine=frequency=440:sample_rate=8000:duration=60", "-c:a", "libmp3lame", "-ac", "1", media.clip});
  return media;
}

bool successShown() {
  const auto alerts = ui::AlertView::visibleAlerts();
  return std::any_of(alerts.begin(), alerts.end(), [](const auto& a) { return a->message() == "报料发布成功"; });
}

void BM_PublishFullTip(benchmark::State& state) {
  harness::Reader reader(harness::kScreen375x667, harness::AppHarness::Clock::real);
  reader.loggedIn();
  auto& h = reader.harness();
  const Media media = makeMedia();
  auto stack = h.start(std::make_shared<ui::ViewController>());
  double longestStall = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto screen = std::make_shared<PublishDiscloseViewController>();
    screen->setHidesBottomBarWhenPushed(true);
    stack->pushViewController(screen, false);
    h.runUntil([&] { return screen->titleTextField() != nullptr; });
    screen->titleTextField()->setText("海滨路口的路灯坏了一周");
    screen->contentTextView()->setText("新港大道和海滨路交口的路灯已经连续一周不亮，晚上过马路很危险。");
    auto& tip = *screen->media();
    tip.images = TipMedia::Images(8, media.photo);
    tip.videos = TipMedia::Videos{media::Asset::withUrl(foundation::fileUrlWithPath(media.video), true)};
    tip.audio = media::Asset::withUrl(foundation::fileUrlWithPath(media.clip), true);
    state.ResumeTiming();

    screen->publishBtnclick();
    auto& loop = foundation::RunLoop::main();
    while (!successShown()) {
      const auto start = Clock::now();
      if (!loop.runOnce(std::chrono::milliseconds(0))) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        continue;
      }
      longestStall = std::max(longestStall, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }

    state.PauseTiming();
    ui::AlertView::reset();
    stack->popToRootViewControllerAnimated(false);
    h.runUntil([] { return true; });
    state.ResumeTiming();
  }
  state.counters["stall_ms"] = longestStall;
}
BENCHMARK(BM_PublishFullTip)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

LANXI_BENCHMARK_MAIN()
