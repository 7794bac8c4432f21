#pragma once
#include <memory>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/ui/NavigationController.h"

namespace ui {
class GestureRecognizer;
class ImageView;
class PanGestureRecognizer;
class View;
}  // namespace ui

// The navigation stack of a tab, with the app's own swipe-back: the reader
// drags the top screen to the right and sees a picture of the screen below
// it grow and brighten; released far enough, the top screen slides out and
// is popped. Every push keeps a picture of the whole tab shell for that.
//
// The drag state is public because the detail screens run the same drag
// from pan handlers of their own and read and write it.
class HXNavigationController : public ui::NavigationController {
 public:
  // Further than this (points) and a released drag pops.
  static constexpr double kPopDistance = 50;
  static constexpr double kSlideDuration = 0.3;

  using ui::NavigationController::NavigationController;
  ~HXNavigationController() override;

  void viewDidLoad() override;
  void pushViewController(std::shared_ptr<ui::ViewController> controller, bool animated) override;
  std::shared_ptr<ui::ViewController> popViewControllerAnimated(bool animated) override;
  std::vector<std::shared_ptr<ui::ViewController>> popToRootViewControllerAnimated(bool animated) override;

  // A picture of the whole tab shell (bars included) at the screen's scale.
  graphics::Image capture();
  // Places the drag at x (clamped to the screen's width): moves this view,
  // grows the picture below and lightens its mask.
  void moveViewWithX(float x);
  void paningGestureReceive(ui::GestureRecognizer& sender);
  // Puts a fresh swipe-back recognizer on this view in place of the one
  // there, so one drag never pops more than one screen.
  void addGes();
  // What every drag of the screen does first: the picture of the screen
  // below shows under this view, below its black mask, both made on first
  // use.
  void showDragBackground();
  // Where a released drag of dx points goes: beyond kPopDistance the screen
  // slides out and is popped without a second animation, unless the top
  // screen is a SwipeBackGuard that keeps it; else it springs back and the
  // picture is hidden. isMoving stays set until either ends.
  void finishDrag(double dx);

  bool canDragBack = false;
  bool isMoving = false;
  // Set and read only by the detail screens' own pan handlers.
  bool touchFirst = false;
  std::shared_ptr<ui::ViewController> rightViewController;
  std::shared_ptr<ui::View> backgroundView;
  // Entry k is the picture of the screen that was on top before the
  // (k+1)-th push; the last one shows the screen under the top one.
  std::vector<graphics::Image> screenShotsList;
  std::shared_ptr<ui::ImageView> lastScreenShotView;
  std::shared_ptr<ui::View> blackMask;
  std::shared_ptr<ui::PanGestureRecognizer> recognizer;
  // In window coordinates.
  graphics::Point startTouch;

 private:
  // Lets go of the pictures of screens no longer under another: one per
  // screen under the top one.
  void keepShotsOfTheStack();
  void beginDrag(graphics::Point location);
  void endDrag(double dx);
  bool topMayPop();
  // Whether the drag under way began here; a drag refused at its start
  // (stack too short, or the last slide still running) is followed no
  // further.
  bool followingDrag_ = false;
};
