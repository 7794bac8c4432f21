// One frame of a list screen (375×667 @2x) while its table of tip-like rows
// scrolls: the scroll step, the layout pass that reuses cells and the
// drawing, beside the same frame with no table. The counter "cells" is the
// number of cells made; it must stay the same for 200 rows and for 2000.
#include <benchmark/benchmark.h>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TableView.h"

namespace {

using graphics::Color;
using graphics::Rect;

constexpr double kWidth = 375, kHeight = 667, kRowHeight = 100;

std::shared_ptr<ui::Label> label(Rect frame, double size, int lines) {
  auto l = std::make_shared<ui::Label>(frame);
  l->setFont(graphics::Font::systemFont(size));
  l->setNumberOfLines(lines);
  l->setTextColor(Color::fromHex("333333"));
  return l;
}

// A tip row: thumbnail, title, two-line summary and a status line.
class TipCell : public ui::TableViewCell {
 public:
  TipCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, "tip") {
    thumb_->setContentMode(graphics::ContentMode::ScaleAspectFill);
    thumb_->setClipsToBounds(true);
    for (auto& part : std::initializer_list<std::shared_ptr<ui::View>>{thumb_, title_, summary_, status_})
      contentView()->addSubview(part);
  }
  void fill(int row, const graphics::Image& picture) {
    thumb_->setImage(picture);
    title_->setText("市区一处路口积水严重，过往车辆请注意绕行 " + std::to_string(row));
    summary_->setText("今天上午的一场大雨让城东多处路段出现积水，交警已在现场疏导交通，请市民注意出行安全。");
    status_->setText(std::to_string(row % 300) + "评  已解决");
  }

 private:
  std::shared_ptr<ui::ImageView> thumb_ = std::make_shared<ui::ImageView>(Rect{10, 10, 100, 75});
  std::shared_ptr<ui::Label> title_ = label({120, 10, kWidth - 130, 20}, 16, 1);
  std::shared_ptr<ui::Label> summary_ = label({120, 32, kWidth - 130, 40}, 13, 2);
  std::shared_ptr<ui::Label> status_ = label({120, 75, kWidth - 130, 15}, 11, 1);
};

class Tips : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  explicit Tips(int rows) : rows_(rows) {}
  int created = 0;

  int numberOfRowsInSection(ui::TableView&, int) override { return rows_; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
    auto cell = std::dynamic_pointer_cast<TipCell>(table.dequeueReusableCellWithIdentifier("tip"));
    if (!cell) {
      cell = std::make_shared<TipCell>();
      ++created;
    }
    cell->fill(path.row, picture_);
    return cell;
  }
  double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }

 private:
  int rows_;
  graphics::Image picture_ = graphics::Image::filled(Color::fromHex("cccccc"), {100, 75}, 2);
};

// The screen's bars around the place where the table goes.
std::shared_ptr<ui::View> screen() {
  auto root = std::make_shared<ui::View>(Rect{0, 0, kWidth, kHeight});
  root->setBackgroundColor(Color::white());
  auto bar = std::make_shared<ui::View>(Rect{0, 0, kWidth, 64});
  bar->setBackgroundColor(Color::fromHex("34adff"));
  auto title = label({87.5, 20, 200, 44}, 21, 1);
  title->setText("岚汐报事");
  bar->addSubview(title);
  root->addSubview(bar);
  auto tabs = std::make_shared<ui::View>(Rect{0, kHeight - 49, kWidth, 49});
  tabs->setBackgroundColor(Color::fromHex("34adff"));
  root->addSubview(tabs);
  return root;
}

void BM_FrameWithoutTable(benchmark::State& state) {
  auto root = screen();
  for (auto _ : state) {
    root->layoutIfNeeded();
    benchmark::DoNotOptimize(ui::capture(*root, 2));
  }
}
BENCHMARK(BM_FrameWithoutTable)->Unit(benchmark::kMillisecond);

void BM_FrameScrolledTable(benchmark::State& state) {
  foundation::RunLoop::main().bindToCurrentThread();
  auto root = screen();
  auto tips = std::make_shared<Tips>(static_cast<int>(state.range(0)));
  auto table = std::make_shared<ui::TableView>(Rect{0, 64, kWidth, kHeight - 64 - 49});
  table->setDataSource(tips);
  table->setDelegate(tips);
  root->insertSubviewAtIndex(table, 0);
  root->layoutIfNeeded();
  // A finger's pace: a third of a row a frame, down the whole list and back.
  const double step = kRowHeight / 3;
  double y = 0, direction = 1;
  for (auto _ : state) {
    const double end = table->maximumContentOffset().y;
    y += direction * step;
    if (y > end || y < 0) {
      direction = -direction;
      y = std::clamp(y, 0.0, end);
    }
    table->setContentOffset({0, y});
    root->layoutIfNeeded();
    benchmark::DoNotOptimize(ui::capture(*root, 2));
  }
  state.counters["cells"] = tips->created;
}
BENCHMARK(BM_FrameScrolledTable)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
