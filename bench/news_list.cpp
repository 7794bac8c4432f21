// The news tab's list with its real rows: one frame (375×667 @2x), drawn over
// the last one as a display draws frame after frame, while 45
// news items scroll past (plain rows, gallery rows and topic entries, their
// pictures already in the memory cache), under the headline strip, to be
// read beside table_scroll's frame of plain rows. The counter "cells" is
// the number of rows made: it stays the same for a list ten times as long.
#include <benchmark/benchmark.h>

#include <set>

#include "model/SrvNewsData.h"
#include "news/NewsView.h"
#include "platform/ui/FrameRenderer.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "support/BenchMain.h"
#include "support/ReaderFixture.h"
#include "support/ScrollBounce.h"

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

bool picturesLoaded(const ui::TableView& table) {
  for (const auto& cell : table.visibleCells()) {
    for (const auto& view : cell->contentView()->subviews()) {
      auto image = std::dynamic_pointer_cast<ui::ImageView>(view);
      if (image && ui::ImageLoader::shared().isLoading(*image)) return false;
    }
  }
  return true;
}

void BM_NewsListFrameScrolled(benchmark::State& state) {
  harness::Reader reader;
  auto& h = reader.harness();
  auto root = std::make_shared<ui::View>(graphics::Rect{0, 0, 375, 667});
  auto list = NewsView::initWithFrame({0, 64, 375, 667 - 64 - 49});
  root->addSubview(list);
  auto shown = items(reader, static_cast<int>(state.range(0)));
  list->setFocusData({shown[1], shown[2], shown[3]});
  list->refreshViewWithData(shown, false);
  auto& table = *list->tableView();
  root->layoutIfNeeded();
  // The footer's wish for more goes nowhere: the list has no owner.
  std::set<const ui::TableViewCell*> made;
  auto scrollTo = [&](double y) {
    table.setContentOffset({0, y});
    root->layoutIfNeeded();
    for (const auto& cell : table.visibleCells()) made.insert(cell.get());
  };
  for (double y = 0; y < table.maximumContentOffset().y; y += 200) {
    scrollTo(y);
    h.runUntil([&] { return picturesLoaded(table); });
  }
  benchsupport::ScrollBounce scroll(88.0 / 3);
  ui::FrameRenderer renderer;
  for (auto _ : state) {
    scrollTo(scroll.next(table.maximumContentOffset().y));
    benchmark::DoNotOptimize(renderer.render(*root, 2));
  }
  state.counters["cells"] = static_cast<double>(made.size());
}
BENCHMARK(BM_NewsListFrameScrolled)->Arg(45)->Arg(450)->Unit(benchmark::kMillisecond);

}  // namespace

LANXI_BENCHMARK_MAIN()
