#pragma once
#include "platform/ui/TabBarController.h"

// The app's three tabs, 报料, 新闻 and 我的, each a navigation stack of its
// own with the swipe-back, on the app's blue bar.
class HXTabBarController : public ui::TabBarController {
 public:
  void viewDidLoad() override;
};
