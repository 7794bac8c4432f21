/*
 * Implements a button whose title, title colour, image and background image are each kept per
 * control state in maps keyed by the state's bits. Every setter edits a map and calls refresh,
 * which pushes the current state's title and image into the child label and image view and hides
 * whichever is empty; stateDidChange does the same when the control's state moves. placeParts
 * sizes the image (shrunk to its room) and the title, aligns the pair as one block, and shifts
 * each by its own insets. layoutSubviews applies it to the bounds less the content insets, and
 * draw paints only the background.
 */
#include "platform/ui/Button.h"

#include <algorithm>

namespace ui {

using graphics::EdgeInsets;
using graphics::Rect;
using graphics::Size;

namespace {

unsigned key(ControlState s) { return static_cast<unsigned>(s); }

// Shifts a part by its insets as the alignment reads them.
double shiftAlong(double lead, double trail, bool centred, bool fromEnd) {
  // Centred, a part moves by half the difference of its insets (left 10, right 4 gives +3);
  // otherwise only the inset on the aligned side counts, negated at the far end.
  if (centred) return (lead - trail) / 2;
  return fromEnd ? -trail : lead;
}

}  // namespace

Button::Button(ButtonType type, const Rect& frame)
    : Control(frame),
      type_(type),
      titleLabel_(std::make_shared<Label>()),
      imageView_(std::make_shared<ImageView>()) {
  titleLabel_->setFont(graphics::Font::systemFont(15));
  titleLabel_->setLineBreakMode(graphics::LineBreakMode::TruncateMiddle);
  // Both parts start hidden until refresh finds a title or image for them.
  titleLabel_->setHidden(true);
  imageView_->setHidden(true);
  addSubview(imageView_);
  addSubview(titleLabel_);
  if (type == ButtonType::System) {
    // Only System gets a disabled colour; a Custom button in any state falls back to its white
    // normal entry.
    titleColors_[key(ControlState::Normal)] = graphics::Color{0, 122.0 / 255, 1, 1};
    titleColors_[key(ControlState::Disabled)] = graphics::Color{0.56, 0.56, 0.58, 1};
  } else {
    titleColors_[key(ControlState::Normal)] = graphics::Color::white();
  }
}

template <class T>
std::optional<T> Button::lookup(const std::map<unsigned, T>& values, ControlState state) const {
  // Tries the exact state first, then each of Disabled, Selected and Highlighted that the state
  // contains, then Normal; Highlighted plus Selected with no entry of its own thus tries Selected
  // before Highlighted.
  const ControlState order[] = {state, ControlState::Disabled, ControlState::Selected, ControlState::Highlighted};
  for (ControlState s : order) {
    if (s != state && !hasState(state, s)) continue;
    if (auto it = values.find(key(s)); it != values.end()) return it->second;
  }
  if (auto it = values.find(key(ControlState::Normal)); it != values.end()) return it->second;
  return std::nullopt;
}

void Button::setTitle(std::optional<std::string> title, ControlState state) {
  // An empty optional removes the state's entry, so lookups for it fall back again.
  if (title) titles_[key(state)] = std::move(*title);
  else titles_.erase(key(state));
  refresh();
}

std::optional<std::string> Button::titleForState(ControlState state) const { return lookup(titles_, state); }

void Button::setTitleColor(std::optional<graphics::Color> color, ControlState state) {
  if (color) titleColors_[key(state)] = *color;
  else titleColors_.erase(key(state));
  refresh();
}

std::optional<graphics::Color> Button::titleColorForState(ControlState state) const {
  return lookup(titleColors_, state);
}

void Button::setImage(const graphics::Image& image, ControlState state) {
  // A null image clears the entry rather than storing an empty one.
  if (image) images_[key(state)] = image;
  else images_.erase(key(state));
  refresh();
}

graphics::Image Button::imageForState(ControlState state) const {
  return lookup(images_, state).value_or(graphics::Image());
}

void Button::setBackgroundImage(const graphics::Image& image, ControlState state) {
  if (image) backgrounds_[key(state)] = image;
  else backgrounds_.erase(key(state));
  refresh();
}

graphics::Image Button::backgroundImageForState(ControlState state) const {
  return lookup(backgrounds_, state).value_or(graphics::Image());
}

// No title in any state reads as empty, which refresh uses to hide the label.
std::string Button::currentTitle() const { return titleForState(state()).value_or(""); }

graphics::Color Button::currentTitleColor() const {
  return titleColorForState(state()).value_or(graphics::Color::white());
}

graphics::Image Button::currentImage() const { return imageForState(state()); }

graphics::Image Button::currentBackgroundImage() const { return backgroundImageForState(state()); }

void Button::setContentEdgeInsets(EdgeInsets insets) {
  contentInsets_ = insets;
  setNeedsLayout();
}

void Button::setTitleEdgeInsets(EdgeInsets insets) {
  titleInsets_ = insets;
  setNeedsLayout();
}

void Button::setImageEdgeInsets(EdgeInsets insets) {
  imageInsets_ = insets;
  setNeedsLayout();
}

void Button::stateDidChange() { refresh(); }

void Button::refresh() {
  const std::string title = currentTitle();
  titleLabel_->setText(title);
  titleLabel_->setTextColor(currentTitleColor());
  titleLabel_->setHidden(title.empty());
  const graphics::Image image = currentImage();
  imageView_->setImage(image);
  imageView_->setHidden(image.isNull());
  // Both are needed: layout because the parts' sizes change, display because draw paints the
  // state's background.
  setNeedsLayout();
  setNeedsDisplay();
}

Size Button::titleSize(double width) const {
  if (currentTitle().empty()) return {0, 0};
  // A negative width left after insets is clamped to zero before the label measures.
  return titleLabel_->sizeThatFits({std::max(width, 0.0), 0});
}

Size Button::imageSize(Size room) const {
  const graphics::Image image = currentImage();
  if (image.isNull()) return {0, 0};
  Size s = image.size();
  // A picture larger than its room shrinks to fit, keeping its shape.
  if (s.width > room.width || s.height > room.height) {
    // Scales by the tighter of the two ratios: a 100 by 50 image in a 40 by 40 room gives k =
    // min(0.4, 0.8) = 0.4 and ends 40 by 20; negative room clamps k to zero.
    const double k = std::max(0.0, std::min(s.width > 0 ? room.width / s.width : 0, s.height > 0 ? room.height / s.height : 0));
    s = {s.width * k, s.height * k};
  }
  return s;
}

void Button::placeParts(const Rect& content, Rect& image, Rect& title) const {
  const EdgeInsets& ii = imageInsets_;
  const EdgeInsets& ti = titleInsets_;
  const Size img = imageSize({content.width() - ii.left - ii.right, content.height() - ii.top - ii.bottom});
  // The title gets only the width the image and the title's own insets leave.
  Size txt = titleSize(content.width() - img.width - ti.left - ti.right);
  txt.height = std::min(txt.height, std::max(0.0, content.height() - ti.top - ti.bottom));
  const auto h = contentHorizontalAlignment();
  const auto v = contentVerticalAlignment();
  const bool hCentre = h == ContentHorizontalAlignment::Center, hEnd = h == ContentHorizontalAlignment::Right;
  const bool vCentre = v == ContentVerticalAlignment::Center, vEnd = v == ContentVerticalAlignment::Bottom;
  // The image and title are aligned as one block of their summed widths; Left and Fill both start
  // it at the content's left edge.
  const double total = img.width + txt.width;
  double x0 = content.x();
  if (hCentre) x0 += (content.width() - total) / 2;
  else if (hEnd) x0 = content.maxX() - total;
  // Each part is placed vertically by its own height, so a short title centres beside a tall
  // image.
  auto top = [&](double height) {
    if (vCentre) return content.y() + (content.height() - height) / 2;
    return vEnd ? content.maxY() - height : content.y();
  };
  image = {x0 + shiftAlong(ii.left, ii.right, hCentre, hEnd), top(img.height) + shiftAlong(ii.top, ii.bottom, vCentre, vEnd),
           img.width, img.height};
  double titleWidth = txt.width;
  // Fill stretches only the title to the remaining width; the image keeps its fitted size.
  if (h == ContentHorizontalAlignment::Fill) titleWidth = std::max(0.0, content.width() - img.width - ti.left - ti.right);
  double titleHeight = txt.height;
  if (v == ContentVerticalAlignment::Fill) titleHeight = std::max(0.0, content.height() - ti.top - ti.bottom);
  title = {x0 + img.width + shiftAlong(ti.left, ti.right, hCentre, hEnd),
           top(titleHeight) + shiftAlong(ti.top, ti.bottom, vCentre, vEnd), titleWidth, titleHeight};
}

Rect Button::titleRectForContentRect(const Rect& content) const {
  Rect image, title;
  // Both parts are placed to get one, since the title's place depends on the image's width.
  placeParts(content, image, title);
  return title;
}

Rect Button::imageRectForContentRect(const Rect& content) const {
  Rect image, title;
  placeParts(content, image, title);
  return image;
}

Size Button::sizeThatFits(Size) const {
  const graphics::Image image = currentImage();
  const Size img = image ? image.size() : Size{};
  // Unlike placeParts, this measures the image at full size without shrinking it.
  const Size txt = titleSize(0);
  return {img.width + txt.width + contentInsets_.left + contentInsets_.right,
          std::max(img.height, txt.height) + contentInsets_.top + contentInsets_.bottom};
}

void Button::layoutSubviews() {
  Rect image, title;
  // The parts are placed within the bounds less the content insets.
  placeParts(bounds().inset(contentInsets_), image, title);
  imageView_->setFrame(image);
  titleLabel_->setFrame(title);
}

void Button::draw(graphics::Canvas& canvas, const Rect&) const {
  const graphics::Image background = currentBackgroundImage();
  // The background covers the whole bounds, ignoring the content insets.
  if (background) canvas.drawImage(background, bounds());
}

}  // namespace ui
