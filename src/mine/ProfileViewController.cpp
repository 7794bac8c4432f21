/*
 * Sets the profile screen's title once it loads and shows the navigation bar each time it appears.
 */
#include "mine/ProfileViewController.h"


void ProfileViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitle("个人资料");
}

void ProfileViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  showNavigationBar();
}
