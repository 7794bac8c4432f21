#pragma once
#include "platform/ui/NavigationController.h"

// The navigation stack of the modal picker screens: only the bar's look.
class BaseNavigationController : public ui::NavigationController {
 public:
  using ui::NavigationController::NavigationController;

  void viewDidLoad() override;
};
