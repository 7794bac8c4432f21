/*
 * Hosts a FavoriteView that fills the content area and reloads it from the store when the screen
 * loads and each time it is about to appear. A tapped record is routed to the news or tip detail
 * screen by its runtime type. While the screen is shown, the navigation's swipe-back recognizer is
 * removed; viewWillDisappear asks HXNavigationController to add its gesture back.
 */
#include "mine/FavoriteViewController.h"

#include "mine/FavoriteView.h"
#include "model/SrvDisCloseData.h"
#include "model/SrvNewsData.h"
#include "news/NewsItemKind.h"
#include "platform/ui/BarGeometry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "shell/HXNavigationController.h"
#include "tips/DisCloseDetailViewController.h"
#include "widgets/ScreenSize.h"

void FavoriteViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitleText("我的收藏");
  createFavoriteView();
  favoriteView_->getData();
  removeSwipeBack();
}

void FavoriteViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  showNavigationBar();
  // Removed again on every appearance, since leaving the screen puts the gesture back.
  removeSwipeBack();
  // Read again so that favourites added or removed on other screens show on return.
  favoriteView_->getData();
}

void FavoriteViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  if (auto stack = std::dynamic_pointer_cast<HXNavigationController>(navigationController())) stack->addGes();
}

void FavoriteViewController::removeSwipeBack() {
  auto stack = std::dynamic_pointer_cast<HXNavigationController>(navigationController());
  // Without an HXNavigationController or a set recognizer, there is nothing to remove.
  if (stack && stack->recognizer) stack->view()->removeGestureRecognizer(stack->recognizer);
}

void FavoriteViewController::createFavoriteView() {
  favoriteView_ = FavoriteView::initWithFrame(ui::contentFrame(false));
  // The callback holds the screen weakly: the screen owns the view.
  std::weak_ptr<FavoriteViewController> weak = std::static_pointer_cast<FavoriteViewController>(shared_from_this());
  favoriteView_->setGotoDetailView([weak](const std::shared_ptr<SrvData>& record) {
    if (auto me = weak.lock()) me->gotoDetailViewWithData(record);
  });
  view()->addSubview(favoriteView_);
}

void FavoriteViewController::gotoDetailViewWithData(const std::shared_ptr<SrvData>& record) {
  // News is tried first. A record that is neither news nor a tip, or a screen with no navigation,
  // opens nothing.
  if (auto item = std::dynamic_pointer_cast<SrvNewsData>(record)) {
    gotoNewsDetailWithData(item);
    return;
  }
  auto tip = std::dynamic_pointer_cast<SrvDisCloseData>(record);
  auto stack = navigationController();
  if (!tip || !stack) return;
  stack->pushViewController(openTip(tip, TipSource::Favourites), true);
}

// The store keeps no style, so a favourite opens in the article screen.
void FavoriteViewController::gotoNewsDetailWithData(const std::shared_ptr<SrvNewsData>& item) {
  if (auto stack = navigationController()) {
    stack->pushViewController(NewsItemKind::screenFor(NewsItemKind::byStyle(*item), item, std::nullopt), true);
  }
}
