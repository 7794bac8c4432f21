/*
 * Stores a tab's title, pictures and per-state title attributes. Each setter asks the bar showing
 * the item to lay out again. One Appearance shared by all items holds the default title attributes
 * for each state.
 */
#include "platform/ui/TabBarItem.h"

#include "platform/ui/View.h"

namespace ui {

namespace {

TextAttributes lookup(const std::map<ControlState, TextAttributes>& map, ControlState state) {
  auto it = map.find(state);
  // A state that was never set yields default-constructed attributes, so callers fall through to
  // the next source.
  return it == map.end() ? TextAttributes{} : it->second;
}

}  // namespace

TabBarItem::TabBarItem(std::string title, graphics::Image image, graphics::Image selectedImage)
    : title_(std::move(title)), image_(std::move(image)), selectedImage_(std::move(selectedImage)) {}

void TabBarItem::setTitle(std::string title) {
  title_ = std::move(title);
  changed();
}

void TabBarItem::setImage(graphics::Image image) {
  image_ = std::move(image);
  changed();
}

void TabBarItem::setSelectedImage(graphics::Image image) {
  selectedImage_ = std::move(image);
  changed();
}

void TabBarItem::setTitleTextAttributes(const TextAttributes& attributes, ControlState state) {
  attributes_[state] = attributes;
  changed();
}

TextAttributes TabBarItem::titleTextAttributes(ControlState state) const { return lookup(attributes_, state); }

void TabBarItem::Appearance::setTitleTextAttributes(const TextAttributes& attributes, ControlState state) {
  // Unlike the item's setter, this marks no bar for layout; bars see the change on their next
  // layout.
  attributes_[state] = attributes;
}

TextAttributes TabBarItem::Appearance::titleTextAttributes(ControlState state) const {
  return lookup(attributes_, state);
}

TabBarItem::Appearance& TabBarItem::appearance() {
  static Appearance shared;
  return shared;
}

void TabBarItem::changed() {
  // Does nothing when no bar is showing the item or that bar is gone.
  if (auto bar = bar_.lock()) bar->setNeedsLayout();
}

}  // namespace ui
