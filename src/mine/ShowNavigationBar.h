#pragma once
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

// The me tab's root hides its stack's bar; every screen it opens brings the
// bar back, with its back button, as it comes into view.
inline void showNavigationBar(ui::ViewController& screen) {
  if (auto stack = screen.navigationController()) stack->setNavigationBarHidden(false, false);
}
