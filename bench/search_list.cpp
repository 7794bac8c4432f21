// The tip search's hits read down 500 rows as a reader reads them, opened
// by the driver, the simulator in a process of its own so that the memory
// is the app's alone: "long", a keyword of 2,000 hits, 20 a page, each with
// a camera photo of its own (1600 × 1200, the simulator's photojpeg at an
// address of its own), beside "sample", a keyword of the sample tips whose
// few hits end the list at once. Each screenful shows until its pictures
// have come, drawing the frames. Counters for each kind: "<kind>_MB", the
// most memory the process held from the opening to the 500th row (goal:
// within 100 MB of the sample's); "<kind>_start_MB" before the opening;
// "<kind>_rows", the rows read; "<kind>_cells", the rows the list made on
// the way. The image loader's caches are emptied before each opening.
// Each kind is best run in a process of its own (--benchmark_filter).
#include <benchmark/benchmark.h>

#include <chrono>
#include <set>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/TableView.h"
#include "portal-sim/SimControl.h"
#include "support/FramedDrive.h"
#include "support/PeakMemory.h"
#include "support/SimProcess.h"
#include "tips/SearchResultViewController.h"

namespace {

using benchsupport::FramedDrive;
using benchsupport::Longest;

constexpr const char* kLongKeyword = "longsearch";
constexpr int kHits = 2000;
constexpr int kPageSize = 20;
constexpr int kRowsRead = 500;

std::string portal;

// Page `page` of the long keyword's hits.
std::string longPage(int page) {
  foundation::Json hits = foundation::Json::array();
  for (int i = (page - 1) * kPageSize; i < page * kPageSize; ++i) {
    const std::string n = std::to_string(i);
    hits.push_back({{"title", "城东路口积水严重 longsearch " + n},
                    {"content", "今天上午的一场大雨让城东多处路段出现积水，交警已在现场疏导交通，请过往车辆绕行。"},
                    {"report_id", std::to_string(900000 + i)},
                    {"report_type", "1"},
                    {"video", foundation::Json::array()},
                    {"image_description", foundation::Json::array({"{base}media/photo.jpg?n=" + n})},
                    {"targetid", std::to_string(800000 + i)},
                    {"targetid_num", std::to_string(i % 30)},
                    {"flag", "1"},
                    {"create_time", "2025-03-18 09:30:00"}});
  }
  return foundation::Json{{"sys_param", {{"ret_code", 0}}},
                          {"data", {{"page", {{"count", kHits}, {"pageno", page}}}, {"list", hits}}}}
      .dump();
}

// The long keyword's pages, and the camera photo on the photos' path.
void prepare(portalsim::PortalSim& sim) {
  for (int page = 1; page <= kHits / kPageSize; ++page) {
    portalsim::ScriptedAnswer answer;
    answer.ownAnswer = true;
    answer.reshape = [body = longPage(page)](portalsim::Answer& own) { own.body = body; };
    sim.script("/api/search/GetList_withimglink/pageno/" + std::to_string(page) + "/num/" +
                   std::to_string(kPageSize) + "/title/" + kLongKeyword,
               answer);
  }
  sim.script("/media/photo.jpg", *portalsim::failureAnswer({.kind = "photojpeg"}));
}

void BM_SearchRead(benchmark::State& state, const std::string& kind, const std::string& keyword) {
  FramedDrive drive(portal);
  drive.step("open tips");
  Longest unused;
  // The faces and the sample pictures, once, before any is measured.
  drive.step("open tip-search 路");
  drive.settle(unused);
  drive.back(unused, std::chrono::seconds(1));
  for (auto _ : state) {
    ui::ImageLoader::shared().clearMemory();
    ui::ImageLoader::shared().clearDisk();
    state.counters[kind + "_start_MB"] = benchsupport::currentMegabytes();
    benchsupport::resetPeak();
    Longest frames;
    drive.step("open tip-search " + keyword);
    drive.settle(frames, std::chrono::milliseconds(200));
    auto search = std::dynamic_pointer_cast<SearchResultViewController>(FramedDrive::tabStack()->topViewController());
    if (!search || !search->tableView()) {
      state.SkipWithError("no search list");
      break;
    }
    ui::TableView& table = *search->tableView();
    // A screenful at a time, until the 500th row shows or the list ends.
    std::set<const ui::TableViewCell*> made;
    int read = 0;
    for (double y = 0; read < kRowsRead; y += table.bounds().height()) {
      const double end = table.maximumContentOffset().y;
      table.setContentOffset({0, std::min(y, end)});
      drive.settle(frames, std::chrono::milliseconds(200));
      for (const auto& cell : table.visibleCells()) made.insert(cell.get());
      for (const ui::IndexPath& path : table.indexPathsForVisibleRows()) read = std::max(read, path.row + 1);
      if (y >= end && table.maximumContentOffset().y <= end) break;
    }
    state.counters[kind + "_MB"] = benchsupport::peakMegabytes();
    state.counters[kind + "_rows"] = read;
    state.counters[kind + "_cells"] = static_cast<double>(made.size());
    search.reset();
    drive.back(frames, std::chrono::seconds(1));
  }
}

#define SEARCH(kind, keyword)                              \
  BENCHMARK_CAPTURE(BM_SearchRead, kind, #kind, keyword)   \
      ->Iterations(1)                                      \
      ->Repetitions(1)                                     \
      ->Unit(benchmark::kSecond)                           \
      ->UseRealTime()

SEARCH(sample, "路");
SEARCH(long, kLongKeyword);

}  // namespace

int main(int argc, char** argv) { return benchsupport::runAgainstSimProcess(argc, argv, portal, prepare); }
