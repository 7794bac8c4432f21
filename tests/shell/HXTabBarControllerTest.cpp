/*
 * Checks the three-tab shell built by the shared fixture: the navigation stack and root screen
 * behind each tab, the tab titles and pictures, translated titles, and the bar and title colours
 * as tabs are tapped. It also covers which refresh notification the selected tab posts and how the
 * advertisement link is pushed onto the first tab's stack. Each fixture test starts the shell as
 * the root in SetUp before its body runs, so the tab bar's buttons already exist when button()
 * indexes them.
 */
#include <gtest/gtest.h>

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/TabRoots.h"
#include "mine/MineViewController.h"
#include "news/NewsViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/LocalizedString.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarButton.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/Window.h"
#include "shell/AdHtml5ViewController.h"
#include "shell/HXNavigationController.h"
#include "shell/HXTabBarController.h"
#include "support/AppHarness.h"
#include "ShellFixture.h"
#include "tips/DisCloseViewController.h"
#include "widgets/ColorExtend.h"

namespace {

class TabShell : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    h.startRoot(shell);
  }

  // Indexes the tab bar's buttons with at(), so an index past the last button throws and fails the
  // test instead of reading out of range.
  const std::shared_ptr<ui::TabBarButton>& button(std::size_t index) { return shell->tabBar()->buttons().at(index); }

};

TEST_F(TabShell, ThreeStacksWithTheirRootsTitlesAndPictures) {
  struct Tab {
    const char* title;
    const char* image;
    const char* selected;
  };
  // Expected title and normal and selected image names for each tab, in tab order; entry i must
  // match both tab(i) and button(i).
  const Tab tabs[] = {{"报料", "tabbar_disclose_normal", "tabbar_disclose_sel"},
                      {"新闻", "tabbar_news_normal", "tabbar_news_sel"},
                      {"我的", "tabbar_my_normal", "tabbar_my_sel"}};
  ASSERT_EQ(shell->viewControllers().size(), 3u);
  EXPECT_EQ(shell->selectedIndex(), 0u);
  // The dynamic casts prove the type of each stack's top screen; a null result means the wrong
  // screen sits on that tab.
  EXPECT_TRUE(std::dynamic_pointer_cast<DisCloseViewController>(tab(0)->topViewController()));
  EXPECT_TRUE(std::dynamic_pointer_cast<NewsViewController>(tab(1)->topViewController()));
  EXPECT_TRUE(std::dynamic_pointer_cast<MineViewController>(tab(2)->topViewController()));
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(tab(i), nullptr);
    EXPECT_EQ(tab(i)->viewControllers().size(), 1u);
    // The item is read from the stack's root screen, not from the navigation controller, and its
    // title must also be the text of the matching bar button.
    auto item = tab(i)->viewControllers().front()->tabBarItem();
    EXPECT_EQ(item->title(), tabs[i].title);
    EXPECT_EQ(item->image().name(), tabs[i].image);
    EXPECT_EQ(item->selectedImage().name(), tabs[i].selected);
    EXPECT_EQ(button(i)->titleLabel()->text(), tabs[i].title);
  }
}

TEST(TabShellTitles, TakeTheTranslationWhenOneIsInstalled) {
  harness::AppHarness h;
  // The table is installed before the shell is built and cleared right after it starts, so the
  // titles are resolved at construction. The first title, which has no entry, shows that a missing
  // translation keeps the original text.
  ui::setLocalizedStrings({{"新闻", "News"}});
  auto shell = makeTabShell();
  h.startRoot(shell);
  ui::setLocalizedStrings({});
  EXPECT_EQ(shell->tabBar()->items().at(0)->title(), "报料");
  EXPECT_EQ(shell->tabBar()->items().at(1)->title(), "News");
}

TEST_F(TabShell, TitlesAreWhiteAndTheSelectedOneBlackOnTheBlueBarAsTheReaderSwitchesTabs) {
  EXPECT_EQ(shell->tabBar()->barTintColor(), getColor("34adff"));
  EXPECT_EQ(shell->tabBar()->tintColor(), graphics::Color::clear());
  // The order 0, 2, 1 jumps to a non-adjacent tab and back, so each pass checks that the previous
  // selection's black title has turned white again.
  for (std::size_t selected : {0u, 2u, 1u}) {
    SCOPED_TRACE(selected);
    ASSERT_TRUE(h.tap(button(selected)));
    EXPECT_EQ(shell->selectedIndex(), selected);
    // The selected tab's view must be attached directly under the shell's own view after each tap.
    EXPECT_EQ(shell->selectedViewController()->view()->superview(), shell->view().get());
    for (std::size_t i = 0; i < 3; ++i) {
      auto& title = *button(i)->titleLabel();
      EXPECT_EQ(title.font(), graphics::Font::systemFont(13)) << i;
      EXPECT_EQ(title.textColor(), i == selected ? graphics::Color::black() : graphics::Color::white()) << i;
    }
  }
  EXPECT_EQ(tab(0)->navigationBar()->barTintColor(), getColor("34adff"));
}

TEST_F(TabShell, RefreshPostsTheSelectedTabsNotification) {
  std::vector<std::string> posted;
  // The observer is only an owned token for the registrations; the int it holds is never read.
  auto observer = std::make_shared<int>();
  auto& center = foundation::NotificationCenter::defaultCenter();
  for (const char* name : {AppDelegate::kDiscloseRefreshNotification, AppDelegate::kNewsRefreshNotification,
                           AppDelegate::kFocusRefreshNotification})
    center.addObserver(observer, name, [&posted](const foundation::Notification& n) { posted.push_back(n.name); });
  // Each selection is followed by exactly one refreshView, so posted must hold one name per tab in
  // tab order; a wrong or extra name shows that the wrong tab's notification was posted.
  for (std::size_t i : {0u, 1u, 2u}) {
    shell->setSelectedIndex(i);
    app->refreshView();
  }
  EXPECT_EQ(posted, (std::vector<std::string>{"DISCLOSEREFRESHVIEWNOTIFICATION", "NEWSREFRESHVIEWNOTIFICATION",
                                              "FOCUSREFRESHVIEWNOTIFICATION"}));
}

TEST_F(TabShell, TheAdvertisementsLinkOpensInTheWebPageOnTheTipsStack) {
  const std::string link = reader.url("web/index.html");
  shell->setSelectedIndex(1);  // the tips tab opens it whichever tab shows

  auto& center = foundation::NotificationCenter::defaultCenter();
  center.post(DisCloseViewController::kPushAdNotification, 42);  // not a link: nothing
  EXPECT_EQ(tab(0)->viewControllers().size(), 1u);

  center.post(DisCloseViewController::kPushAdNotification, link);
  // The push happens only after advancing, not synchronously inside post, which is why the count
  // is checked after advance.
  h.advance(1);
  ASSERT_EQ(tab(0)->viewControllers().size(), 2u);
  auto page = std::dynamic_pointer_cast<AdHtml5ViewController>(tab(0)->topViewController());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->url(), link);
  EXPECT_TRUE(page->hidesBottomBarWhenPushed());
  // One screenshot is recorded for the one push onto the tips stack.
  EXPECT_EQ(tab(0)->screenShotsList.size(), 1u);
  // The second tab, though it is the selected one, keeps only its root.
  EXPECT_EQ(tab(1)->viewControllers().size(), 1u);
}

}  // namespace
