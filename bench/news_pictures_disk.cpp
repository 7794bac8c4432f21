// The news tab's list read down through 400 rows, each with a picture of
// its own that is a photo of about 1 MB (the simulator's "bigpictures" on
// the pictures' path, in a process of its own), each screenful shown until
// its pictures have come: "data_MB", what the app's data folder holds
// afterwards (goal: under 100 MB, of the 400 MB of pictures downloaded),
// and "pictures_MB", the picture cache's part of it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "model/SrvNewsData.h"
#include "news/NewsView.h"
#include "platform/ui/ImageLoader.h"
#include "portal-sim/PortalSim.h"
#include "portal-sim/SimControl.h"
#include "support/ListScroll.h"
#include "support/ReaderFixture.h"
#include "support/SimProcess.h"

namespace {

constexpr int kRows = 400;

std::string portal;

double folderMegabytes(const std::string& folder) {
  namespace fs = std::filesystem;
  std::uintmax_t bytes = 0;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code sizeEc;
    if (it->is_regular_file(sizeEc)) bytes += it->file_size(sizeEc);
  }
  return static_cast<double>(bytes) / (1 << 20);
}

NewsView::Items rows() {
  NewsView::Items list;
  for (int i = 0; i < kRows; ++i) {
    auto item = std::make_shared<SrvNewsData>();
    item->m_id = std::to_string(i);
    item->title = "岚州港集装箱吞吐量同比增长一成 " + item->m_id;
    item->content = "一季度岚州港完成集装箱吞吐量86万标箱，新开通两条近洋航线。";
    item->commentNum = std::to_string(i % 30);
    item->isFocus = "0";
    item->imgUrl = portal + "media/list_1.jpg?big=" + item->m_id;
    list.push_back(item);
  }
  return list;
}

void BM_NewsPicturesOnTheDisk(benchmark::State& state) {
  for (auto _ : state) {
    harness::Reader reader(harness::kScreen375x667, harness::AppHarness::Clock::real);
    benchsupport::useSimAt(portal);
    auto list = NewsView::initWithFrame(benchsupport::ListScroll::listFrame());
    list->refreshViewWithData(rows(), false);
    benchsupport::ListScroll frames(list, *list->tableView());
    frames.loadAll(reader.harness(), benchsupport::ListScroll::listFrame().height(), false);
    reader.harness().runUntilAllIdle(60);
    state.counters["data_MB"] = folderMegabytes(reader.harness().home());
    state.counters["pictures_MB"] = static_cast<double>(ui::ImageLoader::shared().diskSize()) / (1 << 20);
  }
}
BENCHMARK(BM_NewsPicturesOnTheDisk)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::runAgainstSimProcess(argc, argv, portal, [](portalsim::PortalSim& sim) {
    sim.script("/media/{}", *portalsim::failureAnswer({.kind = "bigpictures"}));
  });
}
