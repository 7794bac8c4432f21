/*
 * Lays out a full-width headline picture row. framesFor derives every frame from the width alone,
 * so the height the table asks for and the frames set in refreshViewWithData always agree. The
 * title is drawn by the picture view itself.
 */
#include "news/BigPicTableViewCell.h"

#include "news/NewsViewCell.h"
#include "widgets/ScreenSize.h"

BigPicTableViewCell::Frames BigPicTableViewCell::framesFor(double width) {
  // The picture is 15:29 of the inner width. On a 375-wide screen it is 345 * 15 / 29 = 178.4
  // high; the separator then sits at 207.4 and the row is 208.4 high.
  const double p = (width - 30) * 15 / 29;
  Frames f;
  f.picture = {15, 15, width - 30, p};
  f.separator = {10, p + 29, width - 20, 0.5};
  f.height = p + 30;
  return f;
}

BigPicTableViewCell::BigPicTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  iconImgView_ = std::make_shared<FocusPictureView>(16);
  iconImgView_->setBackgroundColor(graphics::Color::black());
  separator_ = NewsViewCell::makeSeparator(screenWidth());
  contentView()->addSubview(iconImgView_);
  contentView()->addSubview(separator_);
}

void BigPicTableViewCell::refreshViewWithData(std::shared_ptr<SrvNewsData> record) {
  data_ = std::move(record);
  // Frames are worked out again at each refresh from the current screen width; nothing is kept
  // from construction.
  const Frames f = framesFor(screenWidth());
  iconImgView_->place(f.picture);
  iconImgView_->show(data_);
  separator_->setFrame(f.separator);
}
