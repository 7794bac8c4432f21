#include "shell/HXNavigationController.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "platform/foundation/Log.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeptScrollPixels.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextAttributes.h"
#include "platform/ui/View.h"
#include "shell/AppShared.h"
#include "shell/HXTabBarController.h"
#include "shell/SwipeBackGuard.h"
#include "widgets/ColorExtend.h"
#include "widgets/ScreenSize.h"

namespace {

// The picture under the drag starts this much smaller than the screen and
// this dark, and reaches full size and brightness at x = 320.
constexpr double kShotScaleAtRest = 0.95;
constexpr double kShotScaleDivisor = 6400;
constexpr double kMaskAlphaAtRest = 0.4;
constexpr double kMaskAlphaDivisor = -800;

std::string classNameOf(const ui::NavigationController& controller) {
  const char* mangled = typeid(controller).name();
  int status = 0;
  char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && plain ? plain : mangled;
  std::free(plain);
  return name;
}

}  // namespace

HXNavigationController::~HXNavigationController() {
  screenShotsList.clear();
  if (backgroundView) backgroundView->removeFromSuperview();
  backgroundView.reset();
}

void HXNavigationController::viewDidLoad() {
  ui::NavigationController::viewDidLoad();
  screenShotsList.clear();
  screenShotsList.reserve(2);
  canDragBack = true;
  // The bar's colour: the blue every bar of the app wears under its white
  // titles. The platform has no interactive pop gesture of its own to
  // switch off.
  navigationBar()->setBarTintColor(getColor("34adff"));
  ui::NavigationBar::appearance().titleTextAttributes =
      ui::TextAttributes{graphics::Font::boldSystemFont(21), graphics::Color::white()};
  addGes();
}

void HXNavigationController::addGes() {
  if (recognizer) view()->removeGestureRecognizer(recognizer);
  recognizer = std::make_shared<ui::PanGestureRecognizer>();
  recognizer->addTarget(std::static_pointer_cast<HXNavigationController>(shared_from_this()),
                        &HXNavigationController::paningGestureReceive);
  view()->addGestureRecognizer(recognizer);
}

void HXNavigationController::pushViewController(std::shared_ptr<ui::ViewController> controller, bool animated) {
  screenShotsList.push_back(capture());
  foundation::log(classNameOf(*this) + ":push viewController");
  ui::NavigationController::pushViewController(std::move(controller), animated);
}

std::shared_ptr<ui::ViewController> HXNavigationController::popViewControllerAnimated(bool animated) {
  auto popped = ui::NavigationController::popViewControllerAnimated(animated);
  keepShotsOfTheStack();
  return popped;
}

std::vector<std::shared_ptr<ui::ViewController>> HXNavigationController::popToRootViewControllerAnimated(
    bool animated) {
  auto popped = ui::NavigationController::popToRootViewControllerAnimated(animated);
  keepShotsOfTheStack();
  return popped;
}

void HXNavigationController::keepShotsOfTheStack() {
  const std::size_t under = viewControllers().empty() ? 0 : viewControllers().size() - 1;
  if (screenShotsList.size() > under) screenShotsList.resize(under);
}

graphics::Image HXNavigationController::capture() {
  // The app's shell; a stack outside it (a test's own window) pictures the
  // shell it is in, or itself.
  auto app = AppShared::shared();
  std::shared_ptr<ui::ViewController> shell = app ? app->tabBarController() : nullptr;
  if (!shell) shell = tabBarController();
  ui::View& shown = shell ? *shell->view() : *view();
  // One push after another pictures the same shell, its lists mostly as
  // they were: they are drawn from their pixels of the last picture. Those
  // come from the app's kept mappings, where a list drawn anew each time
  // (as a group, where it is see-through) took new memory of the heap
  // whenever other work had used what it freed.
  static auto* kept = new ui::KeptScrollPixels;  // never destroyed: shots may be taken at exit
  return ui::capture(shown, 0, kept);
}

