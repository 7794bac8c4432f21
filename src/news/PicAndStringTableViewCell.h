#pragma once
#include <memory>

#include "platform/graphics/Geometry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class SrvNewsData;

// A headline row of a picture beside a title of up to two lines, with
// the comment count under the title.
class PicAndStringTableViewCell : public ui::TableViewCell {
 public:
  static constexpr double kHeight = 70;
  struct Frames {
    graphics::Rect icon, title, count, separator;
  };
  // The title's height is its own, up to two lines.
  static Frames framesFor(const SrvNewsData& record, double width);

  PicAndStringTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

  void refreshView(const std::shared_ptr<SrvNewsData>& record);

  const std::shared_ptr<ui::ImageView>& iconImgView() const { return iconImgView_; }
  const std::shared_ptr<ui::Label>& titleLab() const { return titleLab_; }
  const std::shared_ptr<ui::Label>& commentCountLab() const { return commentCountLab_; }

 private:
  std::shared_ptr<ui::ImageView> iconImgView_;
  std::shared_ptr<ui::Label> titleLab_;
  std::shared_ptr<ui::Label> commentCountLab_;
  std::shared_ptr<ui::View> separator_;
};
