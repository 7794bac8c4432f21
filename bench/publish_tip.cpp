// A reader attaches eight camera-size photos (3264 × 2448, under grain as a
// phone's are) one by one with the camera, then publishes them with a 60-s
// exported video and a 60-s voice clip to the in-process simulator over
// loopback, on the real clock. Counters: "attach_stall_ms" and
// "publish_stall_ms", the longest single turn of the main loop (a tap's own
// handling counts as one) while attaching and while publishing, that is how
// long the screen could not answer a touch; "peak_mb", the most memory the
// process held from the first photo until all eight were attached.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/FileUrl.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/Asset.h"
#include "platform/media/CameraFeed.h"
#include "platform/media/ImagePickerController.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PlaceholderTextView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TouchSynthesizer.h"
#include "platform/ui/ViewController.h"
#include "publish/MediaCache.h"
#include "publish/PublishDiscloseViewController.h"
#include "support/BenchMain.h"
#include "support/FindView.h"
#include "support/PeakMemory.h"
#include "support/ReaderFixture.h"
#include "support/TestMedia.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPhotos = 8;

struct Media {
  std::vector<std::string> photos;
  std::string video;
  std::string clip;
};

// Made once in the reader's folders, as the camera, the export and the
// recorder would leave them.
Media makeMedia() {
  Media media;
  for (int i = 0; i < kPhotos; ++i) {
    media.photos.push_back(foundation::cachesDirectory() + "/camera-" + std::to_string(i) + ".jpg");
    testmedia::makeNoisyPhoto(media.photos.back(), 3264, 2448, i + 1);
  }
  std::filesystem::create_directories(mediaCacheFolder("video_cache"));
  std::filesystem::create_directories(mediaCacheFolder("audio_cache"));
  media.video = mediaCacheFolder("video_cache") + "/60s.mp4";
  testmedia::make(media.video, {{"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                  "testsrc2=size=192x144:rate=15:duration=60", "-f", "lavfi", "-i",
                                  "sine=frequency=440:sample_rate=22050:duration=60", "-c:v", "libx264", "-profile:v",
                                  "baseline", "-preset", "veryfast", "-b:v", "128k", "-c:a", "aac", "-b:a", "32k",
                                  "-ac", "1", testmedia::kOut}});
  media.clip = mediaCacheFolder("audio_cache") + "/60s.mp3";
  testmedia::make(media.clip, {{"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                "sine=frequency=440:sample_rate=8000:duration=60", "-c:a", "libmp3lame", "-ac", "1",
                                testmedia::kOut}});
  return media;
}

bool successShown() {
  const auto alerts = ui::AlertView::visibleAlerts();
  return std::any_of(alerts.begin(), alerts.end(), [](const auto& a) { return a->message() == "报料发布成功"; });
}

// Runs the main loop until done, keeping the longest turn in `longest`.
void pump(const std::function<bool()>& done, double& longest) {
  auto& loop = foundation::RunLoop::main();
  while (!done()) {
    const auto start = Clock::now();
    if (!loop.runOnce(std::chrono::milliseconds(0))) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      continue;
    }
    longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
}

// A step the reader's finger takes on the main thread, timed as a turn.
void timed(const std::function<void()>& step, double& longest) {
  const auto start = Clock::now();
  step();
  longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
}

void BM_PublishFullTip(benchmark::State& state) {
  harness::Reader reader(harness::kScreen375x667, harness::AppHarness::Clock::real);
  reader.loggedIn();
  auto& h = reader.harness();
  const Media media = makeMedia();
  auto stack = h.start(std::make_shared<ui::ViewController>());
  // Made as the app makes it at launch.
  net::HttpClient::shared();
  double attachStall = 0, publishStall = 0, peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    media::CameraFeed::shared().reset();
    auto screen = std::make_shared<PublishDiscloseViewController>();
    screen->setHidesBottomBarWhenPushed(true);
    stack->pushViewController(screen, false);
    h.runUntil([&] { return harness::firstOf<ui::TextField>(*screen) != nullptr; });
    harness::firstOf<ui::TextField>(*screen)->setText("海滨路口的路灯坏了一周");
    harness::firstOf<ui::PlaceholderTextView>(*screen)->setText(
        "新港大道和海滨路交口的路灯已经连续一周不亮，晚上过马路很危险。");
    state.ResumeTiming();

    benchsupport::resetPeak();
    for (int i = 0; i < kPhotos; ++i) {
      media::CameraFeed::shared().queue(media.photos[i]);
      timed([&] { screen->loadCameraWithMediaTypes({media::kMediaTypeImage}); }, attachStall);
      const auto camera = [&] {
        return std::dynamic_pointer_cast<media::ImagePickerController>(stack->presentedViewController());
      };
      // Until its picture shows and its presentation is over.
      pump(
          [&] {
            const auto button = h.findText("拍摄");
            return camera() && camera()->shownItem() && button && ui::TouchSynthesizer::reaches(*button);
          },
          attachStall);
      // The finger down and up, each a turn of its own (a synthesized tap
      // would hold the finger down for real time).
      const graphics::Point shutter = ui::TouchSynthesizer::screenCenter(*h.findText("拍摄"));
      timed([&] { h.press(shutter); }, attachStall);
      timed([&] { h.release(); }, attachStall);
      pump([&] { return !stack->presentedViewController() && screen->media()->imageCount() == i + 1; },
           attachStall);
    }
    pump([&] { return !screen->media()->hasPendingPhoto(); }, attachStall);
    peak = std::max(peak, benchsupport::peakMegabytes());

    auto& tip = *screen->media();
    tip.videos = TipMedia::Videos{media::Asset::withUrl(foundation::fileUrlWithPath(media.video), true)};
    tip.audio = media::Asset::withUrl(foundation::fileUrlWithPath(media.clip), true);
    timed([&] { screen->publishBtnclick(); }, publishStall);
    pump(successShown, publishStall);

    state.PauseTiming();
    ui::AlertView::reset();
    stack->popToRootViewControllerAnimated(false);
    h.runUntil([] { return true; });
    state.ResumeTiming();
  }
  state.counters["attach_stall_ms"] = attachStall;
  state.counters["publish_stall_ms"] = publishStall;
  state.counters["peak_mb"] = peak;
}
BENCHMARK(BM_PublishFullTip)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

LANXI_BENCHMARK_MAIN()
