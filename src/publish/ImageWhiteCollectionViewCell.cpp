/*
 * Builds the placeholder: a grey centred label filling the 65-point tile, and a tap recognizer on
 * the whole cell that runs tapCallBack_.
 */
#include "publish/ImageWhiteCollectionViewCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "widgets/ColorExtend.h"

ImageWhiteCollectionViewCell::ImageWhiteCollectionViewCell()
    : titleLab_(std::make_shared<ui::Label>(graphics::Rect{0, 0, 65, 65})) {
  titleLab_->setText("添加图片");
  titleLab_->setTextColor(getColor("a1a1a1"));
  titleLab_->setFont(graphics::Font::systemFont(15));
  titleLab_->setTextAlignment(graphics::TextAlignment::Center);
  contentView()->addSubview(titleLab_);
  // The recognizer lives and dies with the cell.
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  tap->addTarget([this](ui::GestureRecognizer&) {
    // Checked at each tap, so a cell with no action set ignores taps.
    if (tapCallBack_) tapCallBack_();
  });
  addGestureRecognizer(tap);
}
