/*
 * Lays out and fills a list row for a tip: a thumbnail on the left; to its right the title, and a
 * two-line summary whose bottom lines up with the thumbnail's; a badge for audio or video; a
 * right-aligned status text; and a separator. Static helpers compute the frames and texts from the
 * tip and the width, and refreshViewWithData applies them. The status label and separator
 * factories are also used by the picture row.
 */
#include "tips/DisCloseTableViewCell.h"

#include "api/MemFacade.h"
#include "model/SrvDisCloseData.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/Text.h"
#include "widgets/ColorExtend.h"
#include "widgets/ListLook.h"
#include "widgets/ListThumbnail.h"
#include "widgets/ScreenSize.h"

namespace {

constexpr double kTop = 13;
constexpr double kSummaryLineSpacing = 6;
// Content shorter than 31 UTF-16 units is kept whole; anything longer is cut to its first 29.
constexpr std::size_t kLongSummary = 31;
constexpr std::size_t kSummaryCut = 29;

graphics::AttributedText summaryText(const std::string& text, double width) {
  auto attributed = graphics::AttributedText::plain(text, listSecondaryFont(width), getColor("777777"));
  attributed.lineSpacing = kSummaryLineSpacing;
  return attributed;
}

constexpr graphics::TextOptions kSummaryOptions{graphics::TextAlignment::Left, graphics::LineBreakMode::TruncateTail,
                                                2};

}  // namespace

graphics::Size DisCloseTableViewCell::thumbnailSize(double width) {
  // The thumbnail grows in three steps by width: up to 320 it is 75 by 60, up to 375 it is 90 by
  // 72, and wider it is 92 by 73.6.
  if (width <= 320) return {75, 60};
  if (width <= 375) return {90, 72};
  return {92, 73.6};
}

std::string DisCloseTableViewCell::summaryOf(const std::string& content) {
  if (foundation::utf16Length(content) < kLongSummary) return content;
  return foundation::utf16Prefix(content, kSummaryCut);
}

std::string DisCloseTableViewCell::statusText(const SrvDisCloseData& tip) {
  const std::string solved = tip.isSolved() ? "  已解决" : "";
  // A solved tip without comments gives the solved text with its two leading spaces; a tip that is
  // neither gives "".
  if (!tip.hasComments()) return solved;
  return tip.comentCount + "评" + solved;
}

DisCloseTableViewCell::Frames DisCloseTableViewCell::framesFor(const SrvDisCloseData& tip, double width) {
  const graphics::Size thumb = thumbnailSize(width);
  const double fs = listSecondaryFontSize(width);
  Frames f;
  f.thumbnail = {10, kTop, thumb.width, thumb.height};
  f.title = {thumb.width + 20, kTop, width - (thumb.width + 23), 18};
  f.summaryText = summaryOf(tip.content);
  const double summaryWidth = width - (thumb.width + 30);
  // The summary is measured at its own width, limited to 40 points and to two lines truncated at
  // the tail.
  const double h = graphics::measureText(summaryText(f.summaryText, width), {summaryWidth, 40}, kSummaryOptions).height;
  // The summary's bottom is aligned with the thumbnail's. For example, at width 375 with h 30, it
  // runs from 55 to 85.
  f.summary = {thumb.width + 20, kTop + thumb.height - h, summaryWidth, h};
  f.badge = {3, thumb.height - 20, 17, 17};
  // The status label is one font size tall, with its bottom at the summary's bottom.
  f.status = {width - 160, f.summary.maxY() - fs, 150, fs};
  f.separator = {10, 0, width - 20, 0.5};
  // The height follows the same width steps as the thumbnail and is not derived from the frames.
  f.height = width <= 320 ? 86 : width <= 375 ? 98 : 99;
  return f;
}

void DisCloseTableViewCell::fillBadge(ui::ImageView& badge, const SrvDisCloseData& tip) {
  // The badge is hidden when the tip has neither video nor audio. When it has any video, the badge
  // shows the video icon; otherwise it shows the audio icon.
  badge.setHidden(tip.videoArr.empty() && tip.audioArr.empty());
  badge.setImage(graphics::Image::named(tip.videoArr.empty() ? "audio_icon" : "video_btn_selected"));
}

std::shared_ptr<ui::View> DisCloseTableViewCell::makeSeparator(double width) {
  auto line = std::make_shared<ui::View>(graphics::Rect{10, 0, width - 20, 0.5});
  line->setBackgroundColor(getColor("cccccc"));
  return line;
}

std::shared_ptr<ui::Label> DisCloseTableViewCell::makeStatusLabel(double width) {
  auto label = std::make_shared<ui::Label>();
  label->setFont(listSecondaryFont(width));
  label->setTextColor(getColor("a1a1a1"));
  label->setTextAlignment(graphics::TextAlignment::Right);
  label->layer().setCornerRadius(3);
  label->layer().setMasksToBounds(true);
  return label;
}

DisCloseTableViewCell::DisCloseTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
  const double w = screenWidth();
  contentView()->setBackgroundColor(getColor("f0f0f0"));
  iconImgView_ = std::make_shared<ui::ImageView>();
  iconImgView_->setImage(graphics::Image::named("placeImg"));
  titleLab_ = std::make_shared<ui::Label>();
  titleLab_->setFont(listTitleFont(w));
  titleLab_->setNumberOfLines(1);
  contentLab_ = std::make_shared<ui::Label>();
  contentLab_->setFont(listSecondaryFont(w));
  contentLab_->setNumberOfLines(2);
  contentLab_->setLineBreakMode(graphics::LineBreakMode::TruncateTail);
  contentLab_->setBackgroundColor(graphics::Color::clear());
  contentLab_->setTextColor(getColor("777777"));
  typeIcon_ = std::make_shared<ui::ImageView>();
  typeIcon_->setBackgroundColor(graphics::Color::clear());
  typeIcon_->setImage(graphics::Image::named("audio_icon"));
  replyStatusLab_ = makeStatusLabel(w);
  separator_ = makeSeparator(w);
  iconImgView_->addSubview(typeIcon_);
  for (const auto& part : std::vector<std::shared_ptr<ui::View>>{iconImgView_, titleLab_, contentLab_, replyStatusLab_}) {
    contentView()->addSubview(part);
  }
  addSubview(separator_);
}

void DisCloseTableViewCell::refreshViewWithData(std::shared_ptr<SrvDisCloseData> tip) {
  data_ = std::move(tip);
  if (!data_) return;
  const double w = screenWidth();
  const Frames f = framesFor(*data_, w);
  iconImgView_->setFrame(f.thumbnail);
  titleLab_->setFrame(f.title);
  contentLab_->setFrame(f.summary);
  typeIcon_->setFrame(f.badge);
  replyStatusLab_->setFrame(f.status);
  separator_->setFrame(f.separator);

  // The title's colour depends on whether the tip is marked as read.
  titleLab_->setTextColor(listTitleColor(MemFacade::shareInstance().isReaded(*data_)));
  titleLab_->setText(data_->title);
  contentLab_->setAttributedText(summaryText(f.summaryText, w));
  fillListThumbnail(iconImgView_, data_->imgUrl);
  fillBadge(*typeIcon_, *data_);
  replyStatusLab_->setText(statusText(*data_));
}
