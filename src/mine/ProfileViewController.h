#pragma once
#include "shell/BaseViewController.h"

// An empty screen titled "个人资料"; nothing opens it (the me tab's profile
// row opens the form).
class ProfileViewController : public BaseViewController {
 public:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
};
