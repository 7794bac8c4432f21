#pragma once
#include "shell/BaseViewController.h"

// The root screen of the me tab (我的). It reloads nothing on the shell's
// refresh.
class MineViewController : public BaseViewController {
 public:
  void initNavBar() override;
};
