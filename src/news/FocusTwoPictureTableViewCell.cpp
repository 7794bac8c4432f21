/*
 * Places two equal pictures per row and hands a tapped picture's record to the weakly held
 * delegate.
 */
#include "news/FocusTwoPictureTableViewCell.h"

#include "widgets/ScreenSize.h"

FocusTwoPictureTableViewCell::Frames FocusTwoPictureTableViewCell::framesFor(double width) {
  // Worked example: for width 320, w = (320 - 40) / 2 = 140 and h = 140 * 103 / 140 = 103. The
  // right picture starts at 165, leaving 15-point margins and a 10-point gap. The separator sits
  // at y 122, and the row is 123 tall.
  const double w = (width - 40) / 2;
  const double h = w * 103 / 140;
  Frames f;
  f.pictures = {graphics::Rect{15, 10, w, h}, graphics::Rect{w + 25, 10, w, h}};
  f.separator = {10, h + 19, width - 20, 0.5};
  f.height = h + 20;
  return f;
}

FocusTwoPictureTableViewCell::FocusTwoPictureTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : FocusPicturesCell(style, std::move(reuseIdentifier), 2) {}

void FocusTwoPictureTableViewCell::refreshViewWithLeftData(std::shared_ptr<SrvNewsData> left,
                                                           std::shared_ptr<SrvNewsData> right) {
  const Frames f = framesFor(screenWidth());
  fill({std::move(left), std::move(right)}, {f.pictures.begin(), f.pictures.end()}, f.separator);
}

void FocusTwoPictureTableViewCell::send(const std::shared_ptr<SrvNewsData>& record) {
  // If the delegate is gone, the tap goes nowhere.
  if (auto owner = delegate_.lock()) owner->gotoDetailWithData(record);
}
