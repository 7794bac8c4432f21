/*
 * Builds the row's four subviews once, in the constructor. Each refreshView lays them out from
 * framesFor at the screen's width, then fills the thumbnail, the title and the comment count.
 */
#include "news/PicAndStringTableViewCell.h"

#include "model/SrvNewsData.h"
#include "news/NewsViewCell.h"
#include "widgets/ColorExtend.h"
#include "widgets/ListThumbnail.h"
#include "widgets/ScreenSize.h"
#include "widgets/StringCommon.h"

namespace {

graphics::Font titleFont() { return graphics::Font::systemFont(17); }

}  // namespace

PicAndStringTableViewCell::Frames PicAndStringTableViewCell::framesFor(const SrvNewsData& record, double width) {
  Frames f;
  f.icon = {15, 10, 68, 50};
  // The title is measured inside a box of width - 105 by 50; a width of 375 gives a box 270 wide.
  f.title = {90, 15, width - 105, sizeWithFontt(record.title, titleFont(), {width - 105, 50}, 0).height};
  // The count's right edge sits 10 from the row's edge, below the title's area.
  f.count = {width - 70, 52, 60, 15};
  // At y 69, the hairline ends at 69.5, inside the row's kHeight of 70.
  f.separator = {10, 69, width - 20, 0.5};
  return f;
}

PicAndStringTableViewCell::PicAndStringTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  iconImgView_ = std::make_shared<ui::ImageView>();
  iconImgView_->setBackgroundColor(graphics::Color::black());
  iconImgView_->setImage(graphics::Image::named("placeImg"));
  titleLab_ = std::make_shared<ui::Label>();
  titleLab_->setFont(titleFont());
  titleLab_->setTextColor(getColor("323232"));
  titleLab_->setNumberOfLines(2);
  commentCountLab_ = std::make_shared<ui::Label>();
  commentCountLab_->setFont(graphics::Font::systemFont(12));
  commentCountLab_->setTextAlignment(graphics::TextAlignment::Right);
  commentCountLab_->setTextColor(getColor("a1a1a1"));
  // Shown until the first refreshView.
  commentCountLab_->setText("0评");
  separator_ = NewsViewCell::makeSeparator(screenWidth());
  for (const auto& part : std::vector<std::shared_ptr<ui::View>>{iconImgView_, titleLab_, commentCountLab_, separator_}) {
    contentView()->addSubview(part);
  }
}

void PicAndStringTableViewCell::refreshView(const std::shared_ptr<SrvNewsData>& record) {
  // A null record leaves the row showing its previous content.
  if (!record) return;
  const Frames f = framesFor(*record, screenWidth());
  iconImgView_->setFrame(f.icon);
  titleLab_->setFrame(f.title);
  commentCountLab_->setFrame(f.count);
  separator_->setFrame(f.separator);
  fillListThumbnail(iconImgView_, record->imgUrl);
  titleLab_->setText(record->title);
  // An empty commentNum shows just "评".
  commentCountLab_->setText(record->commentNum + "评");
}
