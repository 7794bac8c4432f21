#pragma once
#include <memory>

#include "shell/HXTabBarController.h"

class DisCloseViewController;

// The tips tab's first screen, its publish entry opening compose.
std::shared_ptr<DisCloseViewController> makeTipsRoot();
// The tab shell over the three features' first screens, as the launch
// makes it.
std::shared_ptr<HXTabBarController> makeTabShell();
