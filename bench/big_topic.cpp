// A special topic of 2,000 entries (the simulator's longsections: 8
// columns of 250, of which the app keeps 200 each, every picture a 480 ×
// 360 JPEG at an address of its own) opened by the driver as a reader opens
// it, beside the sample topic of ten entries ("sample"), the simulator in a
// process of its own so that the memory is the app's alone. From the step
// that opens it until it has settled (no picture under way, the loop idle
// for a second; 30 s at most) a frame is drawn whenever what shows changed,
// at most 60 a second, as the desktop window draws them; then the reader
// goes back to the news tab and the loop runs on for three seconds.
// Counters for each kind: "<kind>_MB", the most memory the process held
// from the opening until it settled (goal: within 100 MB of the sample's);
// "<kind>_left_MB", what it holds three seconds after going back, beside
// "<kind>_start_MB" before the opening (goal: within 50 MB of it);
// "<kind>_turn_ms", the longest turn of the main thread meanwhile (the step,
// each frame and each turn of the loop count as one; goal: under 100 ms),
// and "<kind>_turn_cpu_ms" its CPU time; "<kind>_cells", the rows the topic
// had made once it settled. The image loader's caches are emptied before
// each opening, so every picture is fetched as on a first visit. Each kind
// is best run in a process of its own (--benchmark_filter), so that none
// starts with what the other left.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "news/FeaturesViewController.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/TableView.h"
#include "support/FramedDrive.h"
#include "support/PeakMemory.h"
#include "support/SimProcess.h"

namespace {

using benchsupport::FramedDrive;
using benchsupport::Longest;

constexpr auto kAfterLeaving = std::chrono::seconds(3);

std::string portal;

void BM_TopicOpened(benchmark::State& state, const std::string& kind) {
  FramedDrive drive(portal);
  drive.step("open news");
  Longest unused;
  // The faces and the sample pictures, once, before any is measured.
  drive.step("open topic 301");
  drive.settle(unused);
  drive.back(unused, kAfterLeaving);
  auto& loop = foundation::RunLoop::main();
  for (auto _ : state) {
    drive.step("fail reset");
    if (kind != "sample") drive.step("fail /api/news/GetSubject " + kind);
    ui::ImageLoader::shared().clearMemory();
    ui::ImageLoader::shared().clearDisk();
    state.counters[kind + "_start_MB"] = benchsupport::currentMegabytes();
    loop.takeLongestTurn();
    benchsupport::resetPeak();
    Longest longest;
    longest.time([&] { drive.step("open topic 301"); });
    drive.settle(longest);
    longest.keep(loop.takeLongestTurn());
    state.counters[kind + "_MB"] = benchsupport::peakMegabytes();
    auto topic = std::dynamic_pointer_cast<FeaturesViewController>(FramedDrive::tabStack()->topViewController());
    state.counters[kind + "_cells"] =
        topic && topic->tableView() ? static_cast<double>(topic->tableView()->visibleCells().size()) : 0;
    topic.reset();
    drive.back(longest, kAfterLeaving);
    state.counters[kind + "_left_MB"] = benchsupport::currentMegabytes();
    state.counters[kind + "_turn_ms"] = longest.ms;
    state.counters[kind + "_turn_cpu_ms"] = longest.cpuMs;
  }
  drive.step("fail reset");
}

#define TOPIC(kind)                                    \
  BENCHMARK_CAPTURE(BM_TopicOpened, kind, #kind)       \
      ->Iterations(1)                                  \
      ->Repetitions(1)                                 \
      ->Unit(benchmark::kSecond)                       \
      ->UseRealTime()

TOPIC(sample);
TOPIC(longsections);

}  // namespace

int main(int argc, char** argv) { return benchsupport::runAgainstSimProcess(argc, argv, portal); }
