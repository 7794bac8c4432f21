/*
 * Lays out a navigation bar from its item stack. layoutSubviews takes three views from the top
 * item: its left view (or a back button titled from the item below), its right view, and its title
 * view or a label. It swaps these in for the views shown last time and places them with edge
 * margins and a centred title. A background view stretched up over the status bar carries the bar
 * tint and image. Title attributes come from the bar's own setting, else from the shared
 * Appearance copied when the bar first enters a window. Setters that change what shows call
 * setNeedsLayout instead of laying out at once.
 */
#include "platform/ui/NavigationBar.h"

#include <algorithm>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"

namespace ui {

namespace {

// The back button's title when the item below has an empty title.
const char* const kDefaultBackTitle = "返回";

}  // namespace

// The bar starts under the status bar, as wide as the screen and kHeight tall; the flexible width
// keeps it screen-wide.
NavigationBar::NavigationBar()
    : View({0, Screen::kStatusBarHeight, Screen::main().bounds().width(), kHeight}),
      background_(std::make_shared<View>()),
      titleLabel_(std::make_shared<Label>()) {
  setAutoresizingMask(Autoresizing::FlexibleWidth);
  // The background takes no touches.
  background_->setUserInteractionEnabled(false);
  background_->setBackgroundColor(barTintColor_);
  addSubview(background_);
  titleLabel_->setTextAlignment(graphics::TextAlignment::Center);
}

void NavigationBar::setTintColor(graphics::Color color) {
  tintColor_ = color;
  // Only the back button follows the tint; the title's colour comes from the title attributes.
  if (backButton_) backButton_->setTitleColor(color, ControlState::Normal);
}

void NavigationBar::setBarTintColor(graphics::Color color) {
  barTintColor_ = color;
  background_->setBackgroundColor(color);
}

void NavigationBar::setBarBackgroundImage(const graphics::Image& image) {
  backgroundImage_ = image;
  background_->setBackgroundImage(image);
}

TextAttributes NavigationBar::titleTextAttributes() const {
  if (ownAttributes_) return *ownAttributes_;
  // Precedence runs from the bar's own attributes, to the appearance captured on entering a
  // window, to default attributes.
  return appearanceAttributes_.value_or(TextAttributes{});
}

void NavigationBar::setTitleTextAttributes(const TextAttributes& attributes) {
  ownAttributes_ = attributes;
  setNeedsLayout();
}

NavigationBar::Appearance& NavigationBar::appearance() {
  static Appearance shared;
  return shared;
}

void NavigationBar::setItems(std::vector<std::shared_ptr<NavigationItem>> items) {
  items_ = std::move(items);
  setNeedsLayout();
}

std::shared_ptr<NavigationItem> NavigationBar::topItem() const { return items_.empty() ? nullptr : items_.back(); }

std::shared_ptr<NavigationItem> NavigationBar::backItem() const {
  // The item just below the top, the one the back button returns to.
  return items_.size() < 2 ? nullptr : items_[items_.size() - 2];
}

std::shared_ptr<Button> NavigationBar::backButton() const {
  // This returns null once layoutSubviews has taken the back button out of the bar.
  return backButton_ && backButton_->superview() == this ? backButton_ : nullptr;
}

void NavigationBar::didMoveToWindow() {
  // The appearance is copied only on the first move into a window, so later changes to the shared
  // appearance do not reach this bar.
  if (window() && !appearanceAttributes_) {
    appearanceAttributes_ = appearance().titleTextAttributes;
    setNeedsLayout();
  }
}

std::shared_ptr<Button> NavigationBar::makeBackButton(const std::string& title) {
  if (!backButton_) {
    backButton_ = std::make_shared<Button>();
    backButton_->titleLabel()->setFont(graphics::Font::systemFont(17));
    backButton_->setTitleColor(tintColor_, ControlState::Normal);
    // The target captures the bar weakly, so the button it owns holds no strong reference back to
    // it.
    std::weak_ptr<View> weak = weak_from_this();
    backButton_->addTarget(
        [weak](Control&) {
          auto self = std::static_pointer_cast<NavigationBar>(weak.lock());
          if (self && self->backAction_) self->backAction_();
        },
        ControlEvent::TouchUpInside);
  }
  backButton_->setTitle(title.empty() ? kDefaultBackTitle : title, ControlState::Normal);
  // The button is sized to its title at the bar's height.
  backButton_->setFrame({{0, 0}, backButton_->sizeThatFits({0, kHeight})});
  return backButton_;
}

void NavigationBar::layoutSubviews() {
  const double width = bounds().width();
  // The background reaches kStatusBarHeight above the bar's own top, which makes it fill the
  // status bar strip.
  background_->setFrame({0, -Screen::kStatusBarHeight, width, kHeight + Screen::kStatusBarHeight});

  std::weak_ptr<View> self = weak_from_this();
  std::shared_ptr<View> left, right, title;
  if (auto top = topItem()) {
    // The top item and its bar button items get a weak link to this bar.
    top->bar_ = self;
    if (auto item = top->leftBarButtonItem()) {
      item->bar_ = self;
      left = item->customView();
    } else if (auto back = backItem(); back && !top->hidesBackButton()) {
      left = makeBackButton(back->title());
    }
    if (auto item = top->rightBarButtonItem()) {
      item->bar_ = self;
      right = item->customView();
    }
    if (top->titleView()) {
      title = top->titleView();
    } else if (!top->title().empty()) {
      const TextAttributes attributes = titleTextAttributes();
      titleLabel_->setText(top->title());
      titleLabel_->setFont(attributes.font.value_or(graphics::Font::boldSystemFont(17)));
      titleLabel_->setTextColor(attributes.color.value_or(graphics::Color::black()));
      titleLabel_->setFrame({{0, 0}, titleLabel_->sizeThatFits({0, kHeight})});
      title = titleLabel_;
    }
  }

  std::vector<std::shared_ptr<View>> now;
  for (auto& v : {left, right, title})
    if (v) now.push_back(v);
  // Views from the last layout that are no longer shown are removed, but only while they are still
  // in this bar.
  for (auto& old : shown_)
    if (std::find(now.begin(), now.end(), old) == now.end() && old->superview() == this) old->removeFromSuperview();
  for (auto& v : now)
    if (v->superview() != this) addSubview(v);
  shown_ = now;

  const double edge = margin(width);
  // The side views and the title are centred vertically within kHeight.
  auto centredY = [](const View& v) { return (kHeight - v.frame().height()) / 2; };
  if (left) left->setFrame({{edge, centredY(*left)}, left->frame().size});
  if (right) right->setFrame({{width - edge - right->frame().width(), centredY(*right)}, right->frame().size});
  if (title) {
    // Centred on the bar when it fits between the side views, else pushed
    // clear of them.
    const double lo = left ? left->frame().maxX() + edge : edge;
    const double hi = right ? right->frame().minX() - edge : width - edge;
    // The title is narrowed to the free span between the side views, never below zero.
    const double w = std::min(title->frame().width(), std::max(hi - lo, 0.0));
    // Example: width 375, edge 16, left ending at 60 and right starting at 330 give lo 76 and hi
    // 314. A 230-wide title starts centred at 72.5, which fits under hi. It is then pushed right
    // to 76.
    double x = (width - w) / 2;
    if (x + w > hi) x = hi - w;
    if (x < lo) x = lo;
    title->setFrame({x, centredY(*title), w, title->frame().height()});
  }
}

}  // namespace ui
