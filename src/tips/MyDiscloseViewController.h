#pragma once
#include "shell/BaseViewController.h"

// The reader's own tips (我的报料); for now only its titled screen.
class MyDiscloseViewController : public BaseViewController {
 public:
  void viewDidLoad() override;
};
