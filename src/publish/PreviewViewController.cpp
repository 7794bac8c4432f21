#include "publish/PreviewViewController.h"

#include <cmath>

#include "platform/media/AssetRepresentation.h"
#include "platform/media/LibraryAsset.h"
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
  scrollView_->setDelegate(std::static_pointer_cast<PreviewViewController>(shared_from_this()));
  view()->addSubview(scrollView_);

  const double W = screenWidth();
  const ImageList shown = pictures();
  for (std::size_t i = 0; i < shown.size(); ++i) addZoomScrollViewWithImage(shown[i], static_cast<double>(i) * W);
  scrollView_->setContentSize({W * static_cast<double>(shown.size()), view()->bounds().height()});
  scrollView_->setContentOffset({W * currentImageIndex_, 0});
}

PreviewViewController::ImageList PreviewViewController::pictures() const {
  if (imageArray_) return *imageArray_;
  ImageList shown;
  for (const auto& asset : assets_) {
    // A missing item keeps its page, empty, so the pages still match the list.
    auto picture = asset ? asset->defaultRepresentation() : nullptr;
    shown.push_back(picture ? picture->fullResolutionImage().oriented(picture->orientation()) : graphics::Image{});
  }
  return shown;
}

void PreviewViewController::createNav() {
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
  if (auto owner = m_delegate()) owner->removeImgWithIndex(currentImageIndex_);
  backBtnClick();
}

void PreviewViewController::backBtnClick() {
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void PreviewViewController::addZoomScrollViewWithImage(const graphics::Image& image, double startX) {
  const graphics::Size size = view()->bounds().size;
  scrollView_->addSubview(SDZoomScrollView::initWithFrame({startX, 0, size.width, size.height}, image));
}

void PreviewViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
  const double W = screenWidth();
  if (W > 0) currentImageIndex_ = static_cast<int>(std::lround(scrollView.contentOffset().x / W));
}
