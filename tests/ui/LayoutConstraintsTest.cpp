#include <gtest/gtest.h>

#include <memory>

#include "UiFixture.h"
#include "platform/graphics/Color.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LayoutConstraints.h"
#include "platform/ui/ScrollView.h"

using graphics::Rect;
using graphics::Size;

namespace {

// A scroll view on the window holding a title, a picture and a text block
// stacked 10 points apart, the text's bottom tied to the content.
class LayoutConstraintsTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    scroll = std::make_shared<ui::ScrollView>(Rect(0, 0, 320, 480));
    window->addSubview(scroll);
    scroll->addSubview(title);
    scroll->addSubview(picture);
    scroll->addSubview(text);
    constraints = ui::LayoutConstraints::install(*scroll);
    constraints->make(title).topToContainer(10).left(10).width(300).height(40);
    constraints->make(picture).topToBottomOf(title, 10).left(10).width(300).heightToFit(50);
    constraints->make(text).topToBottomOf(picture, 10).left(20).width(280).height(100).bottomToContent(15);
  }

  // What a reader's next frame shows.
  void pass() { ui::Application::shared().layoutIfNeeded(); }

  std::shared_ptr<ui::ScrollView> scroll;
  std::shared_ptr<ui::View> title = std::make_shared<ui::View>();
  std::shared_ptr<ui::ImageView> picture = std::make_shared<ui::ImageView>();
  std::shared_ptr<ui::View> text = std::make_shared<ui::View>();
  std::shared_ptr<ui::LayoutConstraints> constraints;
};

TEST_F(LayoutConstraintsTest, StacksWithGapsAndTiesTheContentHeight) {
  pass();
  EXPECT_EQ(title->frame(), Rect(10, 10, 300, 40));
  EXPECT_EQ(picture->frame(), Rect(10, 60, 300, 50));  // no picture yet: the fallback
  EXPECT_EQ(text->frame(), Rect(20, 120, 280, 100));
  EXPECT_EQ(scroll->contentSize().height, 235);
}

TEST_F(LayoutConstraintsTest, AnArrivingPictureGrowsItsViewAndMovesEverythingBelow) {
  pass();
  picture->setImage(graphics::Image::filled(graphics::Color(), Size{150, 100}));
  constraints->setNeedsSolve();
  pass();
  EXPECT_EQ(picture->frame(), Rect(10, 60, 300, 200));  // the picture's shape at the width
  EXPECT_EQ(text->frame().y(), 270);
  EXPECT_EQ(scroll->contentSize().height, 385);
  EXPECT_EQ(title->frame(), Rect(10, 10, 300, 40));
}

TEST_F(LayoutConstraintsTest, AChangedHeightIsSolvedInTheNextPassOnItsOwn) {
  pass();
  constraints->make(title).height(90);
  EXPECT_TRUE(scroll->needsLayout());
  pass();
  EXPECT_EQ(picture->frame().y(), 110);
  EXPECT_EQ(text->frame().y(), 170);
  EXPECT_EQ(scroll->contentSize().height, 285);
}

TEST_F(LayoutConstraintsTest, ARemovedViewLeavesTheStackAndComesBackWhenAdded) {
  pass();
  picture->removeFromSuperview();
  pass();
  EXPECT_EQ(text->frame().y(), 60);  // under the title, with its own gap
  EXPECT_EQ(scroll->contentSize().height, 175);

  scroll->addSubview(picture);
  pass();
  EXPECT_EQ(text->frame().y(), 120);

  text->removeFromSuperview();  // the tied view gone: the content ends where it hung
  pass();
  EXPECT_EQ(scroll->contentSize().height, 125);
}

TEST_F(LayoutConstraintsTest, AViewGoneForGoodKeepsTheStackWhole) {
  pass();
  picture->removeFromSuperview();
  picture.reset();
  pass();
  EXPECT_EQ(text->frame().y(), 60);
  // A new view may take the freed address; it starts with no constraints.
  auto other = std::make_shared<ui::View>(Rect(1, 2, 3, 4));
  scroll->addSubview(other);
  pass();
  EXPECT_EQ(other->frame(), Rect(1, 2, 3, 4));
}

TEST_F(LayoutConstraintsTest, ConstraintsOutsideTheContainerOrInACycleAreRefused) {
  auto outsider = std::make_shared<ui::View>(Rect(0, 300, 50, 50));
  window->addSubview(outsider);
  constraints->make(text).topToBottomOf(outsider, 5);  // not in the container
  constraints->make(title).topToBottomOf(text, 5);     // would make a cycle
  constraints->make(picture).topToBottomOf(picture, 5);
  constraints->make(outsider).left(100).width(10).height(10);
  pass();
  EXPECT_EQ(title->frame(), Rect(10, 10, 300, 40));
  EXPECT_EQ(picture->frame().y(), 60);
  EXPECT_EQ(text->frame().y(), 120);
  EXPECT_EQ(outsider->frame(), Rect(0, 300, 50, 50));
}

TEST_F(LayoutConstraintsTest, ABuilderOutlivingItsContainerDoesNothing) {
  pass();
  scroll->removeFromSuperview();
  scroll.reset();  // the view tree goes; the builder's pointer stays harmless
  constraints->make(title).height(10);
  constraints->solve();
  EXPECT_EQ(title->frame(), Rect(10, 10, 300, 40));
}

}  // namespace
