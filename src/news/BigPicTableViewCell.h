/*
 * Declares the headline row whose geometry depends only on the width. framesFor gives the picture
 * frame, the separator frame and the row height, so heightFor can size a row before any cell
 * exists. The cell owns its picture view and its separator and holds the record it shows; titleLab
 * reaches through to the picture view's label.
 */
#pragma once
#include <memory>

#include "news/FocusPictureView.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/TableViewCell.h"

class SrvNewsData;

// A headline row of one picture across the screen, its title on it.
class BigPicTableViewCell : public ui::TableViewCell {
 public:
  struct Frames {
    graphics::Rect picture, separator;
    double height = 0;
  };
  static Frames framesFor(double width);
  static double heightFor(double width) { return framesFor(width).height; }

  BigPicTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

  void refreshViewWithData(std::shared_ptr<SrvNewsData> record);

  const std::shared_ptr<FocusPictureView>& iconImgView() const { return iconImgView_; }
  const std::shared_ptr<ui::Label>& titleLab() const { return iconImgView_->titleLab(); }
  const std::shared_ptr<SrvNewsData>& data() const { return data_; }

 private:
  std::shared_ptr<FocusPictureView> iconImgView_;
  std::shared_ptr<SrvNewsData> data_;
  std::shared_ptr<ui::View> separator_;
};
