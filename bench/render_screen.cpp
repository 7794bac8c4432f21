// Times one frame of a typical list screen (375×667 @2x): a navigation bar,
// a table of ten rows with a picture and two labels each, and a tab bar —
// 30 labels and 10 images in all — drawn into the frame surface as a display
// draws frame after frame, beside a bare Cairo fill of a surface of the same
// size; the same screen where one row's line of text changes each frame, as
// a count or a time does; and the same screen captured into a new picture
// each time, as a screenshot is.
#include <benchmark/benchmark.h>

#include "platform/foundation/ProcessEnd.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/FrameRenderer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "support/BareFill.h"
#include "support/BenchMedians.h"

namespace {

using graphics::Color;
using graphics::Rect;

std::shared_ptr<ui::Label> label(Rect frame, const std::string& text, double size, int lines = 1) {
  auto l = std::make_shared<ui::Label>(frame);
  l->setText(text);
  l->setFont(graphics::Font::systemFont(size));
  l->setNumberOfLines(lines);
  l->setTextColor(Color::fromHex("333333"));
  return l;
}

std::shared_ptr<ui::View> listScreen() {
  const double w = 375, h = 667;
  auto root = std::make_shared<ui::View>(Rect{0, 0, w, h});
  root->setBackgroundColor(Color::white());

  auto bar = std::make_shared<ui::View>(Rect{0, 0, w, 64});
  bar->setBackgroundColor(Color::fromHex("34adff"));
  bar->addSubview(label({87.5, 20, 200, 44}, "岚汐报事", 21));
  root->addSubview(bar);

  auto table = std::make_shared<ui::View>(Rect{0, 64, w, h - 64 - 49});
  table->setClipsToBounds(true);
  const auto picture = graphics::Image::filled(Color::fromHex("cccccc"), {80, 60}, 2);
  for (int i = 0; i < 10; ++i) {
    auto cell = std::make_shared<ui::View>(Rect{0, i * 70.0, w, 70});
    auto image = std::make_shared<ui::ImageView>(Rect{10, 5, 80, 60});
    image->setImage(picture);
    image->setContentMode(graphics::ContentMode::ScaleAspectFill);
    image->setClipsToBounds(true);
    cell->addSubview(image);
    cell->addSubview(label({100, 5, w - 110, 40}, "市区一处路口积水严重，过往车辆请注意绕行 " + std::to_string(i), 16, 2));
    cell->addSubview(label({100, 48, w - 110, 17}, "2小时前  128评", 12));
    auto line = std::make_shared<ui::View>(Rect{10, 69.5, w - 10, 0.5});
    line->setBackgroundColor(Color::fromHex("e0e0e0"));
    cell->addSubview(line);
    table->addSubview(cell);
  }
  root->addSubview(table);

  auto tabs = std::make_shared<ui::View>(Rect{0, h - 49, w, 49});
  tabs->setBackgroundColor(Color::fromHex("34adff"));
  const char* titles[] = {"报料", "新闻", "我的"};
  for (int i = 0; i < 3; ++i) tabs->addSubview(label({i * w / 3, 30, w / 3, 15}, titles[i], 13));
  root->addSubview(tabs);

  // Six more labels of the kind screens float over a list.
  for (int i = 0; i < 6; ++i) root->addSubview(label({20, 80 + i * 90.0, 120, 20}, "正在加载...", 14));
  return root;
}

void BM_BareFill(benchmark::State& state) {
  const graphics::Size size = ui::Screen::main().bounds().size;
  benchsupport::bareFill(state, size.width, size.height, 2);
}
BENCHMARK(BM_BareFill)->Unit(benchmark::kMillisecond);

// The screen asks to be drawn again each frame, so each frame draws all of
// it: a frame over the last one where nothing changed draws nothing.
void BM_RenderListScreen(benchmark::State& state) {
  auto screen = listScreen();
  ui::FrameRenderer renderer;
  for (auto _ : state) {
    screen->setNeedsDisplay();
    benchmark::DoNotOptimize(renderer.render(*screen, 2));
  }
}
BENCHMARK(BM_RenderListScreen)->Unit(benchmark::kMillisecond);

// Only the changed line is drawn again, deep as it lies in the screen.
void BM_RenderListScreenOneLineChanges(benchmark::State& state) {
  auto screen = listScreen();
  auto line = std::static_pointer_cast<ui::Label>(screen->subviews()[1]->subviews()[4]->subviews()[2]);
  ui::FrameRenderer renderer;
  renderer.render(*screen, 2);
  int frame = 0;
  for (auto _ : state) {
    line->setText(++frame % 2 ? "3小时前  129评" : "2小时前  128评");
    benchmark::DoNotOptimize(renderer.render(*screen, 2));
  }
}
BENCHMARK(BM_RenderListScreenOneLineChanges)->Unit(benchmark::kMillisecond);

void BM_CaptureListScreen(benchmark::State& state) {
  auto screen = listScreen();
  for (auto _ : state) benchmark::DoNotOptimize(ui::capture(*screen, 2));
}
BENCHMARK(BM_CaptureListScreen)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const auto medians = benchsupport::runBenchmarks(argc, argv);
  benchsupport::printRatio(medians, "list screen frame / bare fill", "BM_RenderListScreen", "BM_BareFill");
  benchsupport::printRatio(medians, "list screen frame, one line changed / bare fill",
                           "BM_RenderListScreenOneLineChanges", "BM_BareFill");
  benchsupport::printRatio(medians, "list screen capture / bare fill", "BM_CaptureListScreen", "BM_BareFill");
  foundation::endThreads();
  return 0;
}
