/*
 * Checks the action sheet widget end to end through the app harness. A fixture shows a sheet in a
 * screen view that fills the window, waits for its slide to finish, and then finds its buttons by
 * tag on the sliding panel. The tests cover how the buttons stack and are styled for each
 * combination of texts, and the slide animation. They also check that taps on the dimmed area are
 * ignored, and that each press reports to a recording delegate before the sheet slides away and is
 * freed.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"
#include "widgets/ColorExtend.h"
#include "widgets/MyActionSheetView.h"

namespace {

class RecordingSheetDelegate : public ui::ActionSheetDelegate {
 public:
  // The sheet reports itself as a null pointer, so only the index is kept.
  void actionSheet(void* sheet, int index) override {
    EXPECT_EQ(sheet, nullptr);
    indices.push_back(index);
  }
  std::vector<int> indices;
};

class MyActionSheetViewTest : public ::testing::Test {
 protected:
  harness::AppHarness h;
  std::shared_ptr<ui::View> screen = std::make_shared<ui::View>(h.window()->bounds());
  std::shared_ptr<RecordingSheetDelegate> delegate = std::make_shared<RecordingSheetDelegate>();

  MyActionSheetViewTest() { h.window()->addSubview(screen); }

  std::shared_ptr<MyActionSheetView> show(std::optional<std::string> destructive, std::optional<std::string> other,
                                          std::optional<std::string> cancel) {
    // initWithTitle takes the cancel text before the destructive and other texts, which is not the
    // order this helper takes them in.
    auto sheet =
        MyActionSheetView::initWithTitle("选择", delegate, std::move(cancel), std::move(destructive), std::move(other));
    sheet->showInView(screen);
    // Advancing 0.3 seconds outlasts the 0.25-second slide, so frames are read at rest.
    h.advance(0.3);
    return sheet;
  }

  // Every view has tag 0 at first, so the panel's own buttons are searched.
  std::shared_ptr<ui::Button> button(const MyActionSheetView& sheet, int tag) {
    for (auto& view : sheet.showView()->subviews())
      if (view->tag() == tag) return std::dynamic_pointer_cast<ui::Button>(view);
    return nullptr;
  }
};

TEST_F(MyActionSheetViewTest, ButtonsStackFromTheTopByWhichTextsAreGiven) {
  struct Case {
    std::optional<std::string> destructive, other, cancel;
    // The tags here are 0 for the destructive text, 1 for the other text and 5 for cancel. Each
    // button is 45 high. The first two sit 54 apart, leaving a 9-point gap, and cancel sits 67
    // below the button above it. With only the other text, cancel therefore lands at 22 + 67 = 89.
    std::vector<std::pair<int, double>> tagAndY;
  };
  const Case cases[] = {
      {"删除", "保存", "取消", {{0, 22}, {1, 76}, {5, 143}}},
      {std::nullopt, "保存", "取消", {{1, 22}, {5, 89}}},
      {"删除", std::nullopt, "取消", {{0, 22}, {5, 76}}},
  };
  for (const Case& c : cases) {
    auto sheet = show(c.destructive, c.other, c.cancel);
    // The panel holds nothing but the buttons.
    EXPECT_EQ(sheet->showView()->subviews().size(), c.tagAndY.size());
    for (auto [tag, y] : c.tagAndY) {
      SCOPED_TRACE(tag);
      auto b = button(*sheet, tag);
      ASSERT_TRUE(b);
      EXPECT_EQ(b->frame(), (graphics::Rect{21, y, 375 - 42, 45}));
      EXPECT_EQ(b->layer().borderColor(), getColor("cdcdcd"));
      EXPECT_EQ(b->layer().cornerRadius(), 5);
      EXPECT_EQ(b->backgroundColor(), getColor(tag == 5 ? "6c6f74" : "ffffff"));
      EXPECT_EQ(b->currentTitleColor(), getColor(tag == 5 ? "ffffff" : "434343"));
    }
    // Slid up to rest on the bottom edge, over a dimmed screen.
    EXPECT_EQ(sheet->showView()->frame(), (graphics::Rect{0, 667 - 210, 375, 210}));
    EXPECT_DOUBLE_EQ(sheet->showView()->alpha(), 0.9);
    // The sheet's first subview is the dimming layer over the screen.
    EXPECT_EQ(sheet->subviews()[0]->backgroundColor(), getColor("555555", 0.625));
    // Removing each sheet leaves the screen empty for the next case.
    sheet->removeFromSuperview();
  }
}

TEST_F(MyActionSheetViewTest, SlidesUpFromBelowTheBottomEdge) {
  auto sheet = MyActionSheetView::initWithTitle("选择", delegate, "取消", std::nullopt, std::nullopt);
  sheet->showInView(screen);
  auto slide = sheet->showView()->layer().animationForKey("position");
  ASSERT_TRUE(slide);
  EXPECT_DOUBLE_EQ(slide->duration, 0.25);
  // The animated position is the panel's centre, which is half of its 210 height from each edge.
  // It starts 105 below the 667 bottom edge and ends 105 above it.
  EXPECT_DOUBLE_EQ(std::get<graphics::Point>(*slide->fromValue).y, 667 + 105);
  EXPECT_DOUBLE_EQ(std::get<graphics::Point>(*slide->toValue).y, 667 - 105);
  h.advance(0.3);
}

TEST_F(MyActionSheetViewTest, ATapOnTheDimmedAreaDoesNothing) {
  auto sheet = show("删除", "保存", "取消");
  // The point (100, 100) lies well above the panel's top, at 667 − 210 = 457.
  h.tapAt({100, 100});
  h.advance(1);
  EXPECT_EQ(sheet->superview(), screen.get());
  EXPECT_TRUE(delegate->indices.empty());
}

TEST_F(MyActionSheetViewTest, PressesSlideTheSheetAwayAndReportAllButCancel) {
  struct Case {
    const char* text;
    std::vector<int> reported;
  };
  for (const Case& c : {Case{"删除", {0}}, Case{"保存", {1}}, Case{"取消", {}}}) {
    SCOPED_TRACE(c.text);
    delegate->indices.clear();
    // Once the returned pointer is dropped, only the screen's subview list keeps the sheet alive.
    // Expiry therefore shows that the sheet was removed and released.
    std::weak_ptr<MyActionSheetView> weak = show("删除", "保存", "取消");
    ASSERT_TRUE(h.tapText(c.text));
    EXPECT_EQ(delegate->indices, c.reported);
    ASSERT_FALSE(weak.expired());
    // At the moment of the press the frame already holds its off-screen end value, while the slide
    // is still running.
    EXPECT_EQ(weak.lock()->showView()->frame().minY(), 667);
    h.advance(0.3);
    // After the slide ends the sheet no longer exists.
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(screen->subviews().empty());
  }
}

}  // namespace
