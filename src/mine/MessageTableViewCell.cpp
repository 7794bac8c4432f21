/*
 * Lays out one comment row. The top parts sit at fixed frames made in the constructor, while the
 * text and its article line are placed by framesFor on each refreshView, since their position
 * depends on how tall the text wraps. heightFor gives the list a row height from its own
 * measurement of the same text. A tap on the article line passes the stored comment to the block
 * the owner sets.
 */
#include "mine/MessageTableViewCell.h"

#include <cmath>

#include "model/SrvCommentData.h"
#include "platform/foundation/Text.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "widgets/ColorExtend.h"
#include "widgets/ScreenSize.h"
#include "widgets/StringCommon.h"

namespace {

constexpr double kTextX = 55;
constexpr double kTextTop = 76;
constexpr double kContentLineSpacing = 6;
constexpr double kArticleGap = 10;
constexpr double kArticleHeight = 30;

// Screens wider than 320 points get 19-point text and others get 17, so a 375-wide screen uses 19.
double contentFontSize(double width) { return width > 320 ? 19 : 17; }

std::shared_ptr<ui::Label> label(const graphics::Rect& frame, double size, const char* color) {
  auto made = std::make_shared<ui::Label>(frame);
  made->setFont(graphics::Font::systemFont(size));
  made->setTextColor(getColor(color));
  return made;
}

}  // namespace

graphics::AttributedText MessageTableViewCell::contentText(const SrvCommentData& comment, double width) {
  graphics::AttributedText text = graphics::AttributedText::plain(
      comment.commentContent, graphics::Font::systemFont(contentFontSize(width)), getColor("414141"));
  text.lineSpacing = kContentLineSpacing;
  return text;
}

std::string MessageTableViewCell::articleText(const SrvCommentData& comment) {
  // A comment whose title has not been filled in gets an empty line rather than the bare marker.
  return comment.articleTitle.empty() ? std::string() : " [原文]" + comment.articleTitle;
}

MessageTableViewCell::Frames MessageTableViewCell::framesFor(const SrvCommentData& comment, double width) {
  Frames frames;
  frames.avatar = {14, 20, 36, 36};
  frames.userName = {kTextX, 18, width - 70, 18};
  frames.time = {115, 46, width - 115, 16};
  frames.userAddress = {kTextX, 46, width - kTextX, 18};
  // Measured with line spacing at the content width of width - 65, capped at 5000 high.
  const double hc = graphics::measureText(contentText(comment, width), {width - 65, 5000}).height;
  frames.content = {kTextX, kTextTop, width - 65, hc + 2};
  // Traced at width 375 with text measured 48 high: content is {55, 76, 310, 50}, so the article
  // line starts at y 136 and is 310 wide and 30 high.
  frames.article = {kTextX, frames.content.maxY() + kArticleGap, width - 10 - kTextX, kArticleHeight};
  frames.separator = {10, 0, width - 20, 0.5};
  return frames;
}

double MessageTableViewCell::heightFor(const SrvCommentData& comment, double width) {
  if (comment.commentContent.empty()) return kEmptyTextHeight;
  const double f = contentFontSize(width);
  const double h =
      sizeWithFontt(comment.commentContent, graphics::Font::systemFont(f), {width - 65, 5000}, 0).height;
  // The bare string is measured without the 6-point line spacing, so 6 is added per truncated line
  // count. At width 375 (font 19), h = 57.3 gives 57 + 6 × 3 + 129 = 204.
  return std::trunc(h) + 6 * std::trunc(h / f) + 129;
}

MessageTableViewCell::MessageTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  const double width = screenWidth();

  iconImgView = std::make_shared<ui::ImageView>(graphics::Rect{14, 20, 36, 36});
  iconImgView->setImage(graphics::Image::named("placeImg"));
  // Half the 36-point side, which makes the avatar round.
  iconImgView->layer().setCornerRadius(18);
  iconImgView->layer().setMasksToBounds(true);
  iconImgView->layer().setBorderColor(graphics::Color::clear());
  addSubview(iconImgView);

  userNameLab = label({kTextX, 18, width - 70, 18}, 15, "34adfe");
  addSubview(userNameLab);
  timeLab = label({115, 46, width - 115, 16}, 15, "333333");
  timeLab->setText("time");
  addSubview(timeLab);
  userAddressLab = label({kTextX, 46, width - kTextX, 18}, 15, "888888");
  addSubview(userAddressLab);

  // The content and article frames stay empty until refreshView places them.
  contentLab = label({}, contentFontSize(width), "414141");
  contentLab->setBackgroundColor(graphics::Color::clear());
  contentLab->setNumberOfLines(0);
  contentView()->addSubview(contentLab);

  articleLab = label({}, 13.5, "414141");
  articleLab->setBackgroundColor(getColor("ebebeb"));
  // Turned on so the tap recognizer on the label receives touches.
  articleLab->setUserInteractionEnabled(true);
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  // The label lives inside the cell, so the cell outlives the recognizer.
  tap->addTarget([this](ui::GestureRecognizer&) { gotoNewsDetail(); });
  articleLab->addGestureRecognizer(tap);
  contentView()->addSubview(articleLab);

  auto line = std::make_shared<ui::View>(graphics::Rect{10, 0, width - 20, 0.5});
  line->setBackgroundColor(getColor("cccccc"));
  addSubview(line);
}

void MessageTableViewCell::refreshView(const std::shared_ptr<SrvCommentData>& comment) {
  data = comment;
  // A null comment is stored but leaves every label as it was.
  if (!comment) return;
  const double width = screenWidth();
  const auto& user = comment->userInformation;
  userNameLab->setText(user ? user->nickName : std::string());
  // Back to the placeholder first, with the last row's load dropped.
  ui::ImageLoader::shared().cancel(*iconImgView);
  iconImgView->setImage(graphics::Image::named("placeImg"));
  if (user && !user->headUrl.empty()) {
    ui::setImageWithURL(iconImgView, foundation::replaceAll(user->headUrl, "http://", "https://"),
                        graphics::Image::named("placeImg"));
  }
  timeLab->setText(comment->commentTime);
  userAddressLab->setText(comment->userAddress);

  const Frames frames = framesFor(*comment, width);
  contentLab->setFrame(frames.content);
  contentLab->setAttributedText(contentText(*comment, width));
  articleLab->setFrame(frames.article);
  articleLab->setText(articleText(*comment));
}

void MessageTableViewCell::gotoNewsDetail() {
  // Nothing happens until a block is set.
  if (gotoDetailBlock_) gotoDetailBlock_(data);
}
