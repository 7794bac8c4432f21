/*
 * Declares the title-only tip row. framesFor and heightFor are static, so the list can size a row
 * from a tip and a width without making a cell. The cell keeps its last tip in data, which is null
 * after a refresh with no tip.
 */
#pragma once
#include <memory>

#include "platform/graphics/Geometry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class SrvDisCloseData;

// A tip row of title and thumbnail only: the title on as many lines as the
// thumbnail's height holds, the thumbnail on the right.
class DiscloseOnlyTitleTableViewCell : public ui::TableViewCell {
 public:
  // All frames are in content-view coordinates; height is the height of the whole row.
  struct Frames {
    graphics::Rect thumbnail, title, badge, status, separator;
    double height = 0;
  };
  static Frames framesFor(const SrvDisCloseData& tip, double width);
  // Builds every frame just to read the height. Pass the same width the cell's refresh uses so the
  // sizes stay in step.
  static double heightFor(const SrvDisCloseData& tip, double width) { return framesFor(tip, width).height; }

  DiscloseOnlyTitleTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

  void refreshViewWithData(std::shared_ptr<SrvDisCloseData> tip);

  const std::shared_ptr<ui::Label>& titleLab() const { return titleLab_; }
  const std::shared_ptr<ui::ImageView>& iconImgView() const { return iconImgView_; }
  const std::shared_ptr<ui::ImageView>& typeIcon() const { return typeIcon_; }
  const std::shared_ptr<ui::Label>& replyStatusLab() const { return replyStatusLab_; }
  const std::shared_ptr<SrvDisCloseData>& data() const { return data_; }

 private:
  std::shared_ptr<ui::Label> titleLab_;
  std::shared_ptr<ui::ImageView> iconImgView_;
  std::shared_ptr<ui::ImageView> typeIcon_;
  std::shared_ptr<ui::Label> replyStatusLab_;
  std::shared_ptr<ui::View> separator_;
  std::shared_ptr<SrvDisCloseData> data_;
};
