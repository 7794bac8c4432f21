#pragma once
#include <string>

#include "shell/BaseViewController.h"

namespace ui {
class Button;
}

// "关于我们": the logo, the app's version, the way to the management rules,
// a picture and a footer line. Sends nothing and keeps nothing.
class AboutViewController : public BaseViewController {
 public:
  // The version readers see, set by the build (not the number the update
  // check compares).
  static std::string shortVersion();

  void viewDidLoad() override;
  void goRuleBtnClick(ui::Button* sender);
};
