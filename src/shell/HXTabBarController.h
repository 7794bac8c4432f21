#pragma once
#include <memory>

#include "platform/ui/TabBarController.h"

// The app's three tabs, 报料, 新闻 and 我的, each a navigation stack of its
// own with the swipe-back, on the app's blue bar. The app makes the tabs'
// first screens and hands them over; the shell knows no feature.
class HXTabBarController : public ui::TabBarController {
 public:
  struct Roots {
    std::shared_ptr<ui::ViewController> tips, news, mine;
  };
  explicit HXTabBarController(Roots roots) : roots_(std::move(roots)) {}

  void viewDidLoad() override;

 private:
  Roots roots_;
};
