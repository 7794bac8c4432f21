// An article opened as a reader opens one, on the app's own clock and
// against the simulator in a process of its own: from the step that opens
// it (the detail asked for, answered, parsed, the screen made) to its page
// first drawn. The same article again and again, each time left first, as
// a reader reads one article after another. Run it on busy cores too
// (taskset and busy loops, as the README says): the page's own thread or
// process waits for its turn on a loaded machine, where the main loop alone
// did all before.
#include <benchmark/benchmark.h>

#include <string>

#include "news/NewsDetailViewController.h"
#include "platform/ui/Renderer.h"
#include "platform/web/WebView.h"
#include "support/FramedDrive.h"
#include "support/SimProcess.h"

namespace {

using benchsupport::FramedDrive;

std::string portal;

void BM_ArticleOpenToFirstPage(benchmark::State& state) {
  FramedDrive drive(portal);
  auto& harness = drive.harness();
  const auto shownPage = [] {
    auto screen = std::dynamic_pointer_cast<NewsDetailViewController>(FramedDrive::tabStack()->topViewController());
    return screen && screen->mainWebView() && !screen->mainWebView()->isLoading() ? screen : nullptr;
  };
  for (auto _ : state) {
    drive.step("open article 610108");
    harness.runUntil([&] { return shownPage() != nullptr; });
    benchmark::DoNotOptimize(ui::capture(*shownPage()->mainWebView(), 2));
    state.PauseTiming();
    FramedDrive::backToTab();
    harness.runUntil([] { return false; }, 0.2);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ArticleOpenToFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

}  // namespace

int main(int argc, char** argv) { return benchsupport::runAgainstSimProcess(argc, argv, portal); }
