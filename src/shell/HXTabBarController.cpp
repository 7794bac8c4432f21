/*
 * Builds the app's tab shell once its view loads: each root screen handed over in Roots gets a tab
 * bar item and becomes the first screen of its own HXNavigationController, and the three stacks
 * are installed in the order tips, news, mine. The first tab is then selected, the bar gets its
 * colours, and the title fonts and colours for normal and selected items are set through
 * TabBarItem::appearance() rather than on each item.
 */
#include "shell/HXTabBarController.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Control.h"
#include "platform/ui/LocalizedString.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarItem.h"
#include "shell/HXNavigationController.h"
#include "widgets/ColorExtend.h"

namespace {

constexpr double kTitleSize = 13;

std::shared_ptr<HXNavigationController> makeTab(std::shared_ptr<ui::ViewController> root, const std::string& title,
                                                const std::string& image, const std::string& selectedImage) {
  // The item goes on the root screen, not on the navigation controller; the title is looked up
  // with an empty comment.
  root->setTabBarItem(std::make_shared<ui::TabBarItem>(ui::localizedString(title, ""),
                                                       graphics::Image::named(image),
                                                       graphics::Image::named(selectedImage)));
  // The root moves into the stack as its first screen, so the caller's pointer in roots_ keeps
  // sharing it.
  return std::make_shared<HXNavigationController>(std::move(root));
}

}  // namespace

void HXTabBarController::viewDidLoad() {
  ui::TabBarController::viewDidLoad();
  setViewControllers({
      makeTab(roots_.tips, "报料", "tabbar_disclose_normal", "tabbar_disclose_sel"),
      makeTab(roots_.news, "新闻", "tabbar_news_normal", "tabbar_news_sel"),
      makeTab(roots_.mine, "我的", "tabbar_my_normal", "tabbar_my_sel"),
  });
  // Index 0 is the first entry of the list above.
  setSelectedIndex(0);
  tabBar()->setTintColor(graphics::Color::clear());
  tabBar()->setBarTintColor(getColor("34adff"));
  auto& items = ui::TabBarItem::appearance();
  // Both states use the same 13-point system font, so only the colour changes between normal and
  // selected.
  items.setTitleTextAttributes({graphics::Font::systemFont(kTitleSize), graphics::Color::white()},
                               ui::ControlState::Normal);
  items.setTitleTextAttributes({graphics::Font::systemFont(kTitleSize), graphics::Color::black()},
                               ui::ControlState::Selected);
}
