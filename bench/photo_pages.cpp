// A page read to its end a drag at a time, as a reader reads a photo
// report, against the simulator in a process of its own, with frames drawn
// as a display draws them: the most memory the app and its pages'
// processes held together ("<kind>_MB"), what they held before it opened
// ("<kind>_start_MB"), the pictures' pixels the page held at its end
// ("<kind>_pictures_MB"), the drags it took ("<kind>_drags"), and the main
// loop's longest turn ("<kind>_turn_ms", a frame drawn among them). Kinds:
// "ordinary" (the simulator's own article), "photos" (the same article as
// 150 camera photos at the page's width: photoshtml, each answered by
// photojpeg), "web_photos" (a web page of those 150) and "web_400" (a web
// page of 400, which the simulator serves from its start). Each kind is run
// in a process of its own (--benchmark_filter), so that none starts with
// what another left: the simulator's scripts stay, as a reset would take
// the page of 400 away too. "gifs" is a web page of eight animated
// pictures of 2400 × 2400 and 40 frames (gifshtml, each answered by
// animgif). Each kind also gives what the app and its pages hold once the
// reader has rested three seconds at the page's end ("<kind>_resting_MB").
//
// BM_PageReadBackUp reads the web page of 150 photos, each a phone's
// 3264 × 2448 (phonejpeg), to its end and back
// up a screen at a time, half a second a screen, as a reader reads: the
// CPU time the app spends on the way down and on the way up
// ("down_cpu_s", "up_cpu_s", its page processes aside), and the pictures
// in the part shown that are still blank 0.2 s after a drag, in all, on
// each way ("down_blank", "up_blank"), and the drags each way took.
#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "news/NewsDetailViewController.h"
#include "platform/pagewire/PageDrawing.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/web/PageView.h"
#include "platform/web/WebView.h"
#include "portal-sim/PortalSim.h"
#include "shell/AdHtml5ViewController.h"
#include "support/FramedDrive.h"
#include "support/PeakMemory.h"
#include "support/SimProcess.h"

