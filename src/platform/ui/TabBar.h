#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/ui/TextAttributes.h"
#include "platform/ui/View.h"

namespace ui {

class TabBarButton;
class TabBarItem;

// The bar of tabs at the bottom: one equal-width button per item. A
// selected title without attributes of its own takes the tint colour.
class TabBar : public View {
 public:
  static constexpr double kHeight = 49;

  TabBar();

  graphics::Color tintColor() const { return tintColor_; }
  void setTintColor(graphics::Color color);
  graphics::Color barTintColor() const { return barTintColor_; }
  void setBarTintColor(graphics::Color color);

  const std::vector<std::shared_ptr<TabBarItem>>& items() const { return items_; }
  void setItems(std::vector<std::shared_ptr<TabBarItem>> items);
  std::size_t selectedIndex() const { return selected_; }
  void setSelectedIndex(std::size_t index);
  // What a tap on a tab does.
  void setSelectAction(std::function<void(std::size_t)> action) { selectAction_ = std::move(action); }
  const std::vector<std::shared_ptr<TabBarButton>>& buttons() const { return buttons_; }

  // An item's title look in a state (Normal or Selected): the item's own,
  // then the appearance setting's, then the bar's default.
  TextAttributes titleAttributes(const TabBarItem& item, bool selected) const;

  void layoutSubviews() override;

 private:
  graphics::Color tintColor_{0, 122.0 / 255, 1, 1};
  graphics::Color barTintColor_{0.97, 0.97, 0.97, 1};
  std::vector<std::shared_ptr<TabBarItem>> items_;
  std::vector<std::shared_ptr<TabBarButton>> buttons_;
  std::size_t selected_ = 0;
  std::function<void(std::size_t)> selectAction_;
};

}  // namespace ui
