// The tips tab's list with its real rows: one frame (375×667 @2x) while
// 200 tips scroll past (ordinary and picture rows mixed, their pictures
// already in the memory cache), to be read beside table_scroll's frame of
// plain rows; the counter "cells" is the number of rows made. And the
// tab's load to its first drawn frame from the tip cache, beside the bare
// read of the cache from the store.
#include <benchmark/benchmark.h>

#include "model/SrvDisCloseData.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"
#include "store/MtSqlInterFace.h"
#include "support/BenchMain.h"
#include "support/ReaderFixture.h"
#include "support/ListScroll.h"
#include "tips/DisCloseView.h"
#include "tips/DisCloseViewController.h"

namespace {

constexpr const char* kListPath = "/api/report/GetReportsListForMobile/of/json";

// Every fourth tip a picture tip; every tip with a thumbnail or pictures.
DisCloseView::Tips tips(harness::Reader& reader, int n) {
  const std::string pictures[] = {reader.url("media/focus_1.jpg"), reader.url("media/focus_2.jpg"),
                                  reader.url("media/banner.png")};
  DisCloseView::Tips list;
  for (int i = 0; i < n; ++i) {
    auto tip = std::make_shared<SrvDisCloseData>();
    tip->m_id = std::to_string(i);
    tip->title = "岚州城东一处路口积水严重，过往车辆请绕行 " + tip->m_id;
    tip->content = "今天上午的一场大雨让城东多处路段出现积水，交警已在现场疏导交通。";
    tip->comentCount = std::to_string(i % 30);
    tip->flag = i % 3 == 0 ? "2" : "1";
    tip->isFocus = "0";
    if (i % 4 == 0) {
      tip->disCloseType = "2";
      tip->imgsArr = {std::begin(pictures), std::end(pictures)};
    } else {
      tip->disCloseType = "1";
      tip->imgUrl = pictures[i % 3];
      if (i % 5 == 0) tip->videoArr = {reader.url("media/clip.mp4")};
    }
    list.push_back(tip);
  }
  return list;
}

void BM_TipListFrameScrolled(benchmark::State& state) {
  harness::Reader reader;
  auto list = DisCloseView::initWithFrame(benchsupport::ListScroll::listFrame());
  list->refreshViewWithData(tips(reader, static_cast<int>(state.range(0))), false);
  // The footer's wish for more goes nowhere: the list has no owner.
  benchsupport::ListScroll frames(list, *list->tableView());
  // Once down the list so that every picture is in the memory cache.
  frames.loadAll(reader.harness(), 200, false);
  benchsupport::ScrollBounce scroll(98.0 / 3);
  for (auto _ : state) frames.frame(scroll);
  state.counters["cells"] = static_cast<double>(frames.rowsMade());
}
BENCHMARK(BM_TipListFrameScrolled)->Arg(200)->Unit(benchmark::kMillisecond);

// A first page of the cache: three headlines and twenty tips.
void seedCache(harness::Reader& reader) {
  auto cached = tips(reader, 23);
  for (int i = 0; i < 3; ++i) cached[i]->isFocus = "1";
  MtSqlInterFace::shareInstance().insertDataToDiscloseData(cached, true);
}

void BM_TipsTabFirstFrameFromCache(benchmark::State& state) {
  harness::Reader reader;
  auto& h = reader.harness();
  seedCache(reader);
  // The portal fails at once, so only the cache paints.
  portalsim::ScriptedAnswer failure;
  failure.status = 500;
  reader.sim().script(kListPath, failure);
  for (auto _ : state) {
    auto tab = std::make_shared<DisCloseViewController>();
    h.start(tab);
    h.runUntil([&] { return tab->discloseView()->tableView()->numberOfRowsInSection(0) > 0; });
    benchmark::DoNotOptimize(ui::capture(*h.window(), 2));
  }
}
BENCHMARK(BM_TipsTabFirstFrameFromCache)->Unit(benchmark::kMillisecond);

void BM_TipCacheRead(benchmark::State& state) {
  harness::Reader reader;
  seedCache(reader);
  for (auto _ : state) benchmark::DoNotOptimize(MtSqlInterFace::shareInstance().getDiscloseData(0));
}
BENCHMARK(BM_TipCacheRead)->Unit(benchmark::kMillisecond);

}  // namespace

LANXI_BENCHMARK_MAIN()
