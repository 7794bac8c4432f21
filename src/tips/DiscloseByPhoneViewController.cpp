/*
 * Builds the phone-tip popup: after the base setup it gives the tab bar's space back, then fills
 * the screen below the status bar with one view, with this controller as its delegate, which
 * closes the popup through dismissView.
 */
#include "tips/DiscloseByPhoneViewController.h"

#include "platform/ui/BarGeometry.h"
#include "tips/DisCloseByPhoneView.h"
#include "widgets/ScreenSize.h"

void DiscloseByPhoneViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // A popup over the whole screen: no tab bar below it.
  reclaimTabBarSpace();
  createMainView();
}

void DiscloseByPhoneViewController::createMainView() {
  mainView_ = DisCloseByPhoneView::initWithFrame({0, 0, screenWidth(), screenHeight() - ui::kStatusBarHeight});
  mainView_->setDelegate(std::static_pointer_cast<DiscloseByPhoneViewController>(shared_from_this()));
  view()->addSubview(mainView_);
}

void DiscloseByPhoneViewController::dismissView() { dismissViewController(true); }
