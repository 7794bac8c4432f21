/*
 * Shows pictures full screen, one SDZoomScrollView page per item, each a screen width further
 * right inside a paging scroll view. The pages come either from the caller's image list or, when
 * none is set, from library items whose pictures are filled in later. scrollViewDidScroll keeps
 * currentImageIndex_ on the page shown, and "删除" passes that index to the delegate and then pops.
 * The factories set the source before viewDidLoad reads it, and setCurrentImageIndex must also
 * come before viewDidLoad for the preview to open on that page.
 */
#include "publish/PreviewViewController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

#include "platform/media/AssetRepresentation.h"
#include "platform/media/LibraryAsset.h"
#include "platform/media/LibraryThumbnails.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScrollView.h"
#include "publish/SDZoomScrollView.h"
#include "widgets/ScreenSize.h"

std::shared_ptr<PreviewViewController> PreviewViewController::initWithImages(std::shared_ptr<const ImageList> images) {
  auto preview = std::make_shared<PreviewViewController>();
  preview->setImageArray(std::move(images));
  return preview;
}

std::shared_ptr<PreviewViewController> PreviewViewController::initWithAssets(AssetList assets) {
  auto preview = std::make_shared<PreviewViewController>();
  preview->setAssets(std::move(assets));
  return preview;
}

void PreviewViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  createNav();
  reclaimTabBarSpace();

  scrollView_ = std::make_shared<ui::ScrollView>(view()->bounds());
  scrollView_->setBackgroundColor(graphics::Color::white());
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setShowsVerticalScrollIndicator(false);
  scrollView_->setPagingEnabled(true);
  // shared_from_this() needs the preview to be held by a shared_ptr, which both factories give.
  scrollView_->setDelegate(std::static_pointer_cast<PreviewViewController>(shared_from_this()));
  view()->addSubview(scrollView_);

  const double W = screenWidth();
  // A set image list wins, even an empty one, and the items are then ignored. For example, with W
  // = 375 and 4 items the content is 1500 wide, and currentImageIndex_ 2 opens at x = 750.
  const std::size_t count = imageArray_ ? imageArray_->size() : assets_.size();
  if (imageArray_) {
    for (std::size_t i = 0; i < count; ++i) addZoomScrollViewWithImage((*imageArray_)[i], static_cast<double>(i) * W);
  } else {
    addAssetPages();
  }
  scrollView_->setContentSize({W * static_cast<double>(count), view()->bounds().height()});
  scrollView_->setContentOffset({W * currentImageIndex_, 0});
}

void PreviewViewController::addAssetPages() {
  // With no items there are no pages and pictures_ stays null; the return also keeps pages.front()
  // below from running on an empty list.
  if (assets_.empty()) return;
  const double W = screenWidth();
  std::vector<std::shared_ptr<SDZoomScrollView>> pages;
  // Each page starts with an empty picture; setPicture fills it later.
  for (std::size_t i = 0; i < assets_.size(); ++i) pages.push_back(addZoomScrollViewWithImage({}, i * W));
  pictures_ = media::LibraryThumbnails::make(
      [pixels = pages.front()->largestPicturePixels()](const media::LibraryAsset& asset) {
        return asset.defaultRepresentation()->imageFittedWithin(pixels);
      });
  for (const auto& page : pages) {
    // Held weakly, so a picture arriving after its page is gone is dropped, and the callback never
    // keeps the page alive.
    std::weak_ptr<SDZoomScrollView> shown = page;
    pagePictures_.push_back(
        std::make_unique<SDAssetThumbnail>(pictures_, [shown](const graphics::Image& picture, bool mark) {
          if (auto page = shown.lock()) page->setPicture(picture, mark);
        }));
  }
  // The page shown first, then the nearer pages before the farther ones. A
  // missing item keeps its page, empty, so the pages still match the list.
  std::vector<std::size_t> order(pages.size());
  std::iota(order.begin(), order.end(), 0);
  const auto distance = [shown = static_cast<long>(currentImageIndex_)](std::size_t page) {
    return std::abs(static_cast<long>(page) - shown);
  };
  // For example, 5 pages with page 2 shown give distances 2,1,0,1,2 and the order 2,1,3,0,4;
  // stable_sort puts the lower page first on ties.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return distance(a) < distance(b); });
  for (std::size_t page : order) pagePictures_[page]->show(assets_[page]);
}

void PreviewViewController::createNav() {
  // With delete hidden there is no right button.
  if (isHiddenDelete_) return;
  auto button = std::make_shared<ui::Button>(graphics::Rect{0, 0, 44, 25});
  button->setBackgroundColor(graphics::Color::clear());
  button->setTitle("删除", ui::ControlState::Normal);
  button->setTitleColor(graphics::Color::white(), ui::ControlState::Normal);
  button->titleLabel()->setFont(graphics::Font::systemFont(14));
  button->layer().setBorderWidth(1);
  button->layer().setBorderColor(graphics::Color::white());
  button->layer().setCornerRadius(5);
  button->addTarget(std::static_pointer_cast<PreviewViewController>(shared_from_this()),
                    &PreviewViewController::deleteBtnClick, ui::ControlEvent::TouchUpInside);
  navigationItem()->setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(button));
}

void PreviewViewController::deleteBtnClick(ui::Button*) {
  // If the delegate is gone, nothing is removed but the preview still pops.
  if (auto owner = m_delegate()) owner->removeImgWithIndex(currentImageIndex_);
  backBtnClick();
}

void PreviewViewController::backBtnClick() {
  // Outside a navigation controller this does nothing.
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

std::shared_ptr<SDZoomScrollView> PreviewViewController::addZoomScrollViewWithImage(const graphics::Image& image,
                                                                                     double startX) {
  const graphics::Size size = view()->bounds().size;
  auto page = SDZoomScrollView::initWithFrame({startX, 0, size.width, size.height}, image);
  scrollView_->addSubview(page);
  return page;
}

void PreviewViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
  const double W = screenWidth();
  // Rounds to the nearest page. With W = 375, an offset of 560 gives 1.49, page 1, and 570 gives
  // 1.52, page 2. The W > 0 test keeps a zero width from dividing.
  if (W > 0) currentImageIndex_ = static_cast<int>(std::lround(scrollView.contentOffset().x / W));
}
