#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Responder.h"
#include "platform/ui/Transition.h"

namespace ui {

class View;
class Window;
class NavigationItem;
class TabBarItem;
class NavigationController;
class TabBarController;

// Where a controller's view stands towards the screen.
enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };

// The owner of one screen's view and its life cycle. Containers (navigation,
// tab bar, modal presentation, a window's root) call the appearance hooks;
// a child embedded with addChildViewController gets none. The view is
// loaded on first use. Controllers live in shared_ptr (make_shared) on the
// main thread; a parent owns its children and its presented controller,
// which know it only weakly.
class ViewController : public Responder, public std::enable_shared_from_this<ViewController> {
 public:
  static constexpr double kPresentationDuration = 0.4;

  ViewController();
  ~ViewController() override;
  ViewController(const ViewController&) = delete;
  ViewController& operator=(const ViewController&) = delete;

  // The view, made by loadView and then viewDidLoad on first use.
  const std::shared_ptr<View>& view();
  bool isViewLoaded() const { return view_ != nullptr; }
  void setView(std::shared_ptr<View> view);

  // Life cycle hooks; the defaults do nothing (loadView makes a plain view
  // with the main screen's bounds).
  virtual void loadView();
  virtual void viewDidLoad() {}
  virtual void viewWillAppear(bool /*animated*/) {}
  virtual void viewDidAppear(bool /*animated*/) {}
  virtual void viewWillDisappear(bool /*animated*/) {}
  virtual void viewDidDisappear(bool /*animated*/) {}
  virtual void didReceiveMemoryWarning() {}

  // Calls didReceiveMemoryWarning here, then in every child and in the
  // presented controller.
  void sendMemoryWarning();

  // Appearance as containers drive it: the will-hook now, the did-hook at
  // the end; both pass on to the children the container shows. A call that
  // would not change the state is ignored, so no hook runs twice.
  void beginAppearanceTransition(bool appearing, bool animated);
  void endAppearanceTransition();
  AppearanceState appearanceState() const { return appearance_; }

  // Also the navigation item's title. Only the part of a title that could ever show is kept (see
  // graphics::shapeablePart): a screen may take its title from the portal.
  const std::string& title() const { return title_; }
  void setTitle(std::string_view title);
  const std::shared_ptr<NavigationItem>& navigationItem();
  // Made on first use.
  virtual std::shared_ptr<TabBarItem> tabBarItem();
  void setTabBarItem(std::shared_ptr<TabBarItem> item);
  bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
  void setHidesBottomBarWhenPushed(bool hides) { hidesBottomBarWhenPushed_ = hides; }

  // Containment.
  std::shared_ptr<ViewController> parentViewController() const;
  const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
  void addChildViewController(std::shared_ptr<ViewController> child);
  void removeFromParentViewController();
  // The nearest container of that kind above this controller (itself excluded).
  std::shared_ptr<NavigationController> navigationController() const;
  std::shared_ptr<TabBarController> tabBarController() const;

  // Modal presentation over the whole window. The presentation is made by
  // the outermost container, on top of whatever it already presents; the
  // completion runs when the transition is over. Dismissing a controller
  // that presents nothing dismisses the presentation it belongs to.
  void presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                             std::function<void()> completion = {});
  void dismissViewController(bool animated, std::function<void()> completion = {});
  std::shared_ptr<ViewController> presentedViewController() const { return presented_; }
  std::shared_ptr<ViewController> presentingViewController() const;

  // After the view: its superview (the window for a root).
  Responder* nextResponder() const override;

 protected:
  // The children a container shows, which take part in its appearance.
  virtual std::vector<std::shared_ptr<ViewController>> appearanceChildren() const { return {}; }
  // Right after viewDidLoad: a container puts its children's views in.
  virtual void containerDidLoad() {}
  // The outermost controller above this one (itself when it has no parent).
  std::shared_ptr<ViewController> rootAncestor();
  bool hasOwnTabBarItem() const { return tabBarItem_ != nullptr; }
  // Takes the child off without appearance calls.
  void detachChild(const ViewController& child);

 private:
  void dismissPresented(bool animated, std::function<void()> completion);

  std::shared_ptr<View> view_;
  std::string title_;
  std::shared_ptr<NavigationItem> navigationItem_;
  std::shared_ptr<TabBarItem> tabBarItem_;
  bool hidesBottomBarWhenPushed_ = false;
  AppearanceState appearance_ = AppearanceState::Disappeared;
  bool animatedTransition_ = false;
  // Set while the parent owns this controller; the parent clears it.
  ViewController* parent_ = nullptr;
  std::vector<std::shared_ptr<ViewController>> children_;
  std::shared_ptr<ViewController> presented_;
  std::weak_ptr<ViewController> presenting_;
  Transition presentation_;
};

// Makes the controller's view the window's root and the controller its
// owner, with appearance calls for the old and the new root.
void setRootViewController(Window& window, std::shared_ptr<ViewController> controller);
std::shared_ptr<ViewController> rootViewController(const Window& window);

}  // namespace ui
