/*
 * Shows a modal alert and keeps it alive while it is on screen. show() makes a full-screen window
 * at the alert level, adds a dimming view and a centred panel, and records the alert in a
 * process-wide list of strong references. buildPanel stacks the title and message, then the
 * buttons, and caps the texts to the height the screen leaves. Each button's target holds the
 * alert only weakly and calls tapped(), which tells the delegate and then closes. close() hides
 * and drops the window and removes the alert from the list, which can release its last owner.
 */
#include "platform/ui/AlertView.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

constexpr double kPadding = 16;
constexpr double kTextMargin = 20;
constexpr double kTitleGap = 4;
constexpr double kCornerRadius = 12;
constexpr double kDimAlpha = 0.4;
const graphics::Color kButtonTitle{0, 122.0 / 255, 1, 1};
const graphics::Color kSeparator = graphics::Color::fromWhite(0.8);

// Strong references, in showing order, that keep each shown alert alive after its caller lets go.
// Being function-local, the list exists from first use.
std::vector<std::shared_ptr<AlertView>>& shown() {
  static std::vector<std::shared_ptr<AlertView>> alerts;
  return alerts;
}

// A text taller than `maxHeight` shows its first lines: the panel stays on
// the screen, and a long text from the portal is laid out no further.
std::shared_ptr<Label> textLabel(const std::string& text, const graphics::Font& font, double y, double width,
                                 double maxHeight) {
  auto label = std::make_shared<Label>();
  label->setText(text);
  label->setFont(font);
  label->setNumberOfLines(0);
  label->setTextAlignment(graphics::TextAlignment::Center);
  // The height is what the text needs at this width, capped at maxHeight; x is inset by kPadding.
  label->setFrame({kPadding, y, width, label->sizeThatFits({width, maxHeight}).height});
  return label;
}

std::shared_ptr<View> separator(const graphics::Rect& frame) {
  auto line = std::make_shared<View>(frame);
  line->setBackgroundColor(kSeparator);
  line->setUserInteractionEnabled(false);
  return line;
}

}  // namespace

AlertView::AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
                     std::string cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : title_(std::move(title)), message_(std::move(message)), delegate_(std::move(delegate)) {
  // The cancel button is added first, so it gets index 0; an empty title adds none and leaves
  // cancelIndex_ at -1.
  if (!cancelButtonTitle.empty()) cancelIndex_ = addButtonWithTitle(std::move(cancelButtonTitle));
  for (auto& other : otherButtonTitles) addButtonWithTitle(std::move(other));
}

AlertView::~AlertView() = default;

int AlertView::addButtonWithTitle(std::string title) {
  buttons_.push_back(std::move(title));
  return numberOfButtons() - 1;
}

std::string AlertView::buttonTitleAtIndex(int index) const {
  return index >= 0 && index < numberOfButtons() ? buttons_[static_cast<std::size_t>(index)] : std::string();
}

void AlertView::show() {
  // The window exists only while shown, so a second show() does nothing.
  if (isVisible()) return;
  const graphics::Rect screen = Screen::main().bounds();
  window_ = std::make_shared<Window>(screen);
  window_->setWindowLevel(Window::kLevelAlert);
  window_->setOpaque(false);
  auto dim = std::make_shared<View>(screen);
  dim->setBackgroundColor(graphics::Color::black().withAlpha(kDimAlpha));
  window_->addSubview(dim);
  auto panel = buildPanel(kWidth);
  panel->setCenter({screen.midX(), screen.midY()});
  window_->addSubview(panel);
  // shared_from_this needs the alert to be owned by a shared_ptr already; otherwise
  // std::bad_weak_ptr is thrown.
  shown().push_back(shared_from_this());
  window_->makeKeyAndVisible();
}

