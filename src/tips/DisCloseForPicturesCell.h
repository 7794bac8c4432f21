#pragma once
#include <array>
#include <memory>
#include <string>

#include "platform/graphics/Geometry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class SrvDisCloseData;

// The row of a picture tip: its title over its first three pictures side
// by side, and the status text below them.
class DisCloseForPicturesCell : public ui::TableViewCell {
 public:
  struct Frames {
    graphics::Rect title;
    std::array<graphics::Rect, 3> pictures;
    graphics::Rect status, separator;
    double height = 0;
  };
  // Pictures are sized in single precision, as the list's height is.
  static Frames framesFor(const SrvDisCloseData& tip, double width);
  static double heightFor(const SrvDisCloseData& tip, double width) { return framesFor(tip, width).height; }
  // "12评" from one comment on, then "      已解决" for a solved tip.
  static std::string statusText(const SrvDisCloseData& tip);

  DisCloseForPicturesCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

  void refreshViewWithData(std::shared_ptr<SrvDisCloseData> tip);

  const std::shared_ptr<ui::Label>& titleLab() const { return titleLab_; }
  const std::shared_ptr<ui::ImageView>& iconImgView(int i) const { return pictures_.at(i); }
  const std::shared_ptr<ui::Label>& isreplyLab() const { return isreplyLab_; }
  const std::shared_ptr<SrvDisCloseData>& data() const { return data_; }

 private:
  std::shared_ptr<ui::Label> titleLab_;
  std::array<std::shared_ptr<ui::ImageView>, 3> pictures_;
  std::shared_ptr<ui::Label> isreplyLab_;
  std::shared_ptr<ui::View> separator_;
  std::shared_ptr<SrvDisCloseData> data_;
};
