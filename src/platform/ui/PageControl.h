#pragma once
#include "platform/ui/Control.h"

namespace ui {

// A row of dots, one per page, the current one brighter. A tap left of the
// middle goes back a page, right of it forward a page, and reports
// ValueChanged.
class PageControl : public Control {
 public:
  static constexpr double kDotDiameter = 7;
  static constexpr double kDotSpacing = 9;
  static constexpr double kHeight = 37;

  explicit PageControl(const graphics::Rect& frame = {});

  int numberOfPages() const { return pages_; }
  void setNumberOfPages(int pages);
  // Kept within the pages.
  int currentPage() const { return current_; }
  void setCurrentPage(int page);
  bool hidesForSinglePage() const { return hidesForSinglePage_; }
  void setHidesForSinglePage(bool hides);
  graphics::Color pageIndicatorTintColor() const { return dotColor_; }
  void setPageIndicatorTintColor(graphics::Color color);
  graphics::Color currentPageIndicatorTintColor() const { return currentDotColor_; }
  void setCurrentPageIndicatorTintColor(graphics::Color color);

  // The room the dots of that many pages take.
  static graphics::Size sizeForNumberOfPages(int pages);
  graphics::Size sizeThatFits(graphics::Size size) const override;
  void draw(graphics::Canvas& canvas, const graphics::Rect& rect) const override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;

 protected:
  void touchUpInside() override;

 private:
  int pages_ = 0;
  int current_ = 0;
  bool hidesForSinglePage_ = false;
  graphics::Color dotColor_ = graphics::Color::fromWhite(1, 0.2);
  graphics::Color currentDotColor_ = graphics::Color::white();
  graphics::Point lift_;  // where the last finger lifted
};

}  // namespace ui