std::shared_ptr<View> AlertView::buildPanel(double width) {
  auto panel = std::make_shared<View>(graphics::Rect{0, 0, width, 0});
  panel->setBackgroundColor(graphics::Color::white());
  panel->layer().setCornerRadius(kCornerRadius);
  panel->setClipsToBounds(true);

  const double textWidth = width - 2 * kPadding;
  // Two buttons share one row, and any other count takes a row each. Example: a 480-point screen
  // with two buttons leaves 480 - 40 - 4 - 44 = 392 points for the texts, and never less than 1.
  const double rows = numberOfButtons() == 2 ? 1 : static_cast<double>(numberOfButtons());
  // What the screen leaves the texts beside the margins and the buttons.
  double room = std::max(1.0, Screen::main().bounds().height() - 2 * kTextMargin - kTitleGap - rows * kButtonHeight);
  double y = 0;
  // Margins are added only around text; with neither title nor message, the buttons start at the
  // panel's top.
  if (!title_.empty() || !message_.empty()) y = kTextMargin;
  if (!title_.empty()) {
    auto label = textLabel(title_, graphics::Font::boldSystemFont(17), y, textWidth, room);
    // The title's height comes off the message's cap, so both texts together stay within room.
    room = std::max(1.0, room - label->frame().height());
    panel->addSubview(label);
    y = label->frame().maxY() + (message_.empty() ? 0 : kTitleGap);
  }
  if (!message_.empty()) {
    auto label = textLabel(message_, graphics::Font::systemFont(13), y, textWidth, room);
    panel->addSubview(label);
    y = label->frame().maxY();
  }
  if (y > 0) y += kTextMargin;

  // Two buttons share a row, cancel on the left; otherwise one row each,
  // cancel at the bottom.
  buttonViews_.assign(buttons_.size(), nullptr);
  // Example: cancel at 0 and buttons 1 and 2 give the order [1, 2, 0], cancel last; with two
  // buttons, cancel goes to slot 0, on the left.
  const int n = numberOfButtons();
  std::vector<int> order;
  for (int i = 0; i < n; ++i)
    if (i != cancelIndex_) order.push_back(i);
  if (cancelIndex_ >= 0) order.insert(n == 2 ? order.begin() : order.end(), cancelIndex_);
  const bool row = n == 2;
  // A weak capture avoids a cycle from the alert through its window, panel, button and closure
  // back to the alert.
  std::weak_ptr<AlertView> weak = weak_from_this();
  for (std::size_t slot = 0; slot < order.size(); ++slot) {
    const int index = order[slot];
    // For a width of 270, the row slots start at x 0 and 135; the column slots step down by
    // kButtonHeight.
    graphics::Rect frame = row ? graphics::Rect{width / 2 * static_cast<double>(slot), y, width / 2, kButtonHeight}
                               : graphics::Rect{0, y + kButtonHeight * static_cast<double>(slot), width, kButtonHeight};
    auto button = std::make_shared<Button>(frame);
    button->setTitle(buttons_[static_cast<std::size_t>(index)], ControlState::Normal);
    button->setTitleColor(kButtonTitle, ControlState::Normal);
    button->titleLabel()->setFont(index == cancelIndex_ ? graphics::Font::boldSystemFont(17)
                                                        : graphics::Font::systemFont(17));
    // The tag is the button index, not its slot.
    button->setTag(index);
    button->addTarget(
        [weak, index](Control&) {
          if (auto self = weak.lock()) self->tapped(index);
        },
        ControlEvent::TouchUpInside);
    panel->addSubview(button);
    // A hairline goes above each column button, or once above the whole row; slot 1 of the row
    // also gets a vertical line at its left edge.
    if (!row || slot == 0) panel->addSubview(separator({0, frame.y(), width, 0.5}));
    if (row && slot == 1) panel->addSubview(separator({frame.x(), frame.y(), 0.5, kButtonHeight}));
    buttonViews_[static_cast<std::size_t>(index)] = button;
  }
  panel->setFrame({0, 0, width, y + rows * kButtonHeight});
  return panel;
}

void AlertView::tapped(int index) {
  // Holds the alert through the delegate call and close(), which removes the strong reference in
  // shown().
  auto keep = shared_from_this();
  if (auto delegate = delegate_.lock()) delegate->clickedButtonAtIndex(*this, index);
  close();
}

// The index and the animated flag are ignored.
void AlertView::dismissWithClickedButtonIndex(int, bool) { close(); }

void AlertView::close() {
  // Closing an alert that is not shown does nothing.
  if (!window_) return;
  // The erase below can drop the last owner; keep holds the alert until this function returns.
  auto keep = shared_from_this();
  window_->setHidden(true);
  window_.reset();
  buttonViews_.clear();
  std::erase(shown(), keep);
}

std::vector<std::shared_ptr<AlertView>> AlertView::visibleAlerts() { return shown(); }

void AlertView::reset() {
  // Iterates a copy, because each close() erases from shown().
  for (auto& alert : std::vector(shown())) alert->close();
}

}  // namespace ui
