/*
 * Declares the three-picture headline row on top of FocusPicturesCell with three slots. Index 0, 1
 * and 2 mean left, middle and right alike for frames, clicks, picture views and records. Taps
 * reach the owner through send and a weak delegate.
 */
#pragma once
#include <array>
#include <memory>

#include "news/FocusPicturesCell.h"
#include "news/focusThreePictureCellDelegate.h"

// A headline row of three pictures side by side, each with its title.
class ThreePicturesTableViewCell : public FocusPicturesCell {
 public:
  struct Frames {
    std::array<graphics::Rect, 3> pictures;  // left, middle, right
    graphics::Rect separator;
    // Equals h + 30, just past the separator, which sits at h + 29 and is 0.5 thick.
    double height = 0;
  };
  static Frames framesFor(double width);
  // Derived from the same framesFor as the layout, so the row height and the frames always agree.
  static double heightFor(double width) { return framesFor(width).height; }

  ThreePicturesTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

  // A missing middle or right record hides that picture.
  void refreshViewWithLeftData(std::shared_ptr<SrvNewsData> left, std::shared_ptr<SrvNewsData> right,
                               std::shared_ptr<SrvNewsData> middle);
  // Each click maps to its slot index: left 0, middle 1, right 2.
  void clickLeft() { clickPicture(0); }
  void clickMiddle() { clickPicture(1); }
  void clickRight() { clickPicture(2); }

  // Weak, so the cell does not keep its owner alive.
  void setDelegate(std::weak_ptr<focusThreePictureCellDelegate> delegate) { delegate_ = std::move(delegate); }
  const std::shared_ptr<FocusPictureView>& leftImgView() const { return picture(0); }
  const std::shared_ptr<FocusPictureView>& middleImgView() const { return picture(1); }
  const std::shared_ptr<FocusPictureView>& rightImgView() const { return picture(2); }
  const std::shared_ptr<SrvNewsData>& leftNewsData() const { return record(0); }
  const std::shared_ptr<SrvNewsData>& middleNewsData() const { return record(1); }
  const std::shared_ptr<SrvNewsData>& rightNewsData() const { return record(2); }

 private:
  void send(const std::shared_ptr<SrvNewsData>& record) override;

  std::weak_ptr<focusThreePictureCellDelegate> delegate_;
};
