#include "mine/FavoriteViewController.h"

#include "mine/ShowNavigationBar.h"

void FavoriteViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitleText("我的收藏");
}

void FavoriteViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  showNavigationBar(*this);
}
