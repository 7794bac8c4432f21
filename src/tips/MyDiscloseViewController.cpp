#include "tips/MyDiscloseViewController.h"

void MyDiscloseViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitleText("我的报料");
}
