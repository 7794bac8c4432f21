/*
 * Lays out and fills a row of the reader's own tips. framesFor works out every frame and the media
 * mark from the tip and the screen width. timeAndAddressText and stateText build the two bottom
 * strings. refreshViewWithData applies all of this to views that the constructor made once with
 * default frames. The picture's visibility, the text indent and the mark's position all depend on
 * whether the tip has images.
 */
#include "tips/MydiscloseTableViewCell.h"

#include "model/SrvDisCloseData.h"
#include "platform/graphics/Text.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tips/ReviewState.h"
#include "widgets/ColorExtend.h"
#include "widgets/ListLook.h"
#include "widgets/ScreenSize.h"
#include "widgets/StringCommon.h"

namespace {

constexpr double kSummaryLineSpacing = 7;
constexpr double kSummaryMaxHeight = 44;
constexpr double kMarkSize = 17;
// This place name counts as no address, so the row shows the time alone.
constexpr const char* kOwnPlace = "我的位置";

graphics::AttributedText summaryText(const SrvDisCloseData& tip, double width) {
  graphics::AttributedText text =
      graphics::AttributedText::plain(tip.content, listSecondaryFont(width), getColor("a1a1a1"));
  text.lineSpacing = kSummaryLineSpacing;
  return text;
}

std::shared_ptr<ui::Label> smallLabel(const graphics::Rect& frame, double width) {
  auto label = std::make_shared<ui::Label>(frame);
  label->setFont(listSecondaryFont(width));
  label->setTextColor(getColor("a1a1a1"));
  return label;
}

}  // namespace

MydiscloseTableViewCell::Frames MydiscloseTableViewCell::framesFor(const SrvDisCloseData& tip, double width) {
  Frames frames;
  // Only the first image is shown. With no images the picture is hidden and the text moves left to
  // x 10.
  frames.showsPicture = !tip.imgsArr.empty();
  frames.picture = {10, 15, 75, 55};
  frames.timeAndAddress = {10, 88, 280, 13};
  frames.state = {width - 200, 88, 190, 13};
  frames.separator = {10, 0, width - 20, 0.5};

  // With a picture, text starts at x 92 (picture 10 + 75, plus 7) and is width − 102 wide. At
  // width 375 that is 273 points; without a picture it is 355.
  const double x = frames.showsPicture ? 92 : 10;
  const double summaryWidth = frames.showsPicture ? width - 102 : width - 20;
  // Measured with the plain font inside 44 points, only to choose between the one-line and
  // two-line boxes.
  const double c = sizeWithFontt(tip.content, listSecondaryFont(width), {summaryWidth, kSummaryMaxHeight}, 0).height;
  frames.summary = {x, 36, summaryWidth, c < 24 ? 20 : kSummaryMaxHeight};
  frames.title = {x, 13, summaryWidth, 18};

  // A voice mark sits four points left of where a video mark sits.
  if (!tip.videoArr.empty()) {
    frames.markImage = "video_btn_selected";
    frames.mark = {frames.showsPicture ? 96.0 : 14.0, 66, kMarkSize, kMarkSize};
  } else if (!tip.audioArr.empty()) {
    frames.markImage = "audio_icon";
    frames.mark = {frames.showsPicture ? 92.0 : 14.0, 66, kMarkSize, kMarkSize};
  } else {
    // With no video or audio, the mark keeps the constructor's position and stays hidden, because
    // markImage is left empty.
    frames.mark = {96, 61, kMarkSize, kMarkSize};
  }
  return frames;
}

std::string MydiscloseTableViewCell::timeAndAddressText(const SrvDisCloseData& tip) {
  // Any other address A gives the time followed by " 发表于A".
  if (tip.address.empty() || tip.address == kOwnPlace) return tip.time;
  return tip.time + " 发表于" + tip.address;
}

std::string MydiscloseTableViewCell::stateText(const SrvDisCloseData& tip) {
  if (tip.status == "1") return "待审核";
  if (tip.status == "-1") return "审核删除";
  // Accepted and turned-down tips read as the tip page's progress strip does.
  if (tip.status == "2" || tip.status == "3") return reviewState(tip);
  // Any other status shows no state text.
  return {};
}

MydiscloseTableViewCell::MydiscloseTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  const double width = screenWidth();
  auto& content = *contentView();

  iconImgView = std::make_shared<ui::ImageView>(graphics::Rect{10, 15, 75, 55});
  iconImgView->setImage(graphics::Image::named("placeImg"));
  content.addSubview(iconImgView);

  // These constructor frames are only defaults; refreshViewWithData replaces the frames of the
  // picture, title, summary and mark.
  titleLab = std::make_shared<ui::Label>(graphics::Rect{14, 10, width - 28, 18});
  titleLab->setTextColor(getColor("000000"));
  titleLab->setFont(listTitleFont(width));
  content.addSubview(titleLab);

  contentLab = smallLabel({96, 35, width - 130, 15}, width);
  contentLab->setNumberOfLines(2);
  content.addSubview(contentLab);

  typeIcon = std::make_shared<ui::ImageView>(graphics::Rect{96, 61, kMarkSize, kMarkSize});
  typeIcon->setBackgroundColor(graphics::Color::clear());
  typeIcon->setImage(graphics::Image::named("audio_icon"));
  content.addSubview(typeIcon);

  timeAndAddressLab = smallLabel({10, 88, 280, 13}, width);
  content.addSubview(timeAndAddressLab);

  isreplyLab = smallLabel({width - 200, 88, 190, 13}, width);
  isreplyLab->setTextAlignment(graphics::TextAlignment::Right);
  content.addSubview(isreplyLab);

  auto line = std::make_shared<ui::View>(graphics::Rect{10, 0, width - 20, 0.5});
  line->setBackgroundColor(getColor("cccccc"));
  content.addSubview(line);
}

void MydiscloseTableViewCell::refreshViewWithData(const std::shared_ptr<SrvDisCloseData>& record) {
  data = record;
  // A null record is still stored, and the views keep the previous tip's content.
  if (!record) return;
  const double width = screenWidth();
  const Frames frames = framesFor(*record, width);

  iconImgView->setHidden(!frames.showsPicture);
  iconImgView->setFrame(frames.picture);
  if (frames.showsPicture) {
    ui::setImageWithURL(iconImgView, record->imgsArr.front(), graphics::Image::named("placeImg"));
  } else {
    // Stops any image load still pending on this view from a previous tip.
    ui::ImageLoader::shared().cancel(*iconImgView);
  }

  contentLab->setFrame(frames.summary);
  contentLab->setAttributedText(summaryText(*record, width));
  titleLab->setFrame(frames.title);
  titleLab->setText(record->title);

  typeIcon->setHidden(frames.markImage.empty());
  typeIcon->setFrame(frames.mark);
  // While the mark is hidden, its old image is left in place.
  if (!frames.markImage.empty()) typeIcon->setImage(graphics::Image::named(frames.markImage));

  timeAndAddressLab->setText(timeAndAddressText(*record));
  isreplyLab->setText(stateText(*record));
}
