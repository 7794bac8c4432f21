#include "mine/ProfileViewController.h"

#include "mine/ShowNavigationBar.h"

void ProfileViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitle("个人资料");
}

void ProfileViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  showNavigationBar(*this);
}
