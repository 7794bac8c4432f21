#pragma once
#include <memory>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ViewController.h"

// The tip page's bar buttons, found where the navigation bar holds them:
// the favourite on the right (none for the reader's own tip), the title
// button in the middle.
inline std::shared_ptr<ui::Button> favouriteButton(ui::ViewController& screen) {
  const auto& item = screen.navigationItem()->rightBarButtonItem();
  return item ? std::dynamic_pointer_cast<ui::Button>(item->customView()) : nullptr;
}

inline std::shared_ptr<ui::Button> titleButton(ui::ViewController& screen) {
  return std::dynamic_pointer_cast<ui::Button>(screen.navigationItem()->titleView());
}
