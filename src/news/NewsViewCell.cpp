/*
 * Lays out and fills an ordinary news row. framesFor sizes every part from the width and the
 * summary's measured height. refreshViewWithData applies those frames, then sets the title,
 * summary and thumbnail, and shows either the comment count or the topic badge. commentText and
 * makeSeparator are shared with the gallery row.
 */
#include "news/NewsViewCell.h"

#include "api/MemFacade.h"
#include "model/SrvNewsData.h"
#include "platform/graphics/Text.h"
#include "widgets/ColorExtend.h"
#include "widgets/ListLook.h"
#include "widgets/ListThumbnail.h"
#include "widgets/ScreenSize.h"
#include "widgets/StringCommon.h"

namespace {

constexpr double kSummaryLineSpacing = 7;
constexpr double kOneLineSummary = 27;
constexpr double kTwoLineSummary = 44;

}  // namespace

NewsViewCell::Frames NewsViewCell::framesFor(const SrvNewsData& item, double width) {
  const double measured =
      sizeWithFontt(item.content, listSecondaryFont(width), {width - 102, kTwoLineSummary}, 0).height;
  Frames f;
  f.thumbnail = {10, 13, 75, 60};
  f.title = {92, 13, width - 97, 18};
  // Text measuring under 24 counts as one line and gets the 27 frame, otherwise 44. At width 375,
  // a short summary measuring 17 gets a frame 273 wide and 27 high.
  f.summary = {92, 36, width - 102, measured < 24 ? kOneLineSummary : kTwoLineSummary};
  f.count = {width - 90, 61, 80, 16};
  // The badge and the count share y 61; only one of them shows, as refreshViewWithData decides.
  f.badge = {width - 280, 61, 15, 15};
  f.separator = {10, 0, width - 20, 0.5};
  return f;
}

std::string NewsViewCell::commentText(const SrvNewsData& item) {
  // No comments gives an empty string, so the count label reads blank and the gallery row leaves
  // its comment part out.
  if (!item.hasComments()) return {};
  return item.commentNum + "评";
}

std::shared_ptr<ui::View> NewsViewCell::makeSeparator(double width) {
  auto line = std::make_shared<ui::View>(graphics::Rect{10, 0, width - 20, 0.5});
  line->setBackgroundColor(getColor("cccccc"));
  return line;
}

NewsViewCell::NewsViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
  const double w = screenWidth();
  contentView()->setBackgroundColor(getColor("f0f0f0"));
  iconImgView_ = std::make_shared<ui::ImageView>();
  iconImgView_->setImage(graphics::Image::named("placeImg"));
  titleLab_ = std::make_shared<ui::Label>();
  titleLab_->setFont(listTitleFont(w));
  titleLab_->setTextColor(listTitleColor(false));
  contentLab_ = std::make_shared<ui::Label>();
  // Long summaries are cut at the tail after two lines.
  contentLab_->setNumberOfLines(2);
  contentLab_->setLineBreakMode(graphics::LineBreakMode::TruncateTail);
  containerClicksLab_ = std::make_shared<ui::Label>();
  containerClicksLab_->setFont(listSecondaryFont(w));
  containerClicksLab_->setTextAlignment(graphics::TextAlignment::Right);
  containerClicksLab_->setTextColor(getColor("a1a1a1"));
  isreplyLab_ = std::make_shared<ui::Label>();
  isreplyLab_->setText("专题");
  isreplyLab_->setTextColor(graphics::Color::white());
  isreplyLab_->setFont(listSecondaryFont(w));
  isreplyLab_->setBackgroundColor(getColor("2b63c2"));
  for (const auto& part : std::vector<std::shared_ptr<ui::View>>{iconImgView_, titleLab_, contentLab_,
                                                                  containerClicksLab_, isreplyLab_}) {
    contentView()->addSubview(part);
  }
  separator_ = makeSeparator(w);
  addSubview(separator_);
}

void NewsViewCell::refreshViewWithData(std::shared_ptr<SrvNewsData> item) {
  data_ = std::move(item);
  if (!data_) return;
  const double w = screenWidth();
  const Frames f = framesFor(*data_, w);
  iconImgView_->setFrame(f.thumbnail);
  titleLab_->setFrame(f.title);
  contentLab_->setFrame(f.summary);
  containerClicksLab_->setFrame(f.count);
  isreplyLab_->setFrame(f.badge);
  separator_->setFrame(f.separator);

  titleLab_->setText(data_->title);
  // The facade's read mark sets the title colour on every refresh, so a reused cell shows the
  // state of its new record.
  titleLab_->setTextColor(listTitleColor(MemFacade::shareInstance().isReaded(*data_)));
  auto summary = graphics::AttributedText::plain(data_->content, listSecondaryFont(w), getColor("777777"));
  summary.lineSpacing = kSummaryLineSpacing;
  contentLab_->setAttributedText(summary);
  fillListThumbnail(iconImgView_, data_->imgUrl);
  containerClicksLab_->setText(commentText(*data_));
  // A topic, of type "1", shows the badge in place of the comment count.
  const bool topic = data_->type == "1";
  isreplyLab_->setHidden(!topic);
  containerClicksLab_->setHidden(topic);
}
