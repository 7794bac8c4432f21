#pragma once
#include <memory>

#include "shell/BaseViewController.h"
#include "tips/disclosePhoneDelegate.h"

class DisCloseByPhoneView;

// The tip lines a reader can call, as a full-screen popup that the tips
// tab presents; it sends no request and keeps no state.
class DiscloseByPhoneViewController : public BaseViewController, public disclosePhoneDelegate {
 public:
  void viewDidLoad() override;
  void createMainView();
  void dismissView() override;

 private:
  std::shared_ptr<DisCloseByPhoneView> mainView_;
};
