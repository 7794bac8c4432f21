/*
 * Lays out and fills the title-only tip row. framesFor works out every frame from the tip and the
 * screen width, and borrows the full tip cell's thumbnail size and row height. refreshViewWithData
 * applies those frames, then fills in the title, thumbnail, badge and status text. It reuses the
 * full cell's helpers for the status label, separator and badge. The constructor builds the views
 * once, so a reused cell changes only through refreshViewWithData.
 */
#include "tips/DiscloseOnlyTitleTableViewCell.h"

#include "api/MemFacade.h"
#include "model/SrvDisCloseData.h"
#include "platform/graphics/Text.h"
#include "tips/DisCloseTableViewCell.h"
#include "widgets/ColorExtend.h"
#include "widgets/ListLook.h"
#include "widgets/ListThumbnail.h"
#include "widgets/ScreenSize.h"

namespace {

// Top inset shared by the thumbnail and the title, so both start on the same line.
constexpr double kTop = 13;

// The title always shows in its own dark grey, read or not.
graphics::AttributedText titleText(const std::string& title, double width) {
  auto text = graphics::AttributedText::plain(title, listTitleFont(width), getColor("222222"));
  text.lineSpacing = 8;
  return text;
}

}  // namespace

DiscloseOnlyTitleTableViewCell::Frames DiscloseOnlyTitleTableViewCell::framesFor(const SrvDisCloseData& tip,
                                                                                 double width) {
  const graphics::Size thumb = DisCloseTableViewCell::thumbnailSize(width);
  const double fs = listSecondaryFontSize(width);
  Frames f;
  // The thumbnail is right-aligned with a 10-point margin, and the title gets the width to its
  // left minus 20. For example, at width 375 with a 110-wide thumbnail the title is 245 wide.
  f.thumbnail = {width - thumb.width - 10, kTop, thumb.width, thumb.height};
  const double titleWidth = width - (thumb.width + 20);
  // The title is measured inside the thumbnail's height, so a long title stops at the thumbnail's
  // bottom and does not grow the row.
  const double h = graphics::measureText(titleText(tip.title, width), {titleWidth, thumb.height}).height;
  f.title = {10, kTop, titleWidth, h};
  f.badge = {3, thumb.height - 20, 17, 17};
  // The status sits left of the thumbnail, with its bottom on the thumbnail's bottom edge
  // (thumbnail height + top − font size).
  f.status = {width - 170 - thumb.width, thumb.height + kTop - fs, 150, fs};
  f.separator = {10, 0, width - 20, 0.5};
  // The row height comes from the full tip cell for the same tip, so both row kinds are equally
  // tall for a given tip.
  f.height = DisCloseTableViewCell::framesFor(tip, width).height;
  return f;
}

DiscloseOnlyTitleTableViewCell::DiscloseOnlyTitleTableViewCell(ui::TableViewCellStyle style,
                                                               std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
  const double w = screenWidth();
  contentView()->setBackgroundColor(getColor("f0f0f0"));
  iconImgView_ = std::make_shared<ui::ImageView>();
  iconImgView_->setImage(graphics::Image::named("placeImg"));
  titleLab_ = std::make_shared<ui::Label>();
  titleLab_->setFont(listTitleFont(w));
  titleLab_->setNumberOfLines(0);
  typeIcon_ = std::make_shared<ui::ImageView>();
  typeIcon_->setBackgroundColor(graphics::Color::clear());
  typeIcon_->setImage(graphics::Image::named("audio_icon"));
  iconImgView_->addSubview(typeIcon_);
  replyStatusLab_ = DisCloseTableViewCell::makeStatusLabel(w);
  separator_ = DisCloseTableViewCell::makeSeparator(w);
  for (const auto& part : std::vector<std::shared_ptr<ui::View>>{iconImgView_, titleLab_, replyStatusLab_}) {
    contentView()->addSubview(part);
  }
  addSubview(separator_);
}

void DiscloseOnlyTitleTableViewCell::refreshViewWithData(std::shared_ptr<SrvDisCloseData> tip) {
  data_ = std::move(tip);
  // A null tip is still stored, and the views keep whatever they showed before.
  if (!data_) return;
  const double w = screenWidth();
  const Frames f = framesFor(*data_, w);
  iconImgView_->setFrame(f.thumbnail);
  titleLab_->setFrame(f.title);
  typeIcon_->setFrame(f.badge);
  replyStatusLab_->setFrame(f.status);
  separator_->setFrame(f.separator);
  titleLab_->setAttributedText(titleText(data_->title, w));
  fillListThumbnail(iconImgView_, data_->imgUrl);
  DisCloseTableViewCell::fillBadge(*typeIcon_, *data_);
  replyStatusLab_->setText(DisCloseTableViewCell::statusText(*data_));
}
