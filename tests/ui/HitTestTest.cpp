#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/View.h"

using graphics::AffineTransform;
using graphics::Point;
using graphics::Rect;
using ui::View;

namespace {

// Records the touches it is given.
class TouchLog : public View {
 public:
  using View::View;
  void touchesBegan(const ui::TouchSet& t, const ui::Event&) override { log.push_back("began"), at = t[0]->locationInView(this); }
  void touchesMoved(const ui::TouchSet&, const ui::Event&) override { log.push_back("moved"); }
  void touchesEnded(const ui::TouchSet&, const ui::Event&) override { log.push_back("ended"); }
  void touchesCancelled(const ui::TouchSet&, const ui::Event&) override { log.push_back("cancelled"); }
  std::vector<std::string> log;
  Point at;
};

}  // namespace

TEST_F(UiFixture, HitTestingSkipsWhatCannotBeTouchedAndFollowsTransforms) {
  auto base = std::make_shared<View>(Rect{0, 0, 375, 667});
  auto card = std::make_shared<View>(Rect{100, 100, 100, 100});
  auto child = std::make_shared<View>(Rect{0, 0, 50, 50});
  window->addSubview(base);
  base->addSubview(card);
  card->addSubview(child);

  struct Case {
    const char* what;
    std::function<void()> change;
    Point at;
    View* expected;
  };
  const std::vector<Case> cases = {
      {"child's corner", [] {}, {110, 110}, child.get()},
      {"card beside the child", [] {}, {180, 180}, card.get()},
      {"outside the card", [] {}, {250, 250}, base.get()},
      {"hidden child", [&] { child->setHidden(true); }, {110, 110}, card.get()},
      {"nearly transparent card", [&] { card->setAlpha(0.009); }, {110, 110}, base.get()},
      {"faint but touchable card", [&] { card->setAlpha(0.01); }, {110, 110}, child.get()},
      {"card without touches", [&] { card->setUserInteractionEnabled(false); }, {110, 110}, base.get()},
      // A child sticking out of its superview cannot be touched out there.
      {"child beyond the card", [&] { child->setFrame({80, 80, 50, 50}); }, {205, 205}, base.get()},
      // Scaled twice about its centre the card spans 50…250: its child's
      // top left corner lands at 50…150.
      {"scaled card", [&] { card->setTransform(AffineTransform::makeScale(2, 2)); }, {60, 60}, child.get()},
      {"scaled card's far edge", [&] { card->setTransform(AffineTransform::makeScale(2, 2)); }, {240, 240}, card.get()},
      // A quarter turn takes the child's corner (top left) to the top right.
      {"turned card", [&] { card->setTransform(AffineTransform::makeRotation(M_PI / 2)); }, {190, 110}, child.get()},
      {"turned card, old corner", [&] { card->setTransform(AffineTransform::makeRotation(M_PI / 2)); }, {110, 110}, card.get()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    child->setHidden(false);
    child->setFrame({0, 0, 50, 50});
    card->setAlpha(1);
    card->setUserInteractionEnabled(true);
    card->setTransform({});
    c.change();
    EXPECT_EQ(window->hitTest(c.at).get(), c.expected);
  }
}

TEST_F(UiFixture, TouchesGoToTheTopmostWindowThatTakesThem) {
  auto below = std::make_shared<TouchLog>(Rect{0, 0, 375, 667});
  window->addSubview(below);

  // An alert-level window without touches of its own lets them through.
  auto overlay = std::make_shared<ui::Window>();
  overlay->setWindowLevel(ui::Window::kLevelAlert + 2);
  overlay->setUserInteractionEnabled(false);
  auto toast = std::make_shared<TouchLog>(Rect{100, 100, 150, 70});
  overlay->addSubview(toast);
  overlay->makeKeyAndVisible();
  tap({120, 120});
  EXPECT_TRUE(toast->log.empty());
  EXPECT_EQ(below->log, (std::vector<std::string>{"began", "ended"}));

  // A touchable one above takes them, in its own coordinates.
  auto alert = std::make_shared<ui::Window>(Rect{0, 100, 375, 400});
  alert->setWindowLevel(ui::Window::kLevelAlert + 1);
  auto panel = std::make_shared<TouchLog>(Rect{0, 0, 375, 400});
  alert->addSubview(panel);
  alert->makeKeyAndVisible();
  below->log.clear();
  touch(ui::TouchPhase::Began, {120, 120});
  // A touch stays with its window and view even when it leaves them.
  touch(ui::TouchPhase::Moved, {120, 600});
  touch(ui::TouchPhase::Ended, {120, 600});
  EXPECT_TRUE(below->log.empty());
  EXPECT_EQ(panel->log, (std::vector<std::string>{"began", "moved", "ended"}));
  EXPECT_EQ(panel->at, (Point{120, 20}));

  auto order = ui::Application::shared().windows();
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0], window);
  EXPECT_EQ(order[2], overlay);
}
