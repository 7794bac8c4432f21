/*
 * Implements the view controller life cycle: lazy view loading, the appearance state machine that
 * containers drive, parent and child containment, and modal presentation. A parent holds its
 * children and its presented controller by shared_ptr, and they point back through a raw parent_
 * or a weak presenting_. The upward lookups walk those back links. Presentation is made from the
 * outermost ancestor, stacked on the topmost presented controller, and runs through the
 * presenter's Transition, whose end block calls the did-hooks. An endAppearanceTransition without
 * a matching begin returns without calling any hook.
 */
#include "platform/ui/ViewController.h"

#include <algorithm>

#include "platform/foundation/FreedMemory.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/Text.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

// Walks up parentViewController one step at a time and returns the first ancestor whose dynamic
// type is T. This controller itself is never tested, so a NavigationController asking for its
// navigationController gets an enclosing one or null.
template <class T>
std::shared_ptr<T> nearestAncestor(const ViewController& from) {
  for (auto p = from.parentViewController(); p; p = p->parentViewController())
    if (auto found = std::dynamic_pointer_cast<T>(p)) return found;
  return nullptr;
}

}  // namespace

ViewController::ViewController() = default;

ViewController::~ViewController() {
  // Children may outlive this controller through other references. Clearing their raw parent_
  // keeps the upward walks from reaching a destroyed object.
  for (auto& child : children_) child->parent_ = nullptr;
  // The view may also outlive the controller, so its back link is cleared with an empty weak
  // pointer.
  if (view_) view_->setViewController({});
  // Its views go first; then what they and the screen's work on other
  // threads freed goes back to the system.
  view_.reset();
  foundation::giveBackFreedMemory();
}

// Loading runs once: on later calls view_ is already set and the hooks are skipped. If an
// overriding loadView sets no view, the base loadView supplies the plain one, so viewDidLoad and
// containerDidLoad run with a view in place.
const std::shared_ptr<View>& ViewController::view() {
  if (!view_) {
    loadView();
    if (!view_) ViewController::loadView();
    viewDidLoad();
    containerDidLoad();
  }
  return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
  // The old view loses its back link before the new one gets it, so only the current view names
  // this controller.
  if (view_) view_->setViewController({});
  view_ = std::move(view);
  if (view_) view_->setViewController(weak_from_this());
}

void ViewController::loadView() { setView(std::make_shared<View>(Screen::main().bounds())); }

void ViewController::sendMemoryWarning() {
  // keep holds this controller alive while the hooks run, in case one of them drops the last
  // outside reference.
  auto keep = weak_from_this().lock();
  didReceiveMemoryWarning();
  // Iterates over a copy, since a child's hook may add or remove children.
  for (auto& child : std::vector(children_)) child->sendMemoryWarning();
  if (auto presented = presented_) presented->sendMemoryWarning();
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
  auto keep = weak_from_this().lock();
  if (appearing) {
    // A repeated begin in the same direction returns before anything changes. A begin in the other
    // direction switches directly; for example, Appearing followed by begin(false) gives
    // Disappearing and calls viewWillDisappear.
    if (appearance_ == AppearanceState::Appearing || appearance_ == AppearanceState::Appeared) return;
    // Loaded first: what viewDidLoad sets up is not on the screen yet.
    view();
    appearance_ = AppearanceState::Appearing;
    viewWillAppear(animated);
  } else {
    if (appearance_ == AppearanceState::Disappearing || appearance_ == AppearanceState::Disappeared) return;
    appearance_ = AppearanceState::Disappearing;
    viewWillDisappear(animated);
  }
  // Remembered so that the did-hook in endAppearanceTransition gets the same flag as the
  // will-hook.
  animatedTransition_ = animated;
  // Only children a container reports through appearanceChildren follow; plain embedded children
  // get no calls.
  for (auto& child : appearanceChildren()) child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
  auto keep = weak_from_this().lock();
  // Moves Appearing to Appeared, or Disappearing to Disappeared. In a settled state nothing
  // happens and no child is visited.
  if (appearance_ == AppearanceState::Appearing) {
    appearance_ = AppearanceState::Appeared;
    viewDidAppear(animatedTransition_);
  } else if (appearance_ == AppearanceState::Disappearing) {
    appearance_ = AppearanceState::Disappeared;
    viewDidDisappear(animatedTransition_);
  } else {
    return;
  }
  for (auto& child : appearanceChildren()) child->endAppearanceTransition();
}

