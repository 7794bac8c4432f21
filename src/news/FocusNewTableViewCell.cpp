/*
 * Builds a service row with fixed frames: a 40 by 40 icon on the left, then the title and the grey
 * detail line, both starting at x 62, which leaves a 10 point gap after the icon (12 + 40 + 10).
 */
#include "news/FocusNewTableViewCell.h"

#include "widgets/ColorExtend.h"

FocusNewTableViewCell::FocusNewTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
  iconImgView_ = std::make_shared<ui::ImageView>(graphics::Rect{12, 19, 40, 40});
  titleLab_ = std::make_shared<ui::Label>(graphics::Rect{62, 16, 150, 18});
  titleLab_->setFont(graphics::Font::systemFont(17));
  titleLab_->setTextColor(graphics::Color::black());
  detailLab_ = std::make_shared<ui::Label>(graphics::Rect{62, 49, 250, 13});
  detailLab_->setFont(graphics::Font::systemFont(12));
  detailLab_->setTextColor(getColor("999999"));
  contentView()->addSubview(iconImgView_);
  contentView()->addSubview(titleLab_);
  contentView()->addSubview(detailLab_);
}
