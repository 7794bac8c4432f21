#pragma once
#include <memory>

#include "publish/selectAddressMapViewControllerDelegate.h"
#include "shell/BaseNavigationController.h"

// The map place picker, presented modally: its own stack, whose root is
// the map and place list (MyAddressController). Made anew for each visit.
class SelectAddressMapViewController : public BaseNavigationController {
 public:
  SelectAddressMapViewController();

  std::shared_ptr<selectAddressMapViewControllerDelegate> myDelegate() const { return myDelegate_.lock(); }
  void setMyDelegate(std::weak_ptr<selectAddressMapViewControllerDelegate> delegate) {
    myDelegate_ = std::move(delegate);
  }

 private:
  std::weak_ptr<selectAddressMapViewControllerDelegate> myDelegate_;
};
