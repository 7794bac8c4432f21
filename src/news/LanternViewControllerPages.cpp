// The gallery's pages, caption and counter, taps and zoom.
#include <algorithm>
#include <cmath>
#include <vector>

#include "model/SrvMediaData.h"
#include "model/SrvNewsData.h"
#include "news/LanternViewController.h"
#include "news/NewsOpening.h"
#include "platform/ui/BarGeometry.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "news/CaptionTextView.h"
#include "reading/CommentListView.h"
#include "reading/CommentListViewController.h"
#include "reading/DetailPagerDriver.h"
#include "widgets/ScreenSize.h"

namespace {

// The pager starts under the status bar and the gallery's own bar.
constexpr double kPagerTop = ui::kTopBarsHeight;        // status bar and own bar
// The pager's height leaves out the top bars and the comment bar below.
constexpr double kPagerInset = ui::kTopBarsHeight + BaseViewController::kCommentBarHeight;
// The picture ends where the caption begins. The page stands at kPagerTop and is screenHeight
// minus (kTopBarsHeight plus 147) tall, so its bottom lies at screenHeight minus 147, which is
// kCaptionTop from the bottom.
constexpr double kPictureInset = ui::kTopBarsHeight + 147;
constexpr double kCaptionTop = 147;           // from the bottom
// The leading spaces keep the caption's first line clear of the counter label, which sits at x 5,
// 100 wide, inside the caption view.
constexpr const char* kCaptionLead = "           ";  // room for the counter over the first line

}  // namespace

// Requires data_; this is called only after the detail answer has set it.
std::size_t LanternViewController::pictureCount() const { return data_->mediaArr.size(); }

// The pictures and the comment page on the driver's pager.
void LanternViewController::createScrollView() {
  // There is one page per picture plus the comment page after them: 5 pictures give 6 pages, with
  // the comments on page 5.
  const std::size_t n = pictureCount();
  picScrollView_ = driver_->createPager({0, kPagerTop, screenWidth(), screenHeight() - kPagerInset},
                                        static_cast<int>(n + 1));
  picScrollView_->setClipsToBounds(false);
  picScrollView_->setBackgroundColor(graphics::Color::clear());
  // Builds the first page and its right neighbour, pages 0 and 1, before any scroll has happened.
  keepPagesNear(0);
  addCommentPage();
  view()->setClipsToBounds(true);
  createTitleLab();
  createCommentViewWithCommentCount(data_->commentCount());
}

void LanternViewController::followPager() {
  // A negative offset while bouncing at the start counts as page 0. Otherwise rounding picks the
  // nearest page: x = 1.6 W gives page 2.
  const double x = picScrollView_->contentOffset().x;
  // The page most of the screen shows; the other one that shows part of
  // it is one of its neighbours.
  keepPagesNear(x > 0 ? static_cast<std::size_t>(std::lround(x / screenWidth())) : 0);
}

// Keeps picture pages only from shown minus 1 to shown plus 1, clamped to the pictures. With 5
// pictures and page 3, pages 2 to 4 are kept. On the comment page 5, shown is 5, first is 4 and
// last is min(6, 4) = 4, so only page 4 is kept. With one picture, only page 0 exists.
void LanternViewController::keepPagesNear(std::size_t page) {
  const std::size_t n = pictureCount();
  // A gallery without pictures has only the comment page, and n - 1 below would wrap around.
  if (n == 0) return;
  // Past the last picture stands the comment page, whose neighbour is the last picture.
  const std::size_t shown = std::min(page, n);
  const std::size_t first = shown > 0 ? shown - 1 : 0;
  const std::size_t last = std::min(shown + 1, n - 1);
  std::vector<std::shared_ptr<ui::ScrollView>> spare;
  // Pages outside the range leave the map and go to a spare pool, so they can be reused for the
  // indexes that have just come near.
  for (auto at = picturePages_.begin(); at != picturePages_.end();) {
    if (at->first >= first && at->first <= last) {
      ++at;
      continue;
    }
    spare.push_back(std::move(at->second));
    at = picturePages_.erase(at);
  }
  for (std::size_t index = first; index <= last; ++index) {
    if (picturePages_.count(index)) continue;
    // A spare page is reused before a new one is made, so moving one step costs one reload rather
    // than a new view.
    std::shared_ptr<ui::ScrollView> made = spare.empty() ? makePicturePage() : spare.back();
    if (!spare.empty()) spare.pop_back();
    showPhotoOnPage(*made, index);
    picturePages_.emplace(index, std::move(made));
  }
  // Gone with its picture view, which lets go of its load.
  for (const auto& left : spare) left->removeFromSuperview();
}

std::shared_ptr<ui::ScrollView> LanternViewController::makePicturePage() {
  const double W = screenWidth();
  const double height = screenHeight() - kPictureInset;
  auto zoom = std::make_shared<ui::ScrollView>(graphics::Rect{0, 0, W, height});
  // Every zoom page reports to this screen, which picks its zoom view and hears when a zoom ends.
  // The tag lets the pager's scroll callbacks skip these pages.
  zoom->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(self()));
  zoom->setTag(kZoomTag);
  zoom->setMinimumZoomScale(1);
  zoom->setMaximumZoomScale(kMaximumZoom);
  picScrollView_->addSubview(zoom);

  // The picture is inset 5 points each side and scaled to fit without cropping.
  auto picture = std::make_shared<ui::ImageView>(graphics::Rect{5, 0, W - 10, height});
  picture->setContentMode(graphics::ContentMode::ScaleAspectFit);
  picture->setUserInteractionEnabled(true);
  auto single = std::make_shared<ui::TapGestureRecognizer>();
  single->addTarget(self(), &LanternViewController::showPicture);
  auto twice = std::make_shared<ui::TapGestureRecognizer>();
  twice->setNumberOfTapsRequired(2);
  twice->setNumberOfTouchesRequired(1);
  twice->addTarget(self(), &LanternViewController::doubleTap);
  // A single tap waits until the double tap has failed, so a double tap zooms without also hiding
  // and showing the bars.
  single->requireGestureRecognizerToFail(twice);
  picture->addGestureRecognizer(single);
  picture->addGestureRecognizer(twice);
  zoom->addSubview(picture);
  return zoom;
}

