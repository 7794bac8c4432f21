/*
 * Lays out a tab bar as one button per item, all of equal width across the bar, with the selected
 * item drawn in the tint colour. The setters only store state and ask for layout; layoutSubviews
 * then adds or removes buttons to match the items, gives each item a weak link back to the bar,
 * and shows it with its resolved title attributes. A button tap reports its index through
 * selectAction_ rather than changing the selection itself.
 */
#include "platform/ui/TabBar.h"

#include "platform/ui/Screen.h"
#include "platform/ui/TabBarButton.h"
#include "platform/ui/TabBarItem.h"

namespace ui {

namespace {

const graphics::Color kUnselectedTitle = graphics::Color::fromWhite(146.0 / 255);

}  // namespace

// Starts as wide as the main screen and one bar high, stretching with its superview's width and
// keeping to its bottom.
TabBar::TabBar() : View({0, 0, Screen::main().bounds().width(), kHeight}) {
  setBackgroundColor(barTintColor_);
  setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleTopMargin);
}

void TabBar::setTintColor(graphics::Color color) {
  tintColor_ = color;
  setNeedsLayout();
}

void TabBar::setBarTintColor(graphics::Color color) {
  barTintColor_ = color;
  setBackgroundColor(color);
}

void TabBar::setItems(std::vector<std::shared_ptr<TabBarItem>> items) {
  items_ = std::move(items);
  // A selection the new items leave out of range falls back to the first tab; with no items it is
  // 0, which matches no button.
  if (selected_ >= items_.size()) selected_ = 0;
  setNeedsLayout();
}

void TabBar::setSelectedIndex(std::size_t index) {
  // Not checked against the items: an index past the end leaves no tab shown as selected.
  selected_ = index;
  setNeedsLayout();
}

TextAttributes TabBar::titleAttributes(const TabBarItem& item, bool selected) const {
  const auto& shared = TabBarItem::appearance();
  const ControlState state = selected ? ControlState::Selected : ControlState::Normal;
  const TextAttributes own = item.titleTextAttributes(state), common = shared.titleTextAttributes(state);
  const TextAttributes ownNormal = item.titleTextAttributes(ControlState::Normal);
  const TextAttributes commonNormal = shared.titleTextAttributes(ControlState::Normal);
  TextAttributes result;
  // The font comes from the first that sets one: the item's for this state, the shared
  // appearance's for this state, then the item's and the shared normal-state fonts.
  result.font = own.font ? own.font : common.font ? common.font : ownNormal.font ? ownNormal.font : commonNormal.font;
  // The colour falls back from the item to the shared appearance for this state, then to the tint
  // colour when selected or a fixed grey otherwise; normal-state colours are never used here.
  result.color = own.color ? own.color : common.color ? common.color : selected ? tintColor_ : kUnselectedTitle;
  return result;
}

void TabBar::layoutSubviews() {
  while (buttons_.size() > items_.size()) {
    buttons_.back()->removeFromSuperview();
    buttons_.pop_back();
  }
  // Taps capture a weak pointer, so a button never keeps the bar alive.
  std::weak_ptr<View> weak = weak_from_this();
  while (buttons_.size() < items_.size()) {
    auto button = std::make_shared<TabBarButton>();
    // Each button's index is fixed when it is made; buttons are only removed from the end, so
    // every remaining index still matches its item.
    const std::size_t index = buttons_.size();
    button->addTarget(
        [weak, index](Control&) {
          auto self = std::static_pointer_cast<TabBar>(weak.lock());
          if (self && self->selectAction_) self->selectAction_(index);
        },
        ControlEvent::TouchUpInside);
    addSubview(button);
    buttons_.push_back(std::move(button));
  }
  const graphics::Rect b = bounds();
  // Example: 320 points across 4 items gives each button 80 points, at x = 0, 80, 160 and 240.
  const double width = items_.empty() ? 0 : b.width() / static_cast<double>(items_.size());
  for (std::size_t i = 0; i < items_.size(); ++i) {
    TabBarItem& item = *items_[i];
    item.bar_ = weak;
    const bool selected = i == selected_;
    buttons_[i]->setFrame({width * static_cast<double>(i), 0, width, b.height()});
    buttons_[i]->show(item, selected, titleAttributes(item, selected));
  }
}

}  // namespace ui
