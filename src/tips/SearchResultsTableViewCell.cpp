/*
 * Lays out and fills one row of the tip search's hits. layoutWithData works only from the tip and
 * the screen width, giving every frame and the row height. The table calls it for the height, and
 * refreshViewWithData calls it again to place the subviews, so both agree. The constructor builds
 * the subviews once with fonts sized for the screen, and the refresh sets their frames, texts,
 * thumbnail, mark and state.
 */
#include "tips/SearchResultsTableViewCell.h"

#include <cmath>

#include "api/MemFacade.h"
#include "model/SrvDisCloseData.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/Text.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tips/ReviewState.h"
#include "widgets/ColorExtend.h"
#include "widgets/ListLook.h"
#include "widgets/ListThumbnail.h"
#include "widgets/ScreenSize.h"
#include "widgets/StringCommon.h"

namespace {

constexpr double kTitleTop = 15;
constexpr double kTitleMaxHeight = 60;
constexpr double kSummaryLineSpacing = 7;
constexpr double kTitleLineSpacing = 2;
constexpr double kMarkSize = 17;

// Three steps by screen width, all 5:4: up to 320 gives 75×60, up to 375 gives 90×72, wider gives
// 92×73.6.
graphics::Size thumbnailSize(double width) {
  if (width <= 320) return {75, 60};
  if (width <= 375) return {90, 72};
  return {92, 73.6};
}

// The same text is measured in the layout and shown in the label, so the measured height matches
// what is drawn.
graphics::AttributedText summaryText(const SrvDisCloseData& data, double width) {
  graphics::AttributedText text =
      graphics::AttributedText::plain(data.content, listSecondaryFont(width), getColor("777777"));
  text.lineSpacing = kSummaryLineSpacing;
  return text;
}

// The keyword's first place in the title, in red.
graphics::AttributedText titleText(const SrvDisCloseData& data, const std::string& keyword, double width) {
  graphics::AttributedText text = graphics::AttributedText::plain(
      data.title, listTitleFont(width), listTitleColor(MemFacade::shareInstance().isReaded(data)));
  text.lineSpacing = kTitleLineSpacing;
  // An empty keyword skips the search, since find would match it at 0.
  const std::size_t at = keyword.empty() ? std::string::npos : data.title.find(keyword);
  if (at != std::string::npos) {
    // Start and length are counted in UTF-16 units: in "某地积水" the keyword "积水" is at byte 6 but
    // starts at unit 2, length 2.
    text.runs.push_back({foundation::utf16Length(std::string_view(data.title).substr(0, at)),
                         foundation::utf16Length(keyword), graphics::Color{1, 0, 0, 1}, std::nullopt});
  }
  return text;
}

// A missing count reads as none, so a reused row never keeps the last one.
std::string stateText(const SrvDisCloseData& data) {
  const std::string state = handlingState(data);
  // For example, an unsolved tip with comentCount "3" and flag "1" reads "3评    处理中".
  if (!data.hasComments()) return state;
  return data.comentCount + "评    " + state;
}

std::string dateText(const std::string& createTime) {
  // Drops the last five UTF-16 units of create_time, so a 16-unit time keeps 11; under five units
  // gives empty.
  const std::size_t length = foundation::utf16Length(createTime);
  return length < 5 ? std::string() : foundation::utf16Prefix(createTime, length - 5);
}

}  // namespace

