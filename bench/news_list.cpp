// The news tab's list with its real rows: one frame (375×667 @2x), drawn over
// the last one as a display draws frame after frame, while 45
// news items scroll past (plain rows, gallery rows and topic entries, their
// pictures already in the memory cache), under the headline strip, to be
// read beside table_scroll's frame of plain rows. The counter "cells" is
// the number of rows made: it stays the same for a list ten times as long.
#include <benchmark/benchmark.h>

#include "model/SrvNewsData.h"
#include "news/NewsView.h"
#include "support/BenchMain.h"
#include "support/ReaderFixture.h"
#include "support/ListScroll.h"

namespace {

// Every fifth item a gallery, every seventh a topic entry.
NewsView::Items items(harness::Reader& reader, int n) {
  const std::string pictures[] = {reader.url("media/list_1.jpg"), reader.url("media/list_2.jpg"),
                                  reader.url("media/gallery_1.jpg")};
  NewsView::Items list;
  for (int i = 0; i < n; ++i) {
    auto item = std::make_shared<SrvNewsData>();
    item->m_id = std::to_string(i);
    item->title = "岚州地铁2号线东延段今日开通 沿线新增6座车站 " + item->m_id;
    item->content = i % 2 ? "今日多云。" : "地铁2号线东延段全长9.6公里，设车站6座，开通后通勤时间将缩短。";
    item->commentNum = std::to_string(i * 7 % 40);
    item->isFocus = "0";
    item->imgUrl = pictures[i % 2];
    if (i % 5 == 0) {
      item->style = "1";
      item->picturesCount = "3";
      item->imgs = {std::begin(pictures), std::end(pictures)};
    } else if (i % 7 == 0) {
      item->type = "1";
      item->featureId = item->m_id;
    }
    list.push_back(item);
  }
  return list;
}

void BM_NewsListFrameScrolled(benchmark::State& state) {
  harness::Reader reader;
  auto list = NewsView::initWithFrame(benchsupport::ListScroll::listFrame());
  auto shown = items(reader, static_cast<int>(state.range(0)));
  list->setFocusData({shown[1], shown[2], shown[3]});
  list->refreshViewWithData(shown, false);
  // The footer's wish for more goes nowhere: the list has no owner.
  benchsupport::ListScroll frames(list, *list->tableView());
  frames.loadAll(reader.harness(), 200, false);
  benchsupport::ScrollBounce scroll(88.0 / 3);
  for (auto _ : state) frames.frame(scroll);
  state.counters["cells"] = static_cast<double>(frames.rowsMade());
}
BENCHMARK(BM_NewsListFrameScrolled)->Arg(45)->Arg(450)->Unit(benchmark::kMillisecond);

}  // namespace

LANXI_BENCHMARK_MAIN()
