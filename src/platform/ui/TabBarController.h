#pragma once
#include <memory>
#include <vector>

#include "platform/ui/ViewController.h"

namespace ui {

class TabBar;

// Screens side by side behind a tab bar; the selected one fills the view
// above the bar. The bar hides while the selected screen is a navigation
// stack holding a screen pushed with hidesBottomBarWhenPushed. Switching
// tabs gives the two screens their appearance calls.
class TabBarController : public ViewController {
 public:
  TabBarController();

  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return childViewControllers(); }
  void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers);
  std::size_t selectedIndex() const { return selected_; }
  // An index past the end is ignored.
  void setSelectedIndex(std::size_t index);
  std::shared_ptr<ViewController> selectedViewController() const;
  const std::shared_ptr<TabBar>& tabBar() const { return tabBar_; }

  // Shows or hides the bar for the selected screen; stacks call it when
  // they change.
  void updateBottomBar();

  void loadView() override;

 protected:
  std::vector<std::shared_ptr<ViewController>> appearanceChildren() const override;
  void containerDidLoad() override;

 private:
  bool bottomBarHidden() const;
  void showSelected();

  std::shared_ptr<TabBar> tabBar_;
  std::size_t selected_ = 0;
};

}  // namespace ui
