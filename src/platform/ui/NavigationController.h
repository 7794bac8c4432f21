#pragma once
#include <memory>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/ui/Transition.h"
#include "platform/ui/ViewController.h"

namespace ui {

class NavigationBar;

// A stack of screens under a navigation bar. The top screen's view fills
// the area below the bar (all of the view while the bar is hidden). Push
// and the pops are virtual so a subclass can add to them; the back button
// pops through them too. Appearance calls go to the screens that come and go
// while the stack itself is on screen.
class NavigationController : public ViewController {
 public:
  static constexpr double kTransitionDuration = 0.35;

  NavigationController();
  explicit NavigationController(std::shared_ptr<ViewController> root);

  virtual void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
  // The popped screen, or null when only the root is left.
  virtual std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
  // The popped screens, bottom first.
  virtual std::vector<std::shared_ptr<ViewController>> popToRootViewControllerAnimated(bool animated);
  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return childViewControllers(); }
  std::shared_ptr<ViewController> topViewController() const;

  const std::shared_ptr<NavigationBar>& navigationBar() const { return bar_; }
  bool isNavigationBarHidden() const { return barHidden_; }
  void setNavigationBarHidden(bool hidden, bool animated);
  // Where the top screen's view goes, in this controller's view.
  graphics::Rect contentFrame();

  void loadView() override;
  // The root screen's item, unless this controller was given its own.
  std::shared_ptr<TabBarItem> tabBarItem() override;

 protected:
  std::vector<std::shared_ptr<ViewController>> appearanceChildren() const override;
  void containerDidLoad() override;

 private:
  std::vector<std::shared_ptr<ViewController>> popTo(std::size_t keep, bool animated);
  void stackChanged();
  // Puts the screen's view in at `frame` (offset by dx to slide in from).
  std::shared_ptr<View> install(ViewController& screen, const graphics::Rect& frame, double dx, const View* below);

  std::shared_ptr<NavigationBar> bar_;
  Transition transition_;
  bool barHidden_ = false;
};

}  // namespace ui
