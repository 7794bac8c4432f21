/*
 * Checks the tips tab's two entries to other screens: typing a keyword into the list's search bar
 * pushes the search results for it, with the bottom bar hidden, and the phone entry of the menu
 * presents the phone tip screen. The tab class itself serves as the test fixture.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/NavigationController.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "tips/DiscloseByPhoneViewController.h"
#include "tips/SearchResultViewController.h"
#include "tips/TipsTab.h"

namespace {

using TipSearchEntry = tipstab::TipsTab;

// The tab's search key opens the hits of what was typed; its phone entry
// presents the tip lines.
TEST_F(TipSearchEntry, TheTabOpensSearchAndTheTipLines) {
  open();
  settle();
  h.advance(1);
  table().setContentOffset({0, 0});  // the search bar in sight
  h.advance(0);
  ASSERT_TRUE(h.tap(list().searchBar()));
  ASSERT_TRUE(h.type("小区\n"));
  h.advance(ui::NavigationController::kTransitionDuration);
  auto search = std::dynamic_pointer_cast<SearchResultViewController>(stack->topViewController());
  ASSERT_TRUE(search);
  EXPECT_EQ(search->keyWord(), "小区");
  EXPECT_TRUE(search->hidesBottomBarWhenPushed());
  // A full first page of 20 hits comes from the simulator's sample tips for this keyword.
  ASSERT_TRUE(h.runUntil([&] { return search->data().size() == 20; }));
  // Popped without animation so the menu can be tapped at once.
  stack->popViewControllerAnimated(false);
  h.advance(1);

  ASSERT_TRUE(h.tap(menuImage("disclose")));
  h.advance(0.5);
  ASSERT_TRUE(h.tap(menuImage("phone_disclose")));
  h.advance(1);
  EXPECT_TRUE(std::dynamic_pointer_cast<DiscloseByPhoneViewController>(stack->presentedViewController()));
  EXPECT_TRUE(h.findText("电话报料"));
}

}  // namespace
