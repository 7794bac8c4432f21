/*
 * Provides the two-picture headline row. It fixes the count of FocusPicturesCell at two, derives
 * frames from the screen width, and forwards taps to a focusTwoPictureCellDelegate held weakly.
 */
#pragma once
#include <array>
#include <memory>

#include "news/FocusPicturesCell.h"
#include "news/focusTwoPictureCellDelegate.h"

// A headline row of two pictures side by side, each with its title.
class FocusTwoPictureTableViewCell : public FocusPicturesCell {
 public:
  // The geometry for a given width, computed in one place so the cell layout and the row height
  // reported to the table agree.
  struct Frames {
    std::array<graphics::Rect, 2> pictures;
    graphics::Rect separator;
    double height = 0;
  };
  static Frames framesFor(double width);
  // The table's row height. It must be computed from the same width the cell uses in
  // refreshViewWithLeftData, which is the screen width.
  static double heightFor(double width) { return framesFor(width).height; }

  FocusTwoPictureTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

  // A missing right record hides the right picture.
  void refreshViewWithLeftData(std::shared_ptr<SrvNewsData> left, std::shared_ptr<SrvNewsData> right);
  // Taps the left or right picture directly. Both still do nothing when that side has no record.
  void clickLeft() { clickPicture(0); }
  void clickRight() { clickPicture(1); }

  void setDelegate(std::weak_ptr<focusTwoPictureCellDelegate> delegate) { delegate_ = std::move(delegate); }
  const std::shared_ptr<FocusPictureView>& leftImgView() const { return picture(0); }
  const std::shared_ptr<FocusPictureView>& rightImgView() const { return picture(1); }
  const std::shared_ptr<SrvNewsData>& leftNewsData() const { return record(0); }
  const std::shared_ptr<SrvNewsData>& rightNewsData() const { return record(1); }

 private:
  void send(const std::shared_ptr<SrvNewsData>& record) override;

  // Held weakly so the cell does not keep its owner alive. A lapsed owner simply drops taps.
  std::weak_ptr<focusTwoPictureCellDelegate> delegate_;
};
