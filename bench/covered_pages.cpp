// Articles pushed one on another, as a reader follows an article's links
// from article to article without going back: one article ("one") beside
// twenty ("twenty"), each opened by the driver's step, shown and settled
// (its page laid out and drawn, its pictures in, the loop idle for a
// second) with the frames a display draws before the next is pushed, the
// simulator in a process of its own so that the memory is the app's and its
// pages' processes' alone. The articles are the simulator's long one and
// its one with a picture in turn. Counters for each kind: "<kind>_MB", the
// most memory the app and its pages' processes held together from the
// first push until the last settled (goal: twenty within 200 MB of one);
// "<kind>_app_MB" and "<kind>_pages_MB", what the app and the pages'
// processes hold then (the app keeps, for the swipe back, a picture of the
// screen each push covers: 4 MB at this screen's scale);
// "<kind>_processes", how many pages' processes live then;
// "<kind>_turn_ms", the longest turn of the main thread throughout (goal:
// under 100 ms), and "<kind>_turn_cpu_ms" its CPU time; "<kind>_start_MB"
// before the first push. Each kind is best run in a process of its own
// (--benchmark_filter), so that none starts with what the other left.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "news/NewsDetailViewController.h"
#include "platform/web/WebView.h"
#include "support/FramedDrive.h"
#include "support/PeakMemory.h"
#include "support/SimProcess.h"

namespace {

using benchsupport::FramedDrive;
using benchsupport::Longest;

const char* const kArticles[] = {"610108", "610101"};

std::string portal;

bool topPageShown() {
  auto screen = std::dynamic_pointer_cast<NewsDetailViewController>(FramedDrive::tabStack()->topViewController());
  return screen && screen->mainWebView() && !screen->mainWebView()->isLoading();
}

void BM_ArticlesPushed(benchmark::State& state, const std::string& kind, int articles) {
  FramedDrive drive(portal);
  drive.step("open news");
  Longest unused;
  // The faces, the pictures and the first process, once, before any is
  // measured.
  for (const char* article : kArticles) {
    drive.step(std::string("open article ") + article);
    drive.settle(unused);
  }
  drive.back(unused, std::chrono::seconds(3));
  auto& loop = foundation::RunLoop::main();
  for (auto _ : state) {
    state.counters[kind + "_start_MB"] = benchsupport::currentMegabytes();
    loop.takeLongestTurn();
    benchsupport::resetPeak();
    Longest longest;
    for (int i = 0; i < articles; ++i) {
      longest.time([&] { drive.step(std::string("open article ") + kArticles[i % 2]); });
      drive.settle(longest);
      if (!topPageShown()) state.SkipWithError("an article did not show its page");
    }
    longest.keep(loop.takeLongestTurn());
    state.counters[kind + "_MB"] = benchsupport::peakMegabytes();
    state.counters[kind + "_pages_MB"] = benchsupport::pagesMegabytes();
    state.counters[kind + "_app_MB"] = benchsupport::currentMegabytes() - benchsupport::pagesMegabytes();
    state.counters[kind + "_processes"] = static_cast<double>(benchsupport::pageProcesses().size());
    state.counters[kind + "_turn_ms"] = longest.ms;
    state.counters[kind + "_turn_cpu_ms"] = longest.cpuMs;
    drive.back(longest, std::chrono::seconds(3));
  }
}

#define PUSHED(kind, articles)                                  \
  BENCHMARK_CAPTURE(BM_ArticlesPushed, kind, #kind, articles) \
      ->Iterations(1)                                         \
      ->Repetitions(1)                                        \
      ->Unit(benchmark::kSecond)                              \
      ->UseRealTime()

PUSHED(one, 1);
PUSHED(twenty, 20);

}  // namespace

int main(int argc, char** argv) { return benchsupport::runAgainstSimProcess(argc, argv, portal); }
