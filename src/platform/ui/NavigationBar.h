#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/TextAttributes.h"
#include "platform/ui/View.h"

namespace ui {

class Button;
class Label;
class NavigationItem;

// The bar at the top of a navigation stack. It shows the top item: its
// title (or title view) centred, its left view (or a back button while
// there is an item below and the left is free) and its right view. Its
// background (the bar tint, or the background image) also fills the
// status bar's strip above it.
class NavigationBar : public View {
 public:
  static constexpr double kHeight = 44;
  // The side views' distance from the edges: wider on the widest phones.
  static double margin(double barWidth) { return barWidth >= 414 ? 20 : 16; }

  NavigationBar();

  // The colour of the back button's title.
  graphics::Color tintColor() const { return tintColor_; }
  void setTintColor(graphics::Color color);
  graphics::Color barTintColor() const { return barTintColor_; }
  void setBarTintColor(graphics::Color color);
  // Tiled over the background, over the bar tint.
  const graphics::Image& barBackgroundImage() const { return backgroundImage_; }
  void setBarBackgroundImage(const graphics::Image& image);

  // Set on the bar, they win over the appearance setting.
  TextAttributes titleTextAttributes() const;
  void setTitleTextAttributes(const TextAttributes& attributes);

  // What every bar takes when it first comes into a window, unless its own
  // attributes were set: the last setting made before that wins.
  struct Appearance {
    TextAttributes titleTextAttributes;
  };
  static Appearance& appearance();

  const std::vector<std::shared_ptr<NavigationItem>>& items() const { return items_; }
  void setItems(std::vector<std::shared_ptr<NavigationItem>> items);
  std::shared_ptr<NavigationItem> topItem() const;
  std::shared_ptr<NavigationItem> backItem() const;
  // What a tap on the back button does.
  void setBackAction(std::function<void()> action) { backAction_ = std::move(action); }
  // The back button while it shows.
  std::shared_ptr<Button> backButton() const;

  void layoutSubviews() override;

 protected:
  void didMoveToWindow() override;

 private:
  void place(const std::shared_ptr<View>& view);
  std::shared_ptr<Button> makeBackButton(const std::string& title);

  graphics::Color tintColor_{0, 122.0 / 255, 1, 1};
  graphics::Color barTintColor_{0.97, 0.97, 0.97, 1};
  graphics::Image backgroundImage_;
  std::optional<TextAttributes> ownAttributes_;
  std::optional<TextAttributes> appearanceAttributes_;
  std::vector<std::shared_ptr<NavigationItem>> items_;
  std::function<void()> backAction_;
  std::shared_ptr<View> background_;
  std::shared_ptr<Label> titleLabel_;
  std::shared_ptr<Button> backButton_;
  std::vector<std::shared_ptr<View>> shown_;  // the item views now in the bar
};

}  // namespace ui
