/*
 * Builds a progress follow-up row once, in the constructor, with fixed frames: a grey timeline at
 * x 17, the status icon over it, a small grey title, a multi-line black body that the panel sizes,
 * and a top separator. Only the timeline moves afterwards, in layoutSubviews.
 */
#include "tips/DiscloseProgressTableViewCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "widgets/ColorExtend.h"
#include "widgets/ScreenSize.h"

namespace {

constexpr double kTimelineX = 17;
constexpr double kTimelineWidth = 2;

}  // namespace

DiscloseProgressTableViewCell::DiscloseProgressTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
  const double W = screenWidth();
  contentView()->setBackgroundColor(getColor("fafafa"));

  // Starts zero points high; layoutSubviews stretches it once the row's height is known.
  timeline_ = std::make_shared<ui::View>(graphics::Rect{kTimelineX, 0, kTimelineWidth, 0});
  timeline_->setBackgroundColor(getColor("d6dee0"));
  contentView()->addSubview(timeline_);

  // The icon spans x 9 to 28, so it sits across the line at x 17 to 19.
  statusIconImgView = std::make_shared<ui::ImageView>(graphics::Rect{9, 20, 19, 18});
  statusIconImgView->setImage(graphics::Image::named("disclose_unsolved"));
  statusIconImgView->setBackgroundColor(graphics::Color::clear());
  contentView()->addSubview(statusIconImgView);

  titleLab = std::make_shared<ui::Label>(graphics::Rect{30, 24, 200, 12});
  titleLab->setTextColor(getColor("8e8e8e"));
  titleLab->setFont(graphics::Font::systemFont(11));
  contentView()->addSubview(titleLab);

  contentLab = std::make_shared<ui::Label>(graphics::Rect{30, 25, W - 50, 200});
  contentLab->setTextColor(graphics::Color::black());
  contentLab->setNumberOfLines(0);
  contentLab->setFont(graphics::Font::systemFont(15));
  contentView()->addSubview(contentLab);

  // The separator begins at x 19, just right of the 2-point line, so it never crosses the
  // timeline.
  auto separator = std::make_shared<ui::View>(graphics::Rect{19, 0, W - 30, 0.5});
  separator->setBackgroundColor(getColor("cccccc"));
  contentView()->addSubview(separator);
}

// The line runs the row's whole height, whatever the follow-up's length.
void DiscloseProgressTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  timeline_->setFrame({kTimelineX, 0, kTimelineWidth, contentView()->bounds().height()});
}
