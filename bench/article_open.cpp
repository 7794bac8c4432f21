// An article opened as a reader opens one, on the app's own clock and
// against the simulator in a process of its own: from the step that opens
// it (the detail asked for, answered, parsed, the screen made) to its page
// first drawn. The same article again and again, each time left first, as
// a reader reads one article after another. Run it on busy cores too
// (taskset and busy loops, as the README says): the page's own thread or
// process waits for its turn on a loaded machine, where the main loop alone
// did all before.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/AppDelegate.h"
#include "lanxi-drive/DriveApp.h"
#include "lanxi-drive/ScriptRunner.h"
#include "news/NewsDetailViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"
#include "platform/web/WebView.h"
#include "shell/HXTabBarController.h"
#include "shell/IntroViewController.h"
#include "support/ReaderFixture.h"
#include "support/SimProcess.h"

namespace {

std::string portal;

std::shared_ptr<ui::NavigationController> tabStack() {
  return std::dynamic_pointer_cast<ui::NavigationController>(
      AppDelegate::shareInstanceTabBarController()->selectedViewController());
}

void BM_ArticleOpenToFirstPage(benchmark::State& state) {
  harness::Reader reader(harness::kScreen375x667, harness::AppHarness::Clock::real);
  benchsupport::useSimAt(portal);
  foundation::UserDefaults::standard().setString(AppDelegate::kFirstLaunchKey, AppDelegate::kFirstLaunchNo);
  startDriveApp(portal);
  auto& harness = reader.harness();
  harness.runUntil(
      [] {
        auto intro = AppDelegate::shared()->introVC();
        return intro && !intro->view()->superview();
      },
      30);
  std::ostringstream report, out;
  ScriptRunner runner{report, out, driveAppStep};
  const auto shownPage = [] {
    auto screen = std::dynamic_pointer_cast<NewsDetailViewController>(tabStack()->topViewController());
    return screen && screen->mainWebView() && !screen->mainWebView()->isLoading() ? screen : nullptr;
  };
  for (auto _ : state) {
    std::string error;
    runner.step("open article 610108", error);
    harness.runUntil([&] { return shownPage() != nullptr; });
    benchmark::DoNotOptimize(ui::capture(*shownPage()->mainWebView(), 2));
    state.PauseTiming();
    tabStack()->popToRootViewControllerAnimated(false);
    harness.runUntil([] { return false; }, 0.2);
    state.ResumeTiming();
  }
  stopDriveApp();
}
BENCHMARK(BM_ArticleOpenToFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

}  // namespace

int main(int argc, char** argv) { return benchsupport::runAgainstSimProcess(argc, argv, portal); }