SearchResultsTableViewCell::Layout SearchResultsTableViewCell::layoutWithData(const SrvDisCloseData& data,
                                                                              double width) {
  Layout layout;
  const double small = listSecondaryFontSize(width);
  // Title height within width - 20, up to 60; picture and summary start 10 below the title, which
  // sits at 15 with height h + 2.
  const double h = sizeWithFontt(data.title, listTitleFont(width), {width - 20, kTitleMaxHeight}, 0).height;
  const double top = h + 27;
  const graphics::Size thumb = thumbnailSize(width);
  layout.showsThumbnail = !data.imgUrl.empty();
  layout.title = {10, kTitleTop, width - 20, h + 2};
  layout.thumbnail = {12, top, thumb.width, thumb.height};

  // Whole points; at width 375 with a thumbnail, x is 112 and the summary is 251 wide.
  const double x = std::trunc(layout.showsThumbnail ? thumb.width + 22 : 12);
  const double summaryWidth = std::trunc(layout.showsThumbnail ? width - 34 - thumb.width : width - 24);
  const double c = graphics::measureText(summaryText(data, width), {summaryWidth, 5000}).height;
  // Under 32 high counts as one line and gets 2 spare; anything taller gets the fixed two-line
  // height, 37 or 41 by width.
  const double summaryHeight = c < 32 ? c + 2 : (width <= 320 ? 37 : 41);
  layout.summary = {x, top, summaryWidth, summaryHeight};

  if (layout.showsThumbnail) {
    const double bottom = top + thumb.height;
    // State and date bottoms line up with the thumbnail's bottom, and the mark sits over its
    // bottom-left corner.
    layout.state = {width - 160, bottom - small, 150, small};
    layout.date = {thumb.width + 22, bottom - small, 150, small};
    layout.mark = {15, bottom - kMarkSize, kMarkSize, kMarkSize};
    const double picture = width <= 320 ? 60 : (width <= 375 ? 72 : 73);
    // For example, at width 375 with h 20: the thumbnail ends at 119, so the row is 20 + 44 + 72 =
    // 136.
    layout.height = h + 44 + picture;
  } else {
    const double below = top + summaryHeight;
    layout.state = {width - 160, below + 10, 150, small};
    // The date makes room for the mark, a voice clip's as well as a video's.
    const bool marked = !data.videoArr.empty() || !data.audioArr.empty();
    layout.date = {x + (marked ? 25 : 0), below + 10, 150, small};
    layout.mark = {12, below + 7, kMarkSize, kMarkSize};
    // The row always leaves two summary lines, even when the summary takes one.
    layout.height = h + 54 + (width <= 320 ? 37 : 41) + small;
  }
  return layout;
}

SearchResultsTableViewCell::SearchResultsTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
  // Fonts are sized once to the screen width, the same width the layout uses.
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  const double width = screenWidth();
  auto& content = *contentView();
  content.setBackgroundColor(getColor("f0f0f0"));

  titleLab = std::make_shared<ui::Label>();
  titleLab->setTextColor(getColor("000000"));
  titleLab->setFont(listTitleFont(width));
  titleLab->setNumberOfLines(0);
  content.addSubview(titleLab);

  iconImgView = std::make_shared<ui::ImageView>();
  content.addSubview(iconImgView);

  contentLab = std::make_shared<ui::Label>();
  contentLab->setFont(listSecondaryFont(width));
  contentLab->setNumberOfLines(2);
  contentLab->setLineBreakMode(graphics::LineBreakMode::TruncateTail);
  contentLab->setTextColor(getColor("777777"));
  content.addSubview(contentLab);

  dateLab = std::make_shared<ui::Label>();
  dateLab->setFont(listSecondaryFont(width));
  dateLab->setNumberOfLines(2);
  dateLab->setTextColor(getColor("777777"));
  content.addSubview(dateLab);

  typeIcon = std::make_shared<ui::ImageView>();
  typeIcon->setBackgroundColor(graphics::Color::clear());
  // refreshViewWithData sets the mark image again for each tip.
  typeIcon->setImage(graphics::Image::named("audio_icon"));
  content.addSubview(typeIcon);

  replyStatusAndCommentCountLab = std::make_shared<ui::Label>();
  replyStatusAndCommentCountLab->setFont(listSecondaryFont(width));
  replyStatusAndCommentCountLab->setTextColor(getColor("a1a1a1"));
  replyStatusAndCommentCountLab->setTextAlignment(graphics::TextAlignment::Right);
  content.addSubview(replyStatusAndCommentCountLab);

  // A 0.5-high separator at the top of each row.
  auto line = std::make_shared<ui::View>(graphics::Rect{10, 0, width - 20, 0.5});
  line->setBackgroundColor(getColor("cccccc"));
  content.addSubview(line);
}

void SearchResultsTableViewCell::refreshViewWithData(const std::shared_ptr<SrvDisCloseData>& record,
                                                     const std::string& keyword) {
  data = record;
  if (!record) return;
  const double width = screenWidth();
  const Layout layout = layoutWithData(*record, width);

  titleLab->setFrame(layout.title);
  titleLab->setAttributedText(titleText(*record, keyword, width));

  iconImgView->setHidden(!layout.showsThumbnail);
  iconImgView->setFrame(layout.thumbnail);
  fillListThumbnail(iconImgView, record->imgUrl);

  contentLab->setFrame(layout.summary);
  contentLab->setAttributedText(summaryText(*record, width));
  replyStatusAndCommentCountLab->setFrame(layout.state);
  dateLab->setFrame(layout.date);
  typeIcon->setFrame(layout.mark);
  dateLab->setText(dateText(record->create_time));

  // The mark shows when there is a video or a voice clip; with both, the video's image wins.
  typeIcon->setHidden(record->videoArr.empty() && record->audioArr.empty());
  typeIcon->setImage(graphics::Image::named(record->videoArr.empty() ? "audio_icon" : "video_btn_selected"));
  replyStatusAndCommentCountLab->setText(stateText(*record));
}