void ViewController::setTitle(std::string_view title) {
  // Only the shapeable part is stored, and that same stored string goes to the navigation item,
  // which is created if needed.
  title_ = graphics::shapeablePart(title);
  navigationItem()->setTitle(title_);
}

const std::shared_ptr<NavigationItem>& ViewController::navigationItem() {
  if (!navigationItem_) navigationItem_ = std::make_shared<NavigationItem>();
  return navigationItem_;
}

std::shared_ptr<TabBarItem> ViewController::tabBarItem() {
  if (!tabBarItem_) tabBarItem_ = std::make_shared<TabBarItem>();
  return tabBarItem_;
}

void ViewController::setTabBarItem(std::shared_ptr<TabBarItem> item) { tabBarItem_ = std::move(item); }

std::shared_ptr<ViewController> ViewController::parentViewController() const {
  // parent_ is raw. Locking the parent's weak self gives null while the parent is being destroyed
  // or when no shared_ptr owns it.
  return parent_ ? parent_->weak_from_this().lock() : nullptr;
}

void ViewController::addChildViewController(std::shared_ptr<ViewController> child) {
  // Adding null, itself, or a child already here is ignored. A child under another parent is taken
  // from it first, so a controller never has two parents. No appearance calls are made.
  if (!child || child.get() == this || child->parent_ == this) return;
  child->removeFromParentViewController();
  child->parent_ = this;
  children_.push_back(std::move(child));
}

void ViewController::removeFromParentViewController() {
  if (parent_) parent_->detachChild(*this);
}

void ViewController::detachChild(const ViewController& child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == &child; });
  if (it == children_.end()) return;
  // keep holds the child past the erase, which may drop its last reference, so that parent_ can
  // still be cleared.
  auto keep = *it;
  children_.erase(it);
  keep->parent_ = nullptr;
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
  return nearestAncestor<NavigationController>(*this);
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const {
  return nearestAncestor<TabBarController>(*this);
}

std::shared_ptr<ViewController> ViewController::rootAncestor() {
  // Starts with this controller, so a controller without a parent is its own root.
  auto top = weak_from_this().lock();
  for (auto p = parentViewController(); p; p = p->parentViewController()) top = p;
  return top;
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const {
  // A child inside a presented controller finds the presentation through its ancestors: the first
  // presenting_ still alive on the way up is the answer.
  for (const ViewController* c = this; c; c = c->parent_)
    if (auto presenting = c->presenting_.lock()) return presenting;
  return nullptr;
}

void ViewController::presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                                           std::function<void()> completion) {
  // Presenting from a child of a container presents over the whole container.
  auto presenter = rootAncestor();
  if (!controller || !presenter || controller->parent_ || controller->presenting_.lock() ||
      controller == presenter) {
    foundation::log("present: the controller is already shown");
    return;
  }
  while (presenter->presented_) presenter = presenter->presented_;
  std::shared_ptr<View> fromView = presenter->view_;
  Window* window = fromView ? fromView->window() : nullptr;
  // The presenter's view must already be in a window. An unloaded or off-screen view logs a
  // message and leaves everything unchanged, and the completion is not called.
  if (!window) {
    foundation::log("present: the presenting view is not in a window");
    return;
  }
  presenter->presentation_.finishNow();
  window->endEditing(true);
  // The strong link runs from presenter to presented; the back link is weak.
  presenter->presented_ = controller;
  controller->presenting_ = presenter;

  // Both will-hooks run before the view goes into the window. The presented controller's begin
  // loads its view through view().
  presenter->beginAppearanceTransition(false, animated);
  controller->beginAppearanceTransition(true, animated);
  std::shared_ptr<View> toView = controller->view();
  const graphics::Rect bounds = window->bounds();
  // Animated, the view starts one window height lower: bounds 0,0,320,480 give a start frame at y
  // 480, and the animation block moves it to the bounds. Without animation it starts in place.
  // Setting the start frame without animation keeps that move from being animated itself.
  View::performWithoutAnimation([&] { toView->setFrame(animated ? bounds.offsetBy(0, bounds.height()) : bounds); });
  toView->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
  window->addSubview(toView);

  // The end block holds both controllers weakly, so a pending transition does not keep them alive.
  // It holds fromView strongly so the view can still be hidden.
  std::weak_ptr<ViewController> weakFrom = presenter, weakTo = controller;
  presenter->presentation_.start(
      animated, kPresentationDuration, [toView, bounds] { toView->setFrame(bounds); },
      [weakFrom, weakTo, fromView, completion = std::move(completion)] {
        auto from = weakFrom.lock();
        auto to = weakTo.lock();
        // What covers the whole window hides what it covers, as the phone
        // takes the presenter's view off the screen.
        if (from && to && from->presented_ == to) fromView->setHidden(true);
        // The did-hooks run after the hide, presenter first, then the presented controller, then
        // the caller's completion.
        if (from) from->endAppearanceTransition();
        if (to) to->endAppearanceTransition();
        if (completion) completion();
      });
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
  // A presenter dismisses what it presents. Otherwise the search walks up through the parents to
  // the presenting controller. With neither, nothing happens and the completion is never called.
  if (presented_) {
    dismissPresented(animated, std::move(completion));
    return;
  }
  for (const ViewController* c = this; c; c = c->parent_) {
    if (auto presenting = c->presenting_.lock()) {
      presenting->dismissPresented(animated, std::move(completion));
      return;
    }
  }
}

