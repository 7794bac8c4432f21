#pragma once
#include <memory>

namespace ui {

class View;

// A place on the navigation bar's left or right that shows a view of the
// screen's own (usually a button).
class BarButtonItem {
 public:
  explicit BarButtonItem(std::shared_ptr<View> customView = {}) : customView_(std::move(customView)) {}

  const std::shared_ptr<View>& customView() const { return customView_; }
  void setCustomView(std::shared_ptr<View> view);

 private:
  friend class NavigationBar;
  std::shared_ptr<View> customView_;
  std::weak_ptr<View> bar_;  // the bar showing it, told of changes
};

}  // namespace ui
