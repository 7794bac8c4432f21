// Frames of a list screen (375×667 @2x) while its table of tip-like rows
// scrolls from end to end and back at a finger's pace: the scroll step, the
// layout pass that reuses cells and the drawing into the frame surface,
// beside a bare Cairo fill of a surface of the same size. One iteration is
// the whole way down and up; "frame" is the time of one frame of it, and
// "cells" the number of cells made, which must stay the same for 200 rows
// and for 2,000.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

#include "platform/foundation/ProcessEnd.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/FrameRenderer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "support/BareFill.h"
#include "support/BenchMedians.h"

namespace {

using graphics::Color;
using graphics::Rect;

constexpr double kWidth = 375, kHeight = 667, kRowHeight = 100, kScale = 2;
constexpr double kTableHeight = kHeight - 64 - 49;
// A finger's pace: a third of a row a frame, and the same pace on whole
// pixels at @2x, where the drawn rows can be moved instead of drawn again.
constexpr double kStep = kRowHeight / 3;
constexpr double kPixelStep = 33.5;

// The frames of a trip down a table of that many rows and back up.
int framesPerTrip(int rows, double step) {
  return 2 * static_cast<int>(std::ceil((rows * kRowHeight - kTableHeight) / step));
}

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

void BM_BareFill(benchmark::State& state) { benchsupport::bareFill(state, kWidth, kHeight, kScale); }
BENCHMARK(BM_BareFill)->Unit(benchmark::kMillisecond);

// The bars alone, drawn whole each frame (a frame where nothing changed
// would draw nothing).
void BM_FrameWithoutTable(benchmark::State& state) {
  auto root = screen();
  ui::FrameRenderer renderer;
  for (auto _ : state) {
    root->setNeedsDisplay();
    benchmark::DoNotOptimize(renderer.render(*root, kScale));
  }
}
BENCHMARK(BM_FrameWithoutTable)->Unit(benchmark::kMillisecond);

void scrollTable(benchmark::State& state, int rows, double step) {
  foundation::RunLoop::main().bindToCurrentThread();
  auto root = screen();
  auto tips = std::make_shared<Tips>(rows);
  auto table = std::make_shared<ui::TableView>(Rect{0, 64, kWidth, kTableHeight});
  table->setDataSource(tips);
  table->setDelegate(tips);
  root->insertSubviewAtIndex(table, 0);
  ui::FrameRenderer renderer;
  const auto frame = [&](double y) {
    table->setContentOffset({0, y});
    benchmark::DoNotOptimize(renderer.render(*root, kScale));
  };
  const int frames = framesPerTrip(rows, step);
  // Laid out first, so that the first trip knows where the end is and
  // scrolls the whole way too.
  root->layoutIfNeeded();
  for (auto _ : state) {
    const double end = table->maximumContentOffset().y;
    // From the top to the end and back to the row after the top, so that
    // every trip, the first too, is the same frames.
    for (int i = 0; i < frames / 2; ++i) frame(std::min(i * step, end));
    for (int i = frames / 2; i > 0; --i) frame(std::min(i * step, end));
  }
  state.counters["frame"] = benchmark::Counter(frames, benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
  state.counters["cells"] = tips->created;
}
BENCHMARK_CAPTURE(scrollTable, 200_rows, 200, kStep)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(scrollTable, 2000_rows, 2000, kStep)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(scrollTable, 200_rows_whole_pixels, 200, kPixelStep)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(scrollTable, 2000_rows_whole_pixels, 2000, kPixelStep)->Unit(benchmark::kMillisecond);

// A frame of the trip, from the trip's median.
double frameSeconds(const std::map<std::string, benchsupport::Median>& medians, const std::string& trip, int rows,
                    double step) {
  const auto found = medians.find(trip);
  return found == medians.end() ? 0 : found->second.realSeconds / framesPerTrip(rows, step);
}

}  // namespace

int main(int argc, char** argv) {
  const auto medians = benchsupport::runBenchmarks(argc, argv);
  const auto bare = medians.find("BM_BareFill");
  for (const auto& [suffix, step, pace] : {std::tuple{"", kStep, ""}, std::tuple{"_whole_pixels", kPixelStep, ", whole pixels"}})
    for (const int rows : {200, 2000}) {
      const double frame =
          frameSeconds(medians, "scrollTable/" + std::to_string(rows) + "_rows" + suffix, rows, step);
      if (frame <= 0 || bare == medians.end() || bare->second.realSeconds <= 0) continue;
      std::printf("scrolled %d-row table frame%s %.4g ms / bare fill %.4g ms = %.2f\n", rows, pace, frame * 1e3,
                  bare->second.realSeconds * 1e3, frame / bare->second.realSeconds);
    }
  foundation::endThreads();
  return 0;
}