void ViewController::dismissPresented(bool animated, std::function<void()> completion) {
  auto keep = weak_from_this().lock();
  auto controller = presented_;
  if (!controller) return;
  // Any presentation transition still running here is finished before the state below changes. A
  // deeper presentation is dismissed without animation or completion.
  presentation_.finishNow();
  // Everything presented above goes with it.
  if (controller->presented_) controller->dismissPresented(false, {});
  std::shared_ptr<View> fromView = controller->view_;
  if (fromView) fromView->endEditing(true);
  // Only the strong link is cleared here. The controller stays alive through the end block's
  // capture until the transition ends.
  presented_ = nullptr;

  controller->beginAppearanceTransition(false, animated);
  // The presenter's view, hidden when the presentation ended, shows again before its will-appear
  // hook runs.
  if (view_) view_->setHidden(false);
  beginAppearanceTransition(true, animated);

  std::weak_ptr<ViewController> weakSelf = weak_from_this();
  presentation_.start(
      animated, kPresentationDuration,
      [fromView] {
        // Slides the view down by its own height.
        if (fromView) fromView->setFrame(fromView->frame().offsetBy(0, fromView->frame().height()));
      },
      [weakSelf, controller, fromView, completion = std::move(completion)] {
        if (fromView) fromView->removeFromSuperview();
        // presenting_ is cleared only at the end, so until then presentingViewController still
        // reports this presenter.
        controller->presenting_.reset();
        controller->endAppearanceTransition();
        // The presented controller ends before the presenter, the reverse of presentation.
        if (auto self = weakSelf.lock()) self->endAppearanceTransition();
        if (completion) completion();
      });
}

// Null before the view loads or while it has no superview.
Responder* ViewController::nextResponder() const { return view_ ? view_->superview() : nullptr; }

void setRootViewController(Window& window, std::shared_ptr<ViewController> controller) {
  auto old = rootViewController(window);
  // Setting the same controller again does nothing. Both sides get unanimated begin calls before
  // the swap and end calls after it, so the new root's view is loaded by its begin before it goes
  // into the window.
  if (old == controller) return;
  if (old) old->beginAppearanceTransition(false, false);
  if (controller) controller->beginAppearanceTransition(true, false);
  std::shared_ptr<View> view = controller ? controller->view() : nullptr;
  // The window keeps the controller as its root owner, and that reference is what holds it.
  window.setRootView(view, controller);
  if (old) old->endAppearanceTransition();
  if (controller) controller->endAppearanceTransition();
}

std::shared_ptr<ViewController> rootViewController(const Window& window) {
  // Null when there is no root owner or it is not a ViewController.
  return std::dynamic_pointer_cast<ViewController>(window.rootOwner());
}

}  // namespace ui
