/*
 * Tests for the view tree: subview order and moves between superviews, ownership and parent links,
 * point and rect conversion under bounds and transforms, autoresizing, layout passes, and
 * first-responder resignation. The helpers build tagged views and read a superview's children back
 * as tags in subviews() order. CountingView and RelayoutOnceView count their layoutSubviews calls,
 * so a test can tell how many passes ran. The UiFixture tests drive layout through the fixture's
 * window and turn().
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

using graphics::AffineTransform;
using graphics::Point;
using graphics::Rect;
using ui::View;

namespace {

std::vector<int> tags(const View& v) {
  std::vector<int> out;
  for (auto& s : v.subviews()) out.push_back(s->tag());
  return out;
}

std::shared_ptr<View> tagged(int tag, Rect frame = {}) {
  auto v = std::make_shared<View>(frame);
  v->setTag(tag);
  return v;
}

void expectNear(Point a, Point b) {
  EXPECT_NEAR(a.x, b.x, 1e-9);
  EXPECT_NEAR(a.y, b.y, 1e-9);
}

// Counts layout passes.
class CountingView : public View {
 public:
  using View::View;
  void layoutSubviews() override { ++passes; }
  int passes = 0;
};

}  // namespace

TEST(ViewTree, InsertMoveAndRemoveKeepOrderAndOwnership) {
  auto root = std::make_shared<View>();
  auto a = tagged(1), b = tagged(2), c = tagged(3), d = tagged(4);
  root->addSubview(a);
  root->addSubview(b);
  root->insertSubviewAtIndex(c, 0);
  EXPECT_EQ(tags(*root), (std::vector{3, 1, 2}));
  root->insertSubviewAboveSubview(d, a.get());
  EXPECT_EQ(tags(*root), (std::vector{3, 1, 4, 2}));
  // b is taken out of {3,1,4,2} and placed before c at index 0, giving {2,3,1,4} rather than a
  // duplicate entry.
  root->insertSubviewBelowSubview(b, c.get());  // a move within the same superview
  EXPECT_EQ(tags(*root), (std::vector{2, 3, 1, 4}));
  root->bringSubviewToFront(b.get());
  root->sendSubviewToBack(d.get());
  // Bringing b to the front gives {3,1,4,2}, then sending d to the back gives {4,3,1,2}.
  EXPECT_EQ(tags(*root), (std::vector{4, 3, 1, 2}));
  EXPECT_EQ(root->viewWithTag(1), a);
  EXPECT_EQ(root->viewWithTag(9), nullptr);

  // Adding to another superview moves the view; an ancestor cannot become a child.
  auto other = std::make_shared<View>();
  other->addSubview(a);
  EXPECT_EQ(a->superview(), other.get());
  EXPECT_EQ(tags(*root), (std::vector{4, 3, 2}));
  // other is now a's ancestor, so this add is refused and other keeps no superview.
  a->addSubview(other);
  EXPECT_EQ(other->superview(), nullptr);

  // After c.reset() the tree holds the only strong reference, so removing the view from root must
  // expire the weak pointer.
  std::weak_ptr<View> gone = c;
  c.reset();
  root->viewWithTag(3)->removeFromSuperview();
  EXPECT_TRUE(gone.expired());

  // A superview that goes leaves its subviews without a dangling parent.
  root.reset();
  EXPECT_EQ(b->superview(), nullptr);
}

TEST(ViewTree, FrameCentreAndConversionsFollowTransformsAndBounds) {
  auto root = std::make_shared<View>(Rect{0, 0, 320, 480});
  auto box = std::make_shared<View>(Rect{100, 100, 100, 50});
  auto inner = std::make_shared<View>(Rect{10, 10, 20, 20});
  root->addSubview(box);
  box->addSubview(inner);

  // With a null target the point lands in root's space here: 100+10 on each axis.
  expectNear(inner->convertPointToView({0, 0}, nullptr), {110, 110});
  box->setBounds({0, 5, 100, 50});  // scrolled by 5
  // A bounds origin of y=5 shifts box's children up by 5, so 110 becomes 105.
  expectNear(inner->convertPointToView({0, 0}, root.get()), {110, 105});
  box->setBounds({0, 0, 100, 50});

  box->setTransform(AffineTransform::makeScale(2, 2));
  // A scale of 2 about the centre (150,125) doubles 100x50 to 200x100, so the origin becomes
  // 150-100=50 and 125-50=75.
  EXPECT_EQ(box->frame(), (Rect{50, 75, 200, 100}));
  EXPECT_EQ(box->center(), (Point{150, 125}));
  // inner's origin (10,10) sits (-40,-15) from box's bounds centre (50,25); scaled that is
  // (-80,-30), and adding (150,125) gives (70,95).
  expectNear(inner->convertPointToView({0, 0}, root.get()), {70, 95});
  expectNear(root->convertPointToView({70, 95}, inner.get()), {0, 0});

  box->setTransform(AffineTransform::makeRotation(M_PI / 2));  // a quarter turn about the centre
  // (0,0) sits (-50,-25) from the bounds centre; a quarter turn maps (x,y) to (-y,x), giving
  // (25,-50), and adding the centre (150,125) gives (175,75).
  expectNear(box->convertPointToView({0, 0}, root.get()), {175, 75});
  const Rect r = inner->convertRectToView(inner->bounds(), root.get());
  EXPECT_NEAR(r.width(), 20, 1e-9);
  // inner spans offsets -40..-20 by -15..5; rotated, x runs -5..15, so the width stays 20 and x =
  // 150-5 = 145.
  EXPECT_NEAR(r.x(), 145, 1e-9);
}

TEST(ViewTree, AutoresizingSharesTheChangeAmongFlexibleParts) {
  auto root = std::make_shared<View>(Rect{0, 0, 300, 200});
  auto stretch = std::make_shared<View>(Rect{10, 10, 280, 20});
  stretch->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
  auto pinned = std::make_shared<View>(Rect{10, 150, 50, 40});
  pinned->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
  auto fixed = std::make_shared<View>(Rect{5, 5, 5, 5});
  root->addSubview(stretch);
  root->addSubview(pinned);
  root->addSubview(fixed);
  // The root grows by 100 in each direction: stretch's width takes all 100 (280 to 380), pinned's
  // top margin takes all 100 (150 to 250), and fixed has no mask, so it stays put.
  root->setFrame({0, 0, 400, 300});
  EXPECT_EQ(stretch->frame(), (Rect{10, 10, 380, 20}));
  EXPECT_EQ(pinned->frame(), (Rect{10, 250, 50, 40}));
  EXPECT_EQ(fixed->frame(), (Rect{5, 5, 5, 5}));
}

TEST_F(UiFixture, LayoutRunsOncePerPassAfterChanges) {
  auto view = std::make_shared<CountingView>(Rect{0, 0, 100, 100});
  window->addSubview(view);
  window->layoutIfNeeded();
  EXPECT_EQ(view->passes, 1);
  // Nothing changed since the last pass, so no second pass runs.
  window->layoutIfNeeded();
  EXPECT_EQ(view->passes, 1);
  view->setFrame({0, 0, 120, 100});  // a size change asks for layout
  view->setNeedsLayout();
  turn();  // the run loop's pass
  EXPECT_EQ(view->passes, 2);
  view->setCenter({80, 80});  // a move does not
  turn();
  EXPECT_EQ(view->passes, 2);
}

// Asks for one more pass from inside its own layout, as a table that
// reloads while it lays out does.
class RelayoutOnceView : public CountingView {
 public:
  using CountingView::CountingView;
  void layoutSubviews() override {
    CountingView::layoutSubviews();
    // Asking only when passes is 1 limits this to one extra pass, which the test expects on the
    // next layoutIfNeeded, not within the current one.
    if (passes == 1) setNeedsLayout();
  }
};

TEST_F(UiFixture, ALayoutRequestMadeDuringLayoutRunsInTheNextPass) {
  auto outer = std::make_shared<View>(Rect{0, 0, 200, 200});
  auto view = std::make_shared<RelayoutOnceView>(Rect{0, 0, 100, 100});
  outer->addSubview(view);
  window->addSubview(outer);
  window->layoutIfNeeded();
  EXPECT_EQ(view->passes, 1);
  window->layoutIfNeeded();
  EXPECT_EQ(view->passes, 2);
  window->layoutIfNeeded();
  EXPECT_EQ(view->passes, 2);
}

TEST_F(UiFixture, FirstResponderResignsWhenItsViewLeavesTheWindow) {
  class Field : public View {
   public:
    bool canBecomeFirstResponder() const override { return true; }
  };
  auto field = std::make_shared<Field>();
  auto plain = std::make_shared<View>();
  window->addSubview(field);
  window->addSubview(plain);
  // A plain View refuses; only Field overrides canBecomeFirstResponder to accept.
  EXPECT_FALSE(plain->becomeFirstResponder());
  EXPECT_TRUE(field->becomeFirstResponder());
  EXPECT_EQ(window->firstResponder(), field.get());
  EXPECT_TRUE(window->endEditing(true));
  EXPECT_FALSE(field->isFirstResponder());
  field->becomeFirstResponder();
  // Leaving the window must clear the window's firstResponder without an explicit resign.
  field->removeFromSuperview();
  EXPECT_EQ(window->firstResponder(), nullptr);
}
