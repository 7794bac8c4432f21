/*
 * Checks a tab bar controller built like the app's shell, where each root screen is wrapped in its
 * own navigation controller once the controller's view loads. Shell wires two recording screens to
 * one shared log and gives their tab items a gray normal picture and a black selected one. The
 * tests read the log through drain. They check the order of appearance calls when switching tabs,
 * and that reselecting a tab or asking for an index past the end logs nothing. They also check the
 * buttons' look and that the bar hides under a screen pushed with hidesBottomBarWhenPushed.
 */
#include <gtest/gtest.h>

#include "ViewControllerRecorder.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarButton.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/View.h"
#include "support/AppHarness.h"

using Calls = std::vector<std::string>;
using graphics::Color;
using graphics::Rect;

namespace {

// Builds its tabs when its view loads, as the app's shell does.
class ShellTabs : public ui::TabBarController {
 public:
  explicit ShellTabs(std::vector<std::shared_ptr<ui::ViewController>> roots) : roots_(std::move(roots)) {}
  // The stacks are made here, so setViewControllers runs only once the controller's view loads
  // when the app starts.
  void viewDidLoad() override {
    std::vector<std::shared_ptr<ui::ViewController>> stacks;
    for (auto& root : roots_) stacks.push_back(std::make_shared<ui::NavigationController>(root));
    setViewControllers(stacks);
  }

 private:
  std::vector<std::shared_ptr<ui::ViewController>> roots_;
};

struct Shell {
  // Both recorders write to this one log, so calls from the two screens are ordered in a single
  // list.
  std::shared_ptr<Calls> log = std::make_shared<Calls>();
  std::shared_ptr<ViewControllerRecorder> tips = std::make_shared<ViewControllerRecorder>("tips", log);
  std::shared_ptr<ViewControllerRecorder> news = std::make_shared<ViewControllerRecorder>("news", log);
  std::shared_ptr<ui::TabBarController> tabs =
      std::make_shared<ShellTabs>(std::vector<std::shared_ptr<ui::ViewController>>{tips, news});
  graphics::Image normal = graphics::Image::filled(Color::gray(), {20, 20});
  graphics::Image selected = graphics::Image::filled(Color::black(), {20, 20});

  Shell() {
    tips->setTabBarItem(std::make_shared<ui::TabBarItem>("报料", normal, selected));
    news->setTabBarItem(std::make_shared<ui::TabBarItem>("新闻", normal, selected));
  }
  // This casts the tab's controller back; it is null if that tab does not hold a navigation
  // controller.
  std::shared_ptr<ui::NavigationController> stack(std::size_t i) const {
    return std::dynamic_pointer_cast<ui::NavigationController>(tabs->viewControllers()[i]);
  }
};

}  // namespace

TEST(TabBar, SwitchingTabsGivesBothScreensTheirAppearanceCalls) {
  harness::AppHarness app;
  Shell shell;
  app.startRoot(shell.tabs);
  // Only the first tab's screen loads at start; news has logged nothing yet.
  EXPECT_EQ(drain(shell.log), (Calls{"tips.didLoad", "tips.willAppear", "tips.didAppear"}));

  ASSERT_TRUE(app.tapText("新闻"));
  EXPECT_EQ(shell.tabs->selectedIndex(), 1u);
  // news loads only when first selected. Its didLoad falls between tips.willDisappear and
  // news.willAppear, and tips.didDisappear comes before news.didAppear.
  EXPECT_EQ(drain(shell.log),
            (Calls{"tips.willDisappear", "news.didLoad", "news.willAppear", "tips.didDisappear", "news.didAppear"}));
  // The screen that was left no longer has its view in a window.
  EXPECT_EQ(shell.tips->view()->window(), nullptr);

  // The selected tab again, or one past the end, changes nothing.
  shell.tabs->setSelectedIndex(1);
  shell.tabs->setSelectedIndex(7);
  EXPECT_TRUE(shell.log->empty());
}

TEST(TabBar, ItemsShowTheirStateLookAndTheBarHidesUnderAPushedScreen) {
  harness::AppHarness app(harness::kScreen320x568);
  // The appearance is set before the shell and its items are built.
  ui::TabBarItem::appearance().setTitleTextAttributes({graphics::Font::systemFont(13), Color::white()},
                                                      ui::ControlState::Normal);
  ui::TabBarItem::appearance().setTitleTextAttributes({graphics::Font::systemFont(13), Color::black()},
                                                      ui::ControlState::Selected);
  Shell shell;
  shell.tabs->tabBar()->setTintColor(Color::clear());
  shell.tabs->tabBar()->setBarTintColor(Color::fromHex("34adff"));
  app.startRoot(shell.tabs);

  auto& buttons = shell.tabs->tabBar()->buttons();
  ASSERT_EQ(buttons.size(), 2u);
  // Two buttons share the 320-point width, 160 each, on a 49-point-tall bar.
  EXPECT_EQ(buttons[0]->frame(), Rect(0, 0, 160, 49));
  // Tab 0 is selected, so its title uses the Selected colour and its picture is the selected one;
  // tab 1 uses the Normal colour and picture.
  EXPECT_EQ(buttons[0]->titleLabel()->textColor(), Color::black());
  EXPECT_EQ(buttons[1]->titleLabel()->textColor(), Color::white());
  EXPECT_EQ(buttons[1]->titleLabel()->font(), graphics::Font::systemFont(13));
  EXPECT_EQ(buttons[0]->imageView()->image().pixelData(), shell.selected.pixelData());
  EXPECT_EQ(buttons[1]->imageView()->image().pixelData(), shell.normal.pixelData());
  EXPECT_EQ(shell.tabs->tabBar()->backgroundColor(), Color::fromHex("34adff"));

  // The root's view sits between the navigation bar and the tab bar; a
  // screen pushed with the bottom bar hidden is 49 points taller.
  EXPECT_EQ(shell.tips->view()->frame(), Rect(0, 64, 320, 568 - 64 - 49));
  auto detail = std::make_shared<ViewControllerRecorder>("detail", shell.log);
  detail->setHidesBottomBarWhenPushed(true);
  shell.stack(0)->pushViewController(detail, false);
  EXPECT_TRUE(shell.tabs->tabBar()->isHidden());
  // The pushed screen takes the tab bar's 49 points as well: 568 - 64 = 504.
  EXPECT_EQ(detail->view()->frame(), Rect(0, 64, 320, 568 - 64));
  shell.stack(0)->popViewControllerAnimated(false);
  // Popping brings the bar back, and the root is again 455 points tall.
  EXPECT_FALSE(shell.tabs->tabBar()->isHidden());
  EXPECT_EQ(shell.tips->view()->frame(), Rect(0, 64, 320, 568 - 64 - 49));
}
