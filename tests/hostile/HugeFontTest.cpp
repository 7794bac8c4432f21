#include <gtest/gtest.h>

#include <string>

#include "drive/DriveAppFixture.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "portal-sim/SimControl.h"
#include "shell/HXTabBarController.h"

namespace {

class HugeFont : public drivetest::DriveAppFixture {};

// An article whose style asks for a font of 100,000 pixels shows, and every
// screen opened after it still draws its text: no page can leave the
// process's fonts failing.
TEST_F(HugeFont, AnArticleInAHugeFontLeavesEveryScreenDrawing) {
  reader.loggedIn();
  sim.script("/api/news/Getnews", *portalsim::failureAnswer({.kind = "hugefont"}));
  ASSERT_EQ(run("open article 610101"), "");
  auto shell = AppDelegate::shareInstanceTabBarController();
  auto stack = std::dynamic_pointer_cast<ui::NavigationController>(shell->selectedViewController());
  ASSERT_TRUE(h.runUntilDoneOrIdle([&] { return drivetest::pageShown(stack->topViewController()); }));
  EXPECT_GT(drivetest::inkPixels(), 200u);
  sim.clearScripts();
  stack->popToRootViewControllerAnimated(false);
  for (const auto& screen : {std::pair{"open news", "岚州发布今年首个高温预警 最高气温将达37℃"},
                             std::pair{"open mine", "我的报料"}}) {
    SCOPED_TRACE(screen.first);
    ASSERT_EQ(run(screen.first), "");
    ASSERT_TRUE(h.runUntil([&] { return h.findText(screen.second) != nullptr; }, 30));
    EXPECT_GT(drivetest::inkPixels(), 200u);
  }
}

}  // namespace
