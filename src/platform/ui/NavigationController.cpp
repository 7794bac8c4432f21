/*
 * Manages a stack of child screens under a navigation bar. pushViewController and popTo first
 * change the child list and refresh the bar's items through stackChanged. If the container's view
 * is loaded, they install the incoming view and slide the views with transition_. The slide's
 * completion removes the outgoing view and ends the appearance callbacks. Each push or pop first
 * finishes any running transition, so only one runs at a time. contentFrame is the area below the
 * status bar and the bar, or the whole view while the bar is hidden.
 */
#include "platform/ui/NavigationController.h"

#include "platform/foundation/Log.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/View.h"

namespace ui {

namespace {

constexpr double kBarHideDuration = 0.2;
// How far the screen underneath moves while the top one slides.
constexpr double kParallax = 0.3;

}  // namespace

// The bar exists before the view loads, so the stack's items can be set on it at any time.
NavigationController::NavigationController() : bar_(std::make_shared<NavigationBar>()) {}

NavigationController::NavigationController(std::shared_ptr<ViewController> root) : NavigationController() {
  if (root) addChildViewController(std::move(root));
  stackChanged();
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
  auto& stack = viewControllers();
  return stack.empty() ? nullptr : stack.back();
}

graphics::Rect NavigationController::contentFrame() {
  const graphics::Rect b = view()->bounds();
  const double top = barHidden_ ? 0 : Screen::kStatusBarHeight + NavigationBar::kHeight;
  // The height is clamped at zero when the view is shorter than the top inset.
  return {0, top, b.width(), std::max(b.height() - top, 0.0)};
}

void NavigationController::loadView() {
  setView(std::make_shared<View>(Screen::main().bounds()));
  bar_->setFrame({0, Screen::kStatusBarHeight, Screen::main().bounds().width(), NavigationBar::kHeight});
  bar_->setHidden(barHidden_);
  view()->addSubview(bar_);
  std::weak_ptr<ViewController> weak = weak_from_this();
  // The action captures the controller weakly; a tap pops the top screen with animation.
  bar_->setBackAction([weak] {
    if (auto self = std::dynamic_pointer_cast<NavigationController>(weak.lock())) self->popViewControllerAnimated(true);
  });
}

void NavigationController::containerDidLoad() {
  // Only the top screen's view is installed when the view loads.
  if (auto top = topViewController()) install(*top, contentFrame(), 0, bar_.get());
}

std::shared_ptr<View> NavigationController::install(ViewController& screen, const graphics::Rect& frame, double dx,
                                                    const View* below) {
  std::shared_ptr<View> v = screen.view();
  // The start frame is set without animation, so the view does not animate in from an earlier
  // frame. dx offsets it sideways for the slide.
  View::performWithoutAnimation([&] { v->setFrame(frame.offsetBy(dx, 0)); });
  v->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
  // The view goes under `below`, which keeps the bar, or the leaving view, on top.
  view()->insertSubviewBelowSubview(v, below);
  return v;
}

std::shared_ptr<TabBarItem> NavigationController::tabBarItem() {
  // Without its own tab bar item, the controller shows the root screen's item.
  if (!hasOwnTabBarItem() && !viewControllers().empty()) return viewControllers().front()->tabBarItem();
  return ViewController::tabBarItem();
}

std::vector<std::shared_ptr<ViewController>> NavigationController::appearanceChildren() const {
  // Only the top screen has appearance callbacks forwarded to it.
  if (auto top = topViewController()) return {top};
  return {};
}

void NavigationController::stackChanged() {
  std::vector<std::shared_ptr<NavigationItem>> items;
  for (auto& screen : viewControllers()) items.push_back(screen->navigationItem());
  bar_->setItems(std::move(items));
  if (auto tabs = tabBarController()) tabs->updateBottomBar();
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller, bool animated) {
  // A screen that already has a parent or is being presented is refused.
  if (!controller || controller->parentViewController() || controller->presentingViewController()) {
    foundation::log("push: the screen is already shown");
    return;
  }
  // This holds the controller alive until the method returns.
  auto keep = weak_from_this().lock();
  transition_.finishNow();
  auto from = topViewController();
  addChildViewController(controller);
  stackChanged();
  // With no view loaded, only the stack changes; containerDidLoad installs the top screen later.
  if (!isViewLoaded()) return;

  // Appearance callbacks are sent only while the container is not in the disappeared state.
  const bool onScreen = appearanceState() != AppearanceState::Disappeared;
  if (onScreen) {
    if (from) from->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);
  }
  std::shared_ptr<View> fromView = from ? from->view() : nullptr;
  // With no view below to slide from, the push does not animate.
  animated = animated && fromView;
  const graphics::Rect frame = contentFrame();
  std::shared_ptr<View> toView = install(*controller, frame, animated ? frame.width() : 0, bar_.get());

