/*
 * Each setter stores its value and then calls changed, which asks the bar showing this item, if
 * one is set and still alive, to lay out again so it shows the new value.
 */
#include "platform/ui/NavigationItem.h"

#include "platform/ui/View.h"

namespace ui {

void NavigationItem::setTitle(std::string title) {
  title_ = std::move(title);
  changed();
}

void NavigationItem::setTitleView(std::shared_ptr<View> view) {
  titleView_ = std::move(view);
  changed();
}

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item) {
  left_ = std::move(item);
  changed();
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item) {
  right_ = std::move(item);
  changed();
}

void NavigationItem::setHidesBackButton(bool hides) {
  hidesBackButton_ = hides;
  changed();
}

// bar_ is weak: with no bar set, or one already gone, the change is only stored.
void NavigationItem::changed() {
  if (auto bar = bar_.lock()) bar->setNeedsLayout();
}

}  // namespace ui
