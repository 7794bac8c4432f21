/*
 * Checks the platform ActionSheet shown in a plain full-window view. A Presses delegate records
 * each (tag, index) the sheet reports. show() builds, tags and shows a sheet but hands back only a
 * weak pointer, so the tests can see that the sheet is released once it goes. Index order puts the
 * destructive title first, the other titles next and cancel last.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "support/AppHarness.h"

namespace {

// The delegate gets the sheet as void*, cast back to read the tag it was given.
struct Presses : ui::ActionSheetDelegate {
  std::vector<std::pair<int, int>> seen;  // (the sheet's tag, index)
  void actionSheet(void* sheet, int index) override {
    seen.emplace_back(static_cast<ui::ActionSheet*>(sheet)->tag(), index);
  }
};

class ActionSheetTest : public ::testing::Test {
 protected:
  harness::AppHarness h;
  std::shared_ptr<ui::View> screen = std::make_shared<ui::View>(h.window()->bounds());
  std::shared_ptr<Presses> presses = std::make_shared<Presses>();

  ActionSheetTest() { h.window()->addSubview(screen); }

  // Returns a weak pointer, so later expired() checks show whether anything still holds the sheet
  // after it leaves.
  std::weak_ptr<ui::ActionSheet> show(int tag, std::optional<std::string> destructive,
                                      std::vector<std::string> others, std::optional<std::string> cancel) {
    auto sheet = std::make_shared<ui::ActionSheet>(presses, std::move(cancel), std::move(destructive),
                                                   std::move(others));
    sheet->setTag(tag);
    sheet->showInView(screen);
    return sheet;
  }
};

TEST_F(ActionSheetTest, EachButtonReportsItsIndexInOrderAndTheSheetGoes) {
  struct Case {
    std::optional<std::string> destructive;
    std::vector<std::string> others;
    std::optional<std::string> cancel;
    std::string pressed;
    int index;
  };
  // With a destructive title it is 0, "拍照" is 1 and cancel is 2. Without one, the other titles
  // start at 0.
  const Case cases[] = {
      {"从相册选择", {"拍照"}, "取消", "从相册选择", 0},
      {"从相册选择", {"拍照"}, "取消", "拍照", 1},
      {"从相册选择", {"拍照"}, "取消", "取消", 2},
      {std::nullopt, {"一", "二"}, "取消", "二", 1},
      {std::nullopt, {"一"}, std::nullopt, "一", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pressed);
    // Cleared per case so each case expects exactly one report.
    presses->seen.clear();
    auto sheet = show(1110, c.destructive, c.others, c.cancel);
    h.advance(0.3);
    ASSERT_EQ(sheet.lock()->buttonTitleAtIndex(c.index), c.pressed);
    ASSERT_TRUE(h.tapText(c.pressed));
    EXPECT_EQ(presses->seen, (std::vector<std::pair<int, int>>{{1110, c.index}}));
    h.advance(0.3);
    EXPECT_TRUE(screen->subviews().empty());
    EXPECT_TRUE(sheet.expired());
  }
}

TEST_F(ActionSheetTest, DestructiveInRedOnTopCancelApartAtTheBottomAfterSlidingUp) {
  auto weak = show(0, "从相册选择", {"拍照"}, "取消");
  auto sheet = weak.lock();
  EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
  EXPECT_EQ(sheet->cancelButtonIndex(), 2);
  EXPECT_TRUE(h.findText("从相册选择"));
  const auto& buttons = sheet->buttonViews();
  ASSERT_EQ(buttons.size(), 3u);
  // It starts below the bottom edge and slides up.
  const auto slide = buttons[0]->superview()->superview()->layer().animationForKey("position");
  ASSERT_TRUE(slide);
  EXPECT_GT(std::get<graphics::Point>(*slide->fromValue).y, std::get<graphics::Point>(*slide->toValue).y);
  h.advance(0.3);

  std::vector<graphics::Rect> onScreen;
  for (const auto& b : buttons) onScreen.push_back(b->convertRectToView(b->bounds(), nullptr));
  EXPECT_LT(onScreen[0].maxY(), onScreen[1].y());
  // A gap of more than 4 points sets cancel apart from the buttons above it.
  EXPECT_LT(onScreen[1].maxY() + 4, onScreen[2].y());  // cancel set apart
  EXPECT_LE(onScreen[2].maxY(), 667);
  EXPECT_GT(onScreen[2].maxY(), 667 - 20);
  EXPECT_EQ(buttons[0]->currentTitleColor(), (graphics::Color{1, 0.231, 0.188, 1}));
  EXPECT_NE(buttons[1]->currentTitleColor(), buttons[0]->currentTitleColor());
  EXPECT_EQ(sheet->frame(), screen->bounds());
  // A second press while it slides away reports nothing more.
  ASSERT_TRUE(h.tap(buttons[1]));
  // The press after the sheet starts leaving is not asserted; only that it adds no report.
  h.tap(buttons[2]);
  EXPECT_EQ(presses->seen, (std::vector<std::pair<int, int>>{{0, 1}}));
  // The test's own strong reference is dropped first so expiry shows the sheet itself was
  // released.
  sheet.reset();
  h.advance(0.3);
  EXPECT_TRUE(weak.expired());
}
}  // namespace
