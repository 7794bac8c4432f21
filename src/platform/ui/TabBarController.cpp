/*
 * Holds a list of child screens and shows the selected one's view above a fixed-height tab bar,
 * keeping the bar's items and selection in step with the children. Changing the list or the
 * selection wraps the view swap in begin and end appearance calls on the outgoing and incoming
 * screens, but only while the controller is not disappeared. The bar's tap action calls
 * setSelectedIndex, and updateBottomBar hides the bar and resizes the selected view to the space
 * left.
 */
#include "platform/ui/TabBarController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/View.h"

namespace ui {

TabBarController::TabBarController() : tabBar_(std::make_shared<TabBar>()) {}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
  auto& tabs = viewControllers();
  return selected_ < tabs.size() ? tabs[selected_] : nullptr;
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers) {
  // Holds a strong reference so the appearance callbacks below cannot free the controller
  // mid-change.
  auto keep = weak_from_this().lock();
  const bool onScreen = appearanceState() != AppearanceState::Disappeared;
  auto old = selectedViewController();
  if (onScreen && old) old->beginAppearanceTransition(false, false);
  if (old && old->isViewLoaded()) old->view()->removeFromSuperview();
  // Iterates a copy because detaching removes entries from the child list being read.
  for (auto& child : std::vector(viewControllers())) detachChild(*child);
  for (auto& child : controllers) addChildViewController(child);
  // The selection always returns to the first tab. An empty list leaves nothing selected, because
  // selectedViewController then returns null.
  selected_ = 0;
  std::vector<std::shared_ptr<TabBarItem>> items;
  for (auto& child : viewControllers()) items.push_back(child->tabBarItem());
  tabBar_->setItems(std::move(items));
  tabBar_->setSelectedIndex(selected_);
  auto now = selectedViewController();
  // Both begins come before the view swap and both ends come after it, so each screen gets its
  // will call before its did call around the change.
  if (onScreen && now) now->beginAppearanceTransition(true, false);
  if (isViewLoaded()) showSelected();
  if (onScreen && old) old->endAppearanceTransition();
  if (onScreen && now) now->endAppearanceTransition();
}

void TabBarController::setSelectedIndex(std::size_t index) {
  if (index >= viewControllers().size() || index == selected_) return;
  auto keep = weak_from_this().lock();
  const bool onScreen = appearanceState() != AppearanceState::Disappeared;
  auto old = selectedViewController();
  auto now = viewControllers()[index];
  if (onScreen) {
    old->beginAppearanceTransition(false, false);
    now->beginAppearanceTransition(true, false);
  }
  if (old->isViewLoaded()) old->view()->removeFromSuperview();
  selected_ = index;
  tabBar_->setSelectedIndex(index);
  if (isViewLoaded()) showSelected();
  if (onScreen) {
    old->endAppearanceTransition();
    now->endAppearanceTransition();
  }
}

void TabBarController::loadView() {
  const graphics::Rect bounds = Screen::main().bounds();
  setView(std::make_shared<View>(bounds));
  tabBar_->setFrame({0, bounds.height() - TabBar::kHeight, bounds.width(), TabBar::kHeight});
  view()->addSubview(tabBar_);
  // The bar, which the controller owns, holds this action, so a weak capture keeps the action from
  // keeping the controller alive.
  std::weak_ptr<ViewController> weak = weak_from_this();
  tabBar_->setSelectAction([weak](std::size_t index) {
    if (auto self = std::dynamic_pointer_cast<TabBarController>(weak.lock())) self->setSelectedIndex(index);
  });
}

void TabBarController::containerDidLoad() { showSelected(); }

void TabBarController::showSelected() {
  auto screen = selectedViewController();
  if (!screen) return;
  std::shared_ptr<View> v = screen->view();
  v->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
  // Inserted under the bar so the bar stays on top. A view already in place is not inserted again.
  if (v->superview() != view().get()) view()->insertSubviewBelowSubview(v, tabBar_.get());
  updateBottomBar();
}

bool TabBarController::bottomBarHidden() const {
  auto stack = std::dynamic_pointer_cast<NavigationController>(selectedViewController());
  if (!stack) return false;
  auto& screens = stack->viewControllers();
  // Starts at 1, so the stack's root screen never hides the bar; any screen pushed above it that
  // asks for hiding does.
  for (std::size_t i = 1; i < screens.size(); ++i)
    if (screens[i]->hidesBottomBarWhenPushed()) return true;
  return false;
}

void TabBarController::updateBottomBar() {
  if (!isViewLoaded()) return;
  const bool hidden = bottomBarHidden();
  tabBar_->setHidden(hidden);
  auto screen = selectedViewController();
  if (!screen || !screen->isViewLoaded()) return;
  const graphics::Rect b = view()->bounds();
  // For example, a 667-point view with a 49-point bar gives the screen 618 points. With the bar
  // hidden the screen gets all 667.
  const double height = hidden ? b.height() : b.height() - tabBar_->frame().height();
  std::shared_ptr<View> v = screen->view();
  View::performWithoutAnimation([&] { v->setFrame({0, 0, b.width(), height}); });
}

std::vector<std::shared_ptr<ViewController>> TabBarController::appearanceChildren() const {
  if (auto screen = selectedViewController()) return {screen};
  return {};
}

}  // namespace ui
