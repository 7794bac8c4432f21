/*
 * Lays out and fills the one row type that the me tab's lists share. The constructor creates the
 * icon, title, right label, divider and hidden text field once. Each fill places them by framesFor
 * at the current screen width and sets every part from a Content, so a reused cell shows only what
 * its latest fill gave it.
 */
#include "mine/MineTableViewCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "widgets/ColorExtend.h"
#include "widgets/ScreenSize.h"

MineTableViewCell::Frames MineTableViewCell::framesFor(double width, bool withField) {
  // With a field, the title starts at x 15 instead of 38, because form rows have no icon. On a
  // 375-wide screen the right label spans 225 to 365 and the field spans 90 to 355. The divider
  // sits at 50.5 with height 0.5, so it ends exactly at kHeight 51.
  return {.icon = {9, 16, 19, 19},
          .title = {withField ? 15.0 : 38.0, 0, 200, kHeight},
          .right = {width - 150, 0, 140, kHeight},
          .bottomLine = {0, 50.5, width, 0.5},
          .field = {90, 11, width - 110, 29}};
}

MineTableViewCell::MineTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)),
      iconImgView_(std::make_shared<ui::ImageView>()),
      titleLabel_(std::make_shared<ui::Label>()),
      rightLabel_(std::make_shared<ui::Label>()),
      bottomLine_(std::make_shared<ui::View>()),
      valueTextFiled_(std::make_shared<ui::TextField>()) {
  auto& content = *contentView();
  content.setBackgroundColor(graphics::Color::white());

  iconImgView_->setBackgroundColor(graphics::Color::clear());
  iconImgView_->setContentMode(graphics::ContentMode::ScaleAspectFit);
  content.addSubview(iconImgView_);

  titleLabel_->setTextColor(getColor("585858"));
  titleLabel_->setFont(graphics::Font::systemFont(17));
  content.addSubview(titleLabel_);

  rightLabel_->setTextAlignment(graphics::TextAlignment::Right);
  rightLabel_->setTextColor(getColor("585858"));
  rightLabel_->setFont(graphics::Font::systemFont(14));
  content.addSubview(rightLabel_);

  bottomLine_->setBackgroundColor(getColor("cccccc"));
  content.addSubview(bottomLine_);

  valueTextFiled_->setTextColor(getColor("000000"));
  valueTextFiled_->layer().setCornerRadius(3);
  valueTextFiled_->setClipsToBounds(true);
  valueTextFiled_->setBackgroundColor(getColor("cccccc"));
  valueTextFiled_->setFont(graphics::Font::systemFont(14));
  valueTextFiled_->setHidden(true);
  content.addSubview(valueTextFiled_);

  // An empty fill at once puts every part in its frame with the field hidden, so a new cell is
  // laid out before its first real fill.
  fill({});
}

void MineTableViewCell::fill(const Content& content) {
  const bool withField = content.fieldText.has_value();
  const Frames frames = framesFor(screenWidth(), withField);
  iconImgView_->setFrame(frames.icon);
  // An empty icon name sets an empty image instead of a named lookup, which clears any icon left
  // by an earlier row.
  iconImgView_->setImage(content.iconName.empty() ? graphics::Image() : graphics::Image::named(content.iconName));
  titleLabel_->setFrame(frames.title);
  titleLabel_->setText(content.title);
  rightLabel_->setFrame(frames.right);
  rightLabel_->setText(content.rightText);
  bottomLine_->setFrame(frames.bottomLine);
  valueTextFiled_->setFrame(frames.field);
  valueTextFiled_->setHidden(!withField);
  valueTextFiled_->setText(content.fieldText.value_or(""));
  // The field is enabled only when it is shown and marked editable. A read-only value then drops
  // the background fill, while an editable or absent value keeps it.
  valueTextFiled_->setEnabled(withField && content.fieldEditable);
  valueTextFiled_->setBackgroundColor(withField && !content.fieldEditable ? graphics::Color::clear()
                                                                          : getColor("cccccc"));
  // Tag and delegate are cleared on every fill, so a reused cell carries none from a previous row;
  // a caller that needs them must set them after fill.
  valueTextFiled_->setTag(0);
  valueTextFiled_->setDelegate({});
}
