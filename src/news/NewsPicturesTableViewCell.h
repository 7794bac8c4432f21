#pragma once
#include <array>
#include <memory>
#include <string>

#include "platform/graphics/Geometry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class SrvNewsData;

// The row of a photo gallery: its title over its first three pictures,
// and the picture and comment count under them.
class NewsPicturesTableViewCell : public ui::TableViewCell {
 public:
  struct Frames {
    graphics::Rect title;
    std::array<graphics::Rect, 3> pictures;
    graphics::Rect count, separator;
    double height = 0;
  };
  static Frames framesFor(const SrvNewsData& item, double width);
  static double heightFor(const SrvNewsData& item, double width) { return framesFor(item, width).height; }
  // "5图  3评"; a record without a picture count (one from the cache)
  // shows the comment part alone.
  static std::string countText(const SrvNewsData& item);

  NewsPicturesTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

  void refreshViewWithData(std::shared_ptr<SrvNewsData> item);

  const std::shared_ptr<ui::Label>& titleLab() const { return titleLab_; }
  const std::shared_ptr<ui::ImageView>& iconImgView(std::size_t i) const { return pictures_.at(i); }
  const std::shared_ptr<ui::Label>& commentCountLab() const { return commentCountLab_; }
  const std::shared_ptr<SrvNewsData>& data() const { return data_; }

 private:
  std::shared_ptr<ui::Label> titleLab_;
  std::array<std::shared_ptr<ui::ImageView>, 3> pictures_;
  std::shared_ptr<ui::Label> commentCountLab_;
  std::shared_ptr<ui::View> separator_;
  std::shared_ptr<SrvNewsData> data_;
};