namespace {

using benchsupport::FramedDrive;
using Ms = std::chrono::duration<double, std::milli>;

constexpr int kMostDrags = 600;
constexpr int kManyPhotos = 400;
// After each drag, the page glides and its pictures come.
constexpr auto kAfterDrag = std::chrono::milliseconds(400);

std::string portal;

// The web view of the screen on top: an article's or a web page's.
std::shared_ptr<web::WebView> shownWebView() {
  const auto top = FramedDrive::tabStack()->topViewController();
  if (auto article = std::dynamic_pointer_cast<NewsDetailViewController>(top)) return article->mainWebView();
  if (auto page = std::dynamic_pointer_cast<AdHtml5ViewController>(top)) return page->webView();
  return nullptr;
}

web::Page* shownPage(const web::WebView& webView) {
  for (const auto& view : webView.scrollView()->subviews()) {
    if (auto pageView = std::dynamic_pointer_cast<web::PageView>(view)) return pageView->page();
  }
  return nullptr;
}

struct Kind {
  std::vector<std::string> failures;
  std::string open;
};

void BM_PageReadToItsEnd(benchmark::State& state, const std::string& name, const Kind& kind) {
  FramedDrive drive(portal);
  auto& loop = foundation::RunLoop::main();
  // The faces and the first process, once, before any is measured.
  drive.step("open article 610101");
  drive.runFor(std::chrono::seconds(2));
  FramedDrive::backToTab();
  drive.runFor(std::chrono::seconds(1));
  for (auto _ : state) {
    for (const std::string& failure : kind.failures) drive.step("fail " + failure);
    benchsupport::resetPeak();
    state.counters[name + "_start_MB"] = benchsupport::currentMegabytes();
    drive.step(kind.open);
    drive.harness().runUntil([] {
      const auto webView = shownWebView();
      return webView && !webView->isLoading();
    }, 30);
    drive.runFor(std::chrono::seconds(1));
    loop.takeLongestTurn();
    const auto webView = shownWebView();
    ui::ScrollView& scroll = *webView->scrollView();
    int drags = 0;
    for (int still = 0; drags < kMostDrags && still < 3; ++drags) {
      const double before = scroll.contentOffset().y;
      drive.step("pan 187 560 187 160");
      drive.runFor(kAfterDrag);
      const bool atEnd = scroll.contentOffset().y >= scroll.contentSize().height - scroll.bounds().size.height - 1;
      still = atEnd || scroll.contentOffset().y <= before ? still + 1 : 0;
    }
    state.counters[name + "_MB"] = benchsupport::peakMegabytes();
    state.counters[name + "_drags"] = drags;
    state.counters[name + "_turn_ms"] = Ms(loop.takeLongestTurn().wall).count();
    const web::Page* page = shownPage(*webView);
    state.counters[name + "_pictures_MB"] = page ? page->pictureBytes() / 1048576.0 : 0;
    drive.runFor(std::chrono::seconds(3));
    state.counters[name + "_resting_MB"] = benchsupport::currentMegabytes();
    FramedDrive::backToTab();
    drive.runFor(std::chrono::seconds(1));
  }
}

#define READ_TO_THE_END(name, ...)                                      \
  BENCHMARK_CAPTURE(BM_PageReadToItsEnd, name, #name, Kind{__VA_ARGS__}) \
      ->Iterations(1)                                                   \
      ->Repetitions(1)                                                  \
      ->Unit(benchmark::kSecond)                                        \
      ->UseRealTime()

const std::string kPhotos = "/media/photo.jpg photojpeg";
READ_TO_THE_END(ordinary, {}, "open article 610101");
READ_TO_THE_END(photos, {"/api/news/Getnews photoshtml", kPhotos}, "open article 610101");
READ_TO_THE_END(web_photos, {"/web/ad.html photoshtml", kPhotos}, "open web {portal}web/ad.html");
READ_TO_THE_END(web_400, {kPhotos}, "open web {portal}web/photos.html");
READ_TO_THE_END(gifs, {"/web/ad.html gifshtml", "/media/anim.gif animgif"}, "open web {portal}web/ad.html");

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The pictures of the page in the part shown that show nothing.
int blankPictures(const web::WebView& webView) {
  const web::Page* page = shownPage(webView);
  if (!page) return 0;
  const graphics::Rect shown = webView.scrollView()->bounds();
  int blank = 0;
  for (const auto& [url, area] : page->drawing()->pictureAreas())
    blank += area.intersects(shown) && page->picture(std::string(url)).isNull();
  return blank;
}

void BM_PageReadBackUp(benchmark::State& state) {
  constexpr auto kSeen = std::chrono::milliseconds(200);
  constexpr auto kScreen = std::chrono::milliseconds(500);
  FramedDrive drive(portal);
  drive.step("open article 610101");
  drive.runFor(std::chrono::seconds(2));
  FramedDrive::backToTab();
  drive.runFor(std::chrono::seconds(1));
  for (auto _ : state) {
    drive.step("fail /web/ad.html photoshtml");
    drive.step("fail /media/photo.jpg phonejpeg");
    drive.step("open web {portal}web/ad.html");
    drive.harness().runUntil([] {
      const auto webView = shownWebView();
      return webView && !webView->isLoading();
    }, 30);
    drive.runFor(std::chrono::seconds(1));
    const auto webView = shownWebView();
    ui::ScrollView& scroll = *webView->scrollView();
    // One way, a screen a drag, until the page moves no more.
    const auto read = [&](const std::string& drag, const std::string& name) {
      const double cpuBefore = cpuSeconds();
      int blank = 0;
      int drags = 0;
      for (int still = 0; drags < kMostDrags && still < 2; ++drags) {
        const double before = scroll.contentOffset().y;
        drive.step(drag);
        drive.runFor(kSeen);
        blank += blankPictures(*webView);
        drive.runFor(kScreen - kSeen);
        still = scroll.contentOffset().y == before ? still + 1 : 0;
      }
      state.counters[name + "_cpu_s"] = cpuSeconds() - cpuBefore;
      state.counters[name + "_blank"] = blank;
      state.counters[name + "_drags"] = drags;
    };
    read("pan 187 560 187 160", "down");
    read("pan 187 160 187 560", "up");
    FramedDrive::backToTab();
    drive.runFor(std::chrono::seconds(1));
  }
}
BENCHMARK(BM_PageReadBackUp)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond)->UseRealTime();

// A web page of many photos, at the page's width, each of an address of
// its own.
void servePhotosPage(portalsim::PortalSim& sim) {
  std::string html = "<!DOCTYPE html><html><head><title>照片</title></head><body>";
  for (int i = 0; i < kManyPhotos; ++i) {
    html += "<p>第" + std::to_string(i + 1) + "张</p><p><img src=\"/media/photo.jpg?n=" + std::to_string(i) +
            "\" style=\"width:100%\"></p>";
  }
  sim.script("/web/photos.html", {.body = html + "</body></html>", .contentType = "text/html; charset=utf-8"});
}

}  // namespace

int main(int argc, char** argv) { return benchsupport::runAgainstSimProcess(argc, argv, portal, servePhotosPage); }
