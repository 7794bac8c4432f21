/*
 * Computes the three-picture layout from the width and passes the records, in left, middle and
 * right order, to FocusPicturesCell's fill.
 */
#include "news/ThreePicturesTableViewCell.h"

#include "widgets/ScreenSize.h"

ThreePicturesTableViewCell::Frames ThreePicturesTableViewCell::framesFor(double width) {
  // There are four 14-point margins and gaps: 4 × 14 = 56. A width of 375 gives w ≈ 106.3, h ≈
  // 79.75 and a row ≈ 109.75 high.
  const double w = (width - 56) / 3;
  const double h = w * 0.75;
  Frames f;
  f.pictures = {graphics::Rect{14, 15, w, h}, graphics::Rect{w + 28, 15, w, h}, graphics::Rect{2 * w + 42, 15, w, h}};
  f.separator = {10, h + 29, width - 20, 0.5};
  f.height = h + 30;
  return f;
}

ThreePicturesTableViewCell::ThreePicturesTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : FocusPicturesCell(style, std::move(reuseIdentifier), 3) {}

void ThreePicturesTableViewCell::refreshViewWithLeftData(std::shared_ptr<SrvNewsData> left,
                                                         std::shared_ptr<SrvNewsData> right,
                                                         std::shared_ptr<SrvNewsData> middle) {
  const Frames f = framesFor(screenWidth());
  // The parameters come in as left, right, middle and are reordered to match picture slots 0, 1
  // and 2.
  fill({std::move(left), std::move(middle), std::move(right)}, {f.pictures.begin(), f.pictures.end()}, f.separator);
}

void ThreePicturesTableViewCell::send(const std::shared_ptr<SrvNewsData>& record) {
  // If the owner is gone, the tap is ignored.
  if (auto owner = delegate_.lock()) owner->gotoDetailWithData(record);
}
