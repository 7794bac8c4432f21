/*
 * Lays out and fills one comment row. framesFor is the single layout: the list asks it for the row
 * height, and refreshView asks it for the text and article frames, both at screen width, so the
 * two agree for a comment. The constructor builds every subview once in a fixed place. refreshView
 * changes only texts and the two frames, and a tap on the article label goes through
 * gotoNewsDetail to the weakly held delegate.
 */
#include "reading/CommentCell.h"

#include <algorithm>
#include <cmath>

#include "model/SrvCommentData.h"
#include "platform/foundation/Text.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "widgets/ColorExtend.h"
#include "widgets/ListThumbnail.h"
#include "widgets/ScreenSize.h"
#include "widgets/StringCommon.h"

namespace {

constexpr double kTextX = 55;
constexpr double kTextY = 76;
// Added to the floored text height: a text measured at 38.4 points gives a row of 38 + 87 = 125.
// An empty comment skips this and takes kEmptyTextHeight.
constexpr double kRowBelowText = 87;
// Used both to measure the text and for contentLab_, so the measured height matches what the label
// draws.
constexpr double kTextFontSize = 16;

}  // namespace

std::shared_ptr<ui::Label> CommentCell::makeLabel(const graphics::Rect& frame, double fontSize, const char* color) {
  auto label = std::make_shared<ui::Label>(frame);
  label->setFont(graphics::Font::systemFont(fontSize));
  label->setTextColor(getColor(color));
  return label;
}

// With a limit of 250 and 20-point lines the box is 290 high, and a comment needing 400 points
// comes back as 250.
double CommentCell::textHeight(const std::string& text, const graphics::Font& font, double width, double limit) {
  // Measured in a box two lines taller than the limit, then stopped: a box
  // of the limit's height would count only the lines that fit in it, and
  // one without a height would lay out all of a long comment, of which the
  // row shows the limit's worth.
  return std::min(sizeWithFontt(text, font, {width, limit + 2 * font.lineHeight()}, 0).height, limit);
}

std::string CommentCell::avatarUrl(const std::string& headUrl) {
  return foundation::replaceAll(headUrl, "http://", "https://");
}

CommentCell::Frames CommentCell::framesFor(const SrvCommentData& comment, double width) {
  Frames f;
  // 65 is the 55-point left inset plus 10 on the right, so at width 375 the text gets 310 points.
  const double h = textHeight(comment.commentContent, graphics::Font::systemFont(kTextFontSize), width - 65, kTextLimit);
  f.content = {kTextX, kTextY, width - 65, h};
  f.article = {kTextX, h + 60, 255, 18};
  f.height = comment.commentContent.empty() ? kEmptyTextHeight : std::floor(h) + kRowBelowText;
  return f;
}

CommentCell::CommentCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
  const double w = screenWidth();
  userNameLab_ = makeLabel({kTextX, 18, w - 70, 15}, 14, "34adfe");
  contentLab_ = makeLabel({kTextX, kTextY, w - 65, 13}, kTextFontSize, "000000");
  contentLab_->setNumberOfLines(0);
  iconImgView_ = std::make_shared<ui::ImageView>(graphics::Rect{12, 20, 36, 36});
  iconImgView_->setImage(graphics::Image::named("placeImg"));
  iconImgView_->layer().setCornerRadius(18);
  iconImgView_->layer().setMasksToBounds(true);
  iconImgView_->layer().setBorderColor(graphics::Color::clear());
  userAddressLab_ = makeLabel({kTextX, 46, 210, 13}, 12, "888888");
  timeLab_ = makeLabel({115, 46, 210, 13}, 12, "333333");
  timeLab_->setText("   ");
  articleLab_ = makeLabel({115, 32, 210, 13}, 12, "414141");
  articleLab_->setBackgroundColor(getColor("ebebeb"));
  articleLab_->setText("[原文]");
  // Enabled so the tap recognizer added below receives the label's touches.
  articleLab_->setUserInteractionEnabled(true);
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  // The label lives inside the cell, so the cell outlives the recognizer.
  tap->addTarget([this](ui::GestureRecognizer&) { gotoNewsDetail(); });
  articleLab_->addGestureRecognizer(tap);
  for (const auto& part : std::vector<std::shared_ptr<ui::View>>{userNameLab_, contentLab_, iconImgView_,
                                                                 userAddressLab_, timeLab_, articleLab_}) {
    contentView()->addSubview(part);
  }
}

void CommentCell::refreshView(std::shared_ptr<SrvCommentData> data) {
  data_ = std::move(data);
  if (!data_) return;
  const auto& user = data_->userInformation;
  // A comment without user information blanks the name and hands the thumbnail loader an empty
  // URL, so no earlier row's name or avatar stays.
  userNameLab_->setText(user ? user->nickName : std::string());
  fillListThumbnail(iconImgView_, user ? avatarUrl(user->headUrl) : std::string());
  timeLab_->setText(data_->commentTime);
  userAddressLab_->setText(data_->userAddress);
  // The same screen width the list passes to heightFor, so these frames fit the row height the
  // table gave.
  const Frames f = framesFor(*data_, screenWidth());
  contentLab_->setText(data_->commentContent);
  contentLab_->setFrame(f.content);
  articleLab_->setFrame(f.article);
  articleLab_->setText(data_->articleTitle);
}

void CommentCell::gotoNewsDetail() {
  // If the owner is already gone, the tap does nothing.
  if (auto delegate = delegate_.lock()) delegate->gotoDetailNewsWithData(data_);
}
