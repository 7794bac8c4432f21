/*
 * Implements the headline row as a horizontally paging strip. framesFor computes every frame from
 * the item count and width alone, so the row height and the layout always agree.
 * refreshViewWithData tears down the old pages and dots, adds fresh ones, sizes the strip and
 * keeps its offset in range. layoutSubviews reapplies the same frames by index. Tapping a picture
 * sends its item to the delegate; tapping a dot scrolls to that page. The lit dot follows the
 * shown page through lightDot.
 */
#include "widgets/ScrollTableViewCell.h"

#include <algorithm>
#include <cmath>

#include "model/SrvDisCloseData.h"
#include "model/SrvNewsData.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "widgets/ColorExtend.h"
#include "widgets/ListLook.h"
#include "widgets/ScreenSize.h"

namespace {

constexpr double kShadeHeight = 66;
constexpr double kDotSize = 6;
constexpr double kDotPitch = 10;

// What a page shows of a headline item; tips and news answer the same two.
// The record's own texts, not copies: the portal may make them megabytes
// long.
struct Headline {
  const std::string& imgUrl;
  const std::string& title;
};

// Returns references into the record, so the result must not outlive item; refreshViewWithData
// keeps item alive through data_. Any other record type gets the empty static strings.
Headline headlineOf(const SrvData* item) {
  static const std::string none;
  if (const auto* tip = dynamic_cast<const SrvDisCloseData*>(item)) return {tip->imgUrl, tip->title};
  if (const auto* news = dynamic_cast<const SrvNewsData*>(item)) return {news->imgUrl, news->title};
  return {none, none};
}

graphics::Color dotColor(bool lit) { return lit ? graphics::Color::white() : getColor("777777"); }

}  // namespace

// The strip's delegate is set only after make_shared, once the cell already has an owning
// shared_ptr to hand over.
std::shared_ptr<ScrollTableViewCell> ScrollTableViewCell::initWithStyle(ui::TableViewCellStyle style,
                                                                        std::string reuseIdentifier) {
  auto cell = std::make_shared<ScrollTableViewCell>(Passkey{}, style, std::move(reuseIdentifier));
  cell->mainScrollView_->setDelegate(cell);
  return cell;
}

ScrollTableViewCell::ScrollTableViewCell(Passkey, ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
  contentView()->setBackgroundColor(graphics::Color::white());
  // With no items yet, the strip takes its full size, W wide and W·kHeightRatio tall.
  mainScrollView_ = std::make_shared<ui::ScrollView>(framesFor({}, stripWidth()).strip);
  mainScrollView_->setBackgroundColor(graphics::Color::clear());
  mainScrollView_->setPagingEnabled(true);
  mainScrollView_->setScrollsToTop(false);
  mainScrollView_->setAlwaysBounceHorizontal(true);
  mainScrollView_->setShowsHorizontalScrollIndicator(false);
  contentView()->addSubview(mainScrollView_);
}

double ScrollTableViewCell::stripWidth() { return screenWidth(); }

ScrollTableViewCell::Frames ScrollTableViewCell::framesFor(const std::vector<std::shared_ptr<SrvData>>& items,
                                                           double width) {
  Frames frames;
  const double height = width * kHeightRatio;
  frames.strip = {0, 0, width, height};
  frames.height = height;
  const std::size_t n = items.size();
  // Centres the dot row. With W = 320 and n = 3, this is trunc(160 − 25/2) = 147, so the dots sit
  // at x = 147, 157 and 167. Each page's shade covers the bottom 66 points, and for a 165-point
  // strip the title sits at y = 129.
  const double x0 = std::trunc(width / 2 - (kDotPitch * n - 5) / 2);
  for (std::size_t i = 0; i < n; ++i) {
    const double x = width * i;
    frames.pages.push_back({{x, 0, width, height}, {x, height - kShadeHeight, width, kShadeHeight},
                            {x, height - 36, width, 30}});
    if (n >= 2) frames.dots.push_back({x0 + kDotPitch * i, height - 39, kDotSize, kDotSize});
  }
  return frames;
}

void ScrollTableViewCell::refreshViewWithData(const std::vector<std::shared_ptr<SrvData>>& data) {
  // An empty list returns before anything is torn down, so the old pages stay.
  if (data.empty()) return;
  data_ = data;
  for (const auto& view : pageViews_) view->removeFromSuperview();
  pageViews_.clear();
  for (const auto& dot : btnsArr_) dot->removeFromSuperview();
  btnsArr_.clear();

  const double w = stripWidth();
  const Frames frames = framesFor(data_, w);
  // frames.pages has one entry per item, so data_[i] is in range.
  for (std::size_t i = 0; i < frames.pages.size(); ++i) addPage(data_[i].get(), static_cast<int>(i), frames.pages[i], w);
  for (std::size_t i = 0; i < frames.dots.size(); ++i) addDot(static_cast<int>(i), frames.dots[i]);
  mainScrollView_->setContentSize({frames.strip.width() * data_.size(), frames.strip.height()});

  // The strip stays on its page when the new list still has it; a shorter
  // list lands on its last page. Either way the lit dot names that page.
  const double lastPageX = w * static_cast<double>(data_.size() - 1);
  // Clamps the offset. If the strip showed page 4 (x = 1280 with W = 320) and the new list has 3
  // items, it moves to x = 640.
  if (mainScrollView_->contentOffset().x > lastPageX) mainScrollView_->setContentOffset({lastPageX, 0});
  // addDot lit dot 0, so this relights the dot for the page actually shown.
  lightDot(shownPage());
}

void ScrollTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const Frames frames = framesFor(data_, stripWidth());
  mainScrollView_->setFrame(frames.strip);
  // Page views come in threes (picture, shade, title), and the guard keeps 3i + 2 inside
  // pageViews_.
  for (std::size_t i = 0; i < frames.pages.size() && 3 * i + 2 < pageViews_.size(); ++i) {
    pageViews_[3 * i]->setFrame(frames.pages[i].picture);
    pageViews_[3 * i + 1]->setFrame(frames.pages[i].shade);
    pageViews_[3 * i + 2]->setFrame(frames.pages[i].title);
  }
  for (std::size_t i = 0; i < frames.dots.size() && i < btnsArr_.size(); ++i) btnsArr_[i]->setFrame(frames.dots[i]);
}

void ScrollTableViewCell::addPage(const SrvData* item, int index, const Frames::Page& frames, double width) {
  const Headline headline = headlineOf(item);

  auto picture = std::make_shared<ui::ImageView>(frames.picture);
  picture->setBackgroundColor(graphics::Color::black());
  const graphics::Image placeholder = graphics::Image::named("placeImg");
  // The placeholder shows while the URL loads, and on its own when there is no URL.
  if (!headline.imgUrl.empty()) ui::setImageWithURL(picture, headline.imgUrl, placeholder);
  else picture->setImage(placeholder);
  // The tag carries the page index, which clickImg reads back.
  picture->setTag(index);
  picture->setUserInteractionEnabled(true);
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  // shared_from_this needs the cell to be owned by a shared_ptr, which initWithStyle guarantees.
  tap->addTarget(std::static_pointer_cast<ScrollTableViewCell>(shared_from_this()), &ScrollTableViewCell::clickImg);
  picture->addGestureRecognizer(tap);

  auto shade = std::make_shared<ui::ImageView>(frames.shade);
  shade->setBackgroundColor(graphics::Color::clear());
  shade->setImage(graphics::Image::named("middleGray"));

  auto title = std::make_shared<ui::Label>(frames.title);
  title->setBackgroundColor(graphics::Color::clear());
  title->setText(headline.title);
  title->setTextAlignment(graphics::TextAlignment::Center);
  title->setTextColor(graphics::Color::white());
  title->setFont(listTitleFont(width));

  // This order stacks the title over the shade over the picture, and fixes the 3i indexing that
  // layoutSubviews relies on.
  for (const auto& view : std::vector<std::shared_ptr<ui::View>>{picture, shade, title}) {
    mainScrollView_->addSubview(view);
    pageViews_.push_back(view);
  }
}

void ScrollTableViewCell::addDot(int index, const graphics::Rect& frame) {
  auto dot = std::make_shared<ui::Button>(ui::ButtonType::Custom, frame);
  dot->setBackgroundColor(dotColor(index == 0));
  dot->setTag(index);
  dot->layer().setCornerRadius(kDotSize / 2);
  dot->layer().setBorderColor(graphics::Color::clear());
  dot->layer().setBorderWidth(0.01);
  dot->addTarget(std::static_pointer_cast<ScrollTableViewCell>(shared_from_this()), &ScrollTableViewCell::click,
                 ui::ControlEvent::TouchUpInside);
  btnsArr_.push_back(dot);
  // Dots are added to the cell, not the strip, so they stay put while the pages scroll under them.
  addSubview(dot);
}

void ScrollTableViewCell::clickImg(ui::GestureRecognizer& recognizer) {
  auto owner = delegate();
  const ui::View* picture = recognizer.view();
  // A tag outside data_ is ignored, and so is a tap when no delegate remains.
  if (!owner || !picture || picture->tag() < 0 || static_cast<std::size_t>(picture->tag()) >= data_.size()) return;
  if (auto item = data_[picture->tag()]) owner->gotoDetailWithData(std::move(item));
}

void ScrollTableViewCell::click(ui::Control& dot) {
  lightDot(dot.tag());
  // The dot lights at once, before the animated scroll reaches its page.
  mainScrollView_->setContentOffset({stripWidth() * dot.tag(), 0}, true);
}

void ScrollTableViewCell::scrollViewDidEndDecelerating(ui::ScrollView&) { lightDot(shownPage()); }

int ScrollTableViewCell::shownPage() const {
  const double w = stripWidth();
  // The division truncates, so offset 479 with w = 320 gives page 1. A negative bounce offset
  // clamps to 0, and a zero width returns 0 instead of dividing.
  return w > 0 ? std::max(0, static_cast<int>(mainScrollView_->contentOffset().x / w)) : 0;
}

void ScrollTableViewCell::lightDot(int page) {
  for (const auto& dot : btnsArr_) dot->setBackgroundColor(dotColor(dot->tag() == page));
}
