/*
 * Replaces the item's view and makes the bar showing it lay out again.
 */
#include "platform/ui/BarButtonItem.h"

#include "platform/ui/View.h"

namespace ui {

void BarButtonItem::setCustomView(std::shared_ptr<View> view) {
  customView_ = std::move(view);
  if (auto bar = bar_.lock()) bar->setNeedsLayout();
}

}  // namespace ui
