#pragma once
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
class View;
}  // namespace ui

// One newsroom follow-up on the tip page's progress panel, drawn as a
// stop on a timeline: the status icon on the line, the editor and time,
// the follow-up's text. The panel places it as a plain view and sizes its
// text.
class DiscloseProgressTableViewCell : public ui::TableViewCell {
 public:
  DiscloseProgressTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

  void layoutSubviews() override;

  std::shared_ptr<ui::Label> titleLab;
  std::shared_ptr<ui::Label> contentLab;
  std::shared_ptr<ui::ImageView> statusIconImgView;

 private:
  std::shared_ptr<ui::View> timeline_;
};
