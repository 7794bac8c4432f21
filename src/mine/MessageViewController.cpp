#include "mine/MessageViewController.h"

#include "mine/ShowNavigationBar.h"

void MessageViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitleText("我的评论");
}

void MessageViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  showNavigationBar(*this);
}
