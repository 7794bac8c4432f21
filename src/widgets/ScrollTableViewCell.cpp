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
#include "widgets/ScreenSize.h"

namespace {

constexpr double kShadeHeight = 66;
constexpr double kDotSize = 6;
constexpr double kDotPitch = 10;

// What a page shows of a headline item; tips and news answer the same two.
struct Headline {
  std::string imgUrl;
  std::string title;
};

Headline headlineOf(const SrvData& item) {
  if (const auto* tip = dynamic_cast<const SrvDisCloseData*>(&item)) return {tip->imgUrl, tip->title};
  if (const auto* news = dynamic_cast<const SrvNewsData*>(&item)) return {news->imgUrl, news->title};
  return {};
}

double titleFontSize(double width) {
  if (width <= 320) return 16.5;
  if (width <= 375) return 18;
  return 19;
}

graphics::Color dotColor(bool lit) { return lit ? graphics::Color::white() : getColor("777777"); }

}  // namespace

std::shared_ptr<ScrollTableViewCell> ScrollTableViewCell::initWithStyle(ui::TableViewCellStyle style,
                                                                        std::string reuseIdentifier) {
  auto cell = std::make_shared<ScrollTableViewCell>(Passkey{}, style, std::move(reuseIdentifier));
  cell->mainScrollView_->setDelegate(cell);
  return cell;
}

ScrollTableViewCell::ScrollTableViewCell(Passkey, ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
  contentView()->setBackgroundColor(graphics::Color::white());
  const double w = stripWidth();
  mainScrollView_ = std::make_shared<ui::ScrollView>(graphics::Rect{0, 0, w, w * kHeightRatio});
  mainScrollView_->setBackgroundColor(graphics::Color::clear());
  mainScrollView_->setPagingEnabled(true);
  mainScrollView_->setScrollsToTop(false);
  mainScrollView_->setAlwaysBounceHorizontal(true);
  mainScrollView_->setShowsHorizontalScrollIndicator(false);
  contentView()->addSubview(mainScrollView_);
}

double ScrollTableViewCell::stripWidth() { return screenWidth(); }

void ScrollTableViewCell::refreshViewWithData(const std::vector<std::shared_ptr<SrvData>>& data) {
  if (data.empty()) return;
  data_ = data;
  // The scroll bars belong to the scroll view itself, not to the pages.
  for (const auto& view : std::vector(mainScrollView_->subviews()))
    if (view != mainScrollView_->verticalIndicator() && view != mainScrollView_->horizontalIndicator())
      view->removeFromSuperview();
  for (const auto& dot : btnsArr_) dot->removeFromSuperview();
  btnsArr_.clear();

  const double w = stripWidth(), h = w * kHeightRatio;
  const std::size_t n = data_.size();
  for (std::size_t i = 0; i < n; ++i) {
    addPage(data_[i].get(), static_cast<int>(i), w, h);
    if (n >= 2) addDot(static_cast<int>(i), n, w, h);
  }
  mainScrollView_->setContentSize({w * n, h});

  // The strip stays on its page when the new list still has it; a shorter
  // list lands on its last page. Either way the lit dot names that page.
  const double lastPageX = w * static_cast<double>(n - 1);
  if (mainScrollView_->contentOffset().x > lastPageX) mainScrollView_->setContentOffset({lastPageX, 0});
  lightDot(shownPage());
}

void ScrollTableViewCell::addPage(const SrvData* item, int index, double width, double height) {
  const Headline headline = item ? headlineOf(*item) : Headline{};
  const double x = width * index;

  auto picture = std::make_shared<ui::ImageView>(graphics::Rect{x, 0, width, height});
  picture->setBackgroundColor(graphics::Color::black());
  const graphics::Image placeholder = graphics::Image::named("placeImg");
  if (!headline.imgUrl.empty()) ui::setImageWithURL(picture, headline.imgUrl, placeholder);
  else picture->setImage(placeholder);
  picture->setTag(index);
  picture->setUserInteractionEnabled(true);
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  tap->addTarget(std::static_pointer_cast<ScrollTableViewCell>(shared_from_this()), &ScrollTableViewCell::clickImg);
  picture->addGestureRecognizer(tap);
  mainScrollView_->addSubview(picture);

  auto shade = std::make_shared<ui::ImageView>(graphics::Rect{x, height - kShadeHeight, width, kShadeHeight});
  shade->setBackgroundColor(graphics::Color::clear());
  shade->setImage(graphics::Image::named("middleGray"));
  mainScrollView_->addSubview(shade);

  auto title = std::make_shared<ui::Label>(graphics::Rect{x, height - 36, width, 30});
  title->setBackgroundColor(graphics::Color::clear());
  title->setText(headline.title);
  title->setTextAlignment(graphics::TextAlignment::Center);
  title->setTextColor(graphics::Color::white());
  title->setFont(graphics::Font::systemFont(titleFontSize(width)));
  mainScrollView_->addSubview(title);
}

void ScrollTableViewCell::addDot(int index, std::size_t count, double width, double height) {
  const double x0 = std::trunc(width / 2 - (kDotPitch * count - 5) / 2);
  auto dot = std::make_shared<ui::Button>(ui::ButtonType::Custom,
                                          graphics::Rect{x0 + kDotPitch * index, height - 39, kDotSize, kDotSize});
  dot->setBackgroundColor(dotColor(index == 0));
  dot->setTag(index);
  dot->layer().setCornerRadius(kDotSize / 2);
  dot->layer().setBorderColor(graphics::Color::clear());
  dot->layer().setBorderWidth(0.01);
  dot->addTarget(std::static_pointer_cast<ScrollTableViewCell>(shared_from_this()), &ScrollTableViewCell::click,
                 ui::ControlEvent::TouchUpInside);
  btnsArr_.push_back(dot);
  addSubview(dot);
}

void ScrollTableViewCell::clickImg(ui::GestureRecognizer& recognizer) {
  auto owner = delegate();
  const ui::View* picture = recognizer.view();
  if (!owner || !picture || picture->tag() < 0 || static_cast<std::size_t>(picture->tag()) >= data_.size()) return;
  if (auto item = data_[picture->tag()]) owner->gotoDetailWithData(std::move(item));
}

void ScrollTableViewCell::click(ui::Control& dot) {
  lightDot(dot.tag());
  mainScrollView_->setContentOffset({stripWidth() * dot.tag(), 0}, true);
}

void ScrollTableViewCell::scrollViewDidEndDecelerating(ui::ScrollView&) { lightDot(shownPage()); }

int ScrollTableViewCell::shownPage() const {
  const double w = stripWidth();
  return w > 0 ? std::max(0, static_cast<int>(mainScrollView_->contentOffset().x / w)) : 0;
}

void ScrollTableViewCell::lightDot(int page) {
  for (const auto& dot : btnsArr_) dot->setBackgroundColor(dotColor(dot->tag() == page));
}
