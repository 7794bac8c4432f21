#pragma once
#include <benchmark/benchmark.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <set>

#include "platform/ui/FrameRenderer.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "support/AppHarness.h"
#include "support/ScrollBounce.h"

namespace benchsupport {

// A tab's list on a screen (375×667 @2x) between the top bars and the tab
// bar, scrolled and drawn a frame at a time as a display draws frame after
// frame, over the last one; the rows made along the way are counted.
class ListScroll {
 public:
  static graphics::Rect listFrame() { return {0, 64, 375, 667 - 64 - 49}; }

  ListScroll(const std::shared_ptr<ui::View>& list, ui::TableView& table)
      : root_(std::make_shared<ui::View>(graphics::Rect{0, 0, 375, 667})), table_(table) {
    root_->addSubview(list);
    root_->layoutIfNeeded();
  }

  void scrollTo(double y) {
    table_.setContentOffset({0, y});
    root_->layoutIfNeeded();
    for (const auto& cell : table_.visibleCells()) made_.insert(cell.get());
  }
  // Down the list a step at a time to its end, each place shown until its
  // pictures have come (watch is asked meanwhile), then drawn if asked.
  void loadAll(harness::AppHarness& h, double step, bool draw, const std::function<void()>& watch = [] {}) {
    for (double y = 0;; y += step) {
      const double end = table_.maximumContentOffset().y;
      scrollTo(y < end ? y : end);
      h.runUntil([&] {
        watch();
        return ui::ImageLoader::shared().loadsUnderWay() == 0;
      }, 60);
      if (draw) render();
      watch();
      if (y >= end) break;
    }
  }
  // One frame: the list a step further, drawn.
  void frame(ScrollBounce& scroll) {
    scrollTo(scroll.next(table_.maximumContentOffset().y));
    render();
  }
  std::size_t rowsMade() const { return made_.size(); }

 private:
  void render() { benchmark::DoNotOptimize(renderer_.render(*root_, 2)); }

  std::shared_ptr<ui::View> root_;
  ui::TableView& table_;
  ui::FrameRenderer renderer_;
  std::set<const ui::TableViewCell*> made_;
};

}  // namespace benchsupport