void LanternViewController::showPhotoOnPage(ui::ScrollView& page, std::size_t index) {
  // A page taken from a photo left behind comes as a page just made would.
  if (page.zoomScale() != 1) page.setZoomScale(1);
  page.setContentOffset({0, 0});
  const graphics::Rect frame = page.frame();
  // Places the page at its index along the pager: page 3 with width 375 stands at x = 1125.
  page.setFrame({static_cast<double>(index) * frame.width(), 0, frame.width(), frame.height()});
  for (const auto& child : page.subviews()) {
    auto picture = std::dynamic_pointer_cast<ui::ImageView>(child);
    if (!picture) continue;
    picture->setFrame({5, 0, frame.width() - 10, frame.height()});
    // index is always below pictureCount here, because keepPagesNear clamps last to n - 1.
    ui::ImageLoader::shared().setImageWithURL(picture, data_->mediaArr[index]->imgUrl,
                                              graphics::Image::named("placeImg"));
  }
}

void LanternViewController::addCommentPage() {
  // The driver adds the comment list as the pager's last page. Title and source are shown in its
  // header.
  const auto& list = driver_->embedCommentList(data_->targetId, data_->title)->commentListView();
  list->setTitleLab(data_->title);
  list->setSource(news_opening::sourceLine(*data_));
}

void LanternViewController::createTitleLab() {
  const double W = screenWidth();
  // The caption starts 147 points above the bottom and is 95 tall, so it stays just above the
  // comment bar.
  introduceTextView_ = std::make_shared<CaptionTextView>(graphics::Rect{10, screenHeight() - kCaptionTop, W - 20, 95});
  introduceTextView_->setUserInteractionEnabled(true);
  introduceTextView_->setScrollEnabled(true);
  introduceTextView_->setEditable(false);
  introduceTextView_->setTextColor(graphics::Color::white());
  introduceTextView_->setBackgroundColor(graphics::Color::clear());

  currentNumPictureLab_ = std::make_shared<ui::Label>(graphics::Rect{5, 4, 100, 15});
  currentNumPictureLab_->setTextAlignment(graphics::TextAlignment::Left);
  currentNumPictureLab_->setBackgroundColor(graphics::Color::clear());
  currentNumPictureLab_->setTextColor(graphics::Color::white());
  currentNumPictureLab_->setFont(graphics::Font::systemFont(15));
  view()->addSubview(introduceTextView_);
  introduceTextView_->addSubview(currentNumPictureLab_);
  // The first caption uses the opening font and spacing; later pages get the smaller ones through
  // the driver's pageShown.
  showCaptionOfPage(0, kOpeningCaptionFont, kOpeningCaptionSpacing);
}

void LanternViewController::showCaptionOfPage(std::size_t page, double fontSize, double lineSpacing) {
  const std::size_t n = pictureCount();
  // The comment page has no picture to tell about.
  introduceTextView_->setHidden(page >= n);
  if (page >= n) return;
  introduceTextView_->setFont(graphics::Font::systemFont(fontSize));
  introduceTextView_->setText(kCaptionLead + data_->mediaArr[page]->introduceString);
  introduceTextView_->setLineSpacing(lineSpacing);
  // Each new page starts its caption from the top, even if the previous one was scrolled.
  introduceTextView_->setContentOffset({0, 0}, true);
  currentNumPictureLab_->setText(std::to_string(page + 1) + "/" + std::to_string(n));
}

// ---- Taps and zoom.

std::shared_ptr<ui::View> LanternViewController::viewForZoomingInScrollView(ui::ScrollView& scrollView) {
  // The zoomed view is the page's first image view. A page without one does not zoom.
  for (const auto& child : scrollView.subviews()) {
    if (std::dynamic_pointer_cast<ui::ImageView>(child)) return child;
  }
  return nullptr;
}

void LanternViewController::scrollViewDidEndZooming(ui::ScrollView&, ui::View* view, double scale) {
  // The loader gets the zoomed view and its final scale.
  ui::ImageLoader::shared().zoomed(view, scale);
}

void LanternViewController::showPicture(ui::GestureRecognizer& tap) {
  // The tapped view is the picture, and its superview is the zoom page.
  auto* zoom = tap.view() ? dynamic_cast<ui::ScrollView*>(tap.view()->superview()) : nullptr;
  // isShowedPicture_ true means the picture is shown alone. The first tap hides the bar, comment
  // bar and caption and sets the flag. The next tap shows them again and sets the zoom back to 1.
  const bool show = isShowedPicture_;
  navigationBarView_->setHidden(!show);
  if (commentView()) commentView()->setHidden(!show);
  if (introduceTextView_) introduceTextView_->setHidden(!show);
  if (show && zoom) zoom->setZoomScale(1);
  isShowedPicture_ = !isShowedPicture_;
}

void LanternViewController::doubleTap(ui::GestureRecognizer& tap) {
  if (auto* zoom = tap.view() ? dynamic_cast<ui::ScrollView*>(tap.view()->superview()) : nullptr) {
    // Always goes to the fixed double-tap scale, whatever the current zoom is.
    zoom->setZoomScale(kDoubleTapZoom);
  }
}