  std::weak_ptr<ViewController> weakSelf = weak_from_this(), weakFrom = from, weakTo = controller;
  transition_.start(
      animated, kTransitionDuration,
      [toView, fromView, frame] {
        toView->setFrame(frame);
        // The outgoing view shifts left by kParallax of the width: at width 375 it ends at x
        // −112.5.
        if (fromView) fromView->setFrame(frame.offsetBy(-frame.width() * kParallax, 0));
      },
      [weakSelf, weakFrom, weakTo, fromView, frame, onScreen] {
        auto self = std::dynamic_pointer_cast<NavigationController>(weakSelf.lock());
        auto top = self ? self->topViewController() : nullptr;
        // The old view is removed unless the stack's top shows it again. Its frame is reset so
        // that a later install starts from the content frame.
        if (fromView && (!top || top->view() != fromView)) {
          fromView->removeFromSuperview();
          View::performWithoutAnimation([&] { fromView->setFrame(frame); });
        }
        if (!onScreen) return;
        if (auto from = weakFrom.lock()) from->endAppearanceTransition();
        if (auto to = weakTo.lock()) to->endAppearanceTransition();
      });
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated) {
  // This asks popTo to keep all but the last screen. A stack of one is refused. On an empty stack
  // the count wraps to the largest size_t, which popTo also refuses, so null is returned.
  auto popped = popTo(viewControllers().size() - 1, animated);
  return popped.empty() ? nullptr : popped.back();
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewControllerAnimated(bool animated) {
  return popTo(1, animated);
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popTo(std::size_t keepCount, bool animated) {
  auto keep = weak_from_this().lock();
  transition_.finishNow();
  const auto& stack = viewControllers();
  // Nothing is popped when keepCount is zero or not below the stack size, so the root always
  // stays.
  if (keepCount == 0 || stack.size() <= keepCount) return {};
  auto from = stack.back();
  auto to = stack[keepCount - 1];
  const bool onScreen = isViewLoaded() && appearanceState() != AppearanceState::Disappeared;
  // The leaving screen still has its navigation controller while it hears
  // that it will disappear.
  if (onScreen) {
    from->beginAppearanceTransition(false, animated);
    to->beginAppearanceTransition(true, animated);
  }
  // The popped screens are copied out before they are detached from the stack that `stack` refers
  // to.
  std::vector<std::shared_ptr<ViewController>> popped(stack.begin() + static_cast<std::ptrdiff_t>(keepCount),
                                                      stack.end());
  for (auto& screen : popped) detachChild(*screen);
  stackChanged();
  if (!isViewLoaded()) return popped;

  std::shared_ptr<View> fromView = from->isViewLoaded() ? from->view() : nullptr;
  const graphics::Rect frame = contentFrame();
  // The revealed view goes under the leaving view so that the leaving one slides over it. If the
  // leaving view is not in this view, it goes under the bar.
  const View* below = fromView && fromView->superview() == view().get() ? fromView.get() : bar_.get();
  // When animated, the revealed view starts kParallax of the width to the left, the reverse of the
  // push.
  std::shared_ptr<View> toView = install(*to, frame, animated ? -frame.width() * kParallax : 0, below);

  // The popped screen lives until it has heard that it disappeared.
  std::weak_ptr<ViewController> weakTo = to;
  transition_.start(
      animated, kTransitionDuration,
      [toView, fromView, frame] {
        toView->setFrame(frame);
        // The leaving view slides fully off to the right.
        if (fromView) fromView->setFrame(frame.offsetBy(frame.width(), 0));
      },
      [from, weakTo, fromView, onScreen] {
        if (fromView) fromView->removeFromSuperview();
        if (!onScreen) return;
        from->endAppearanceTransition();
        if (auto t = weakTo.lock()) t->endAppearanceTransition();
      });
  return popped;
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
  // The flag is kept even before the view loads, and loadView applies it to the bar.
  barHidden_ = hidden;
  bar_->setHidden(hidden);
  if (!isViewLoaded()) return;
  auto top = topViewController();
  // The top screen's view is resized only while it is installed in this view.
  if (!top || !top->isViewLoaded() || top->view()->superview() != view().get()) return;
  std::shared_ptr<View> v = top->view();
  const graphics::Rect frame = contentFrame();
  // An animated change takes kBarHideDuration, 0.2 seconds.
  if (animated) View::animate(kBarHideDuration, [v, frame] { v->setFrame(frame); });
  else View::performWithoutAnimation([&] { v->setFrame(frame); });
}

}  // namespace ui