void HXNavigationController::moveViewWithX(float x) {
  const double placed = std::max(std::min(double(x), screenWidth()), 0.0);
  graphics::Rect frame = view()->frame();
  frame.origin.x = placed;
  view()->setFrame(frame);
  const double scale = placed / kShotScaleDivisor + kShotScaleAtRest;
  if (lastScreenShotView) lastScreenShotView->setTransform(graphics::AffineTransform::makeScale(scale, scale));
  if (blackMask) blackMask->setAlpha(placed / kMaskAlphaDivisor + kMaskAlphaAtRest);
}

void HXNavigationController::paningGestureReceive(ui::GestureRecognizer& sender) {
  if (viewControllers().size() < 2 || !canDragBack) return;
  const graphics::Point location = sender.locationInView(nullptr);
  switch (sender.state()) {
    case ui::GestureState::Began:
      // A drag that starts while the last one is still sliding would pop a
      // second screen under it.
      if (isMoving) return;
      beginDrag(location);
      break;
    case ui::GestureState::Ended:
      if (followingDrag_) endDrag(location.x - startTouch.x);
      break;
    case ui::GestureState::Cancelled:
      if (followingDrag_) endDrag(0);
      break;
    default:
      if (followingDrag_ && isMoving) moveViewWithX(float(location.x - startTouch.x));
      break;
  }
}

void HXNavigationController::beginDrag(graphics::Point location) {
  followingDrag_ = true;
  isMoving = true;
  startTouch = location;
  showDragBackground();
  moveViewWithX(float(location.x - startTouch.x));
}

void HXNavigationController::showDragBackground() {
  const std::shared_ptr<ui::View>& navigationView = view();
  if (!backgroundView) {
    const graphics::Rect frame = navigationView->frame();
    const graphics::Rect area{0, 0, frame.width(), frame.height()};
    backgroundView = std::make_shared<ui::View>(area);
    if (ui::View* parent = navigationView->superview())
      parent->insertSubviewBelowSubview(backgroundView, navigationView.get());
    blackMask = std::make_shared<ui::View>(area);
    blackMask->setBackgroundColor(graphics::Color::black());
    backgroundView->addSubview(blackMask);
  }
  backgroundView->setHidden(false);
  if (lastScreenShotView) lastScreenShotView->removeFromSuperview();
  lastScreenShotView =
      std::make_shared<ui::ImageView>(screenShotsList.empty() ? graphics::Image() : screenShotsList.back());
  backgroundView->insertSubviewBelowSubview(lastScreenShotView, blackMask.get());
}

void HXNavigationController::endDrag(double dx) {
  followingDrag_ = false;
  finishDrag(dx);
}

bool HXNavigationController::topMayPop() {
  auto guard = std::dynamic_pointer_cast<SwipeBackGuard>(topViewController());
  return !guard || guard->swipeBackMayPop();
}

void HXNavigationController::finishDrag(double dx) {
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  auto self = [weak] { return std::static_pointer_cast<HXNavigationController>(weak.lock()); };
  if (dx > kPopDistance && topMayPop()) {
    ui::View::animate(
        kSlideDuration, [this] { moveViewWithX(float(screenWidth())); },
        [self](bool) {
          auto me = self();
          if (!me) return;
          graphics::Rect frame = me->view()->frame();
          frame.origin.x = 0;
          me->view()->setFrame(frame);
          me->isMoving = false;
          if (me->backgroundView) me->backgroundView->removeFromSuperview();
          me->backgroundView.reset();
          me->popViewControllerAnimated(false);
        });
    return;
  }
  ui::View::animate(
      kSlideDuration, [this] { moveViewWithX(0); },
      [self](bool) {
        auto me = self();
        if (!me) return;
        me->isMoving = false;
        if (me->backgroundView) me->backgroundView->setHidden(true);
      });
}
