/*
 * A full-size view holding a dark box with a spinner and two optional labels. The static helpers
 * add an overlay to a view, and find or hide its topmost overlay that is not already leaving.
 * hiding_ marks an overlay on its way out, so overlayOf skips it and a second hide does nothing.
 * show clears the flag, which makes a pending fade-out completion leave the overlay in place.
 * layoutSubviews sizes the box to its contents.
 */
#include "platform/ui/ProgressOverlay.h"

#include <algorithm>

namespace ui {
namespace {

// kMargin pads the box on every side. kGap goes above each label shown under the spinner.
constexpr double kMargin = 20;
constexpr double kGap = 4;

}  // namespace

ProgressOverlay::ProgressOverlay(const graphics::Rect& frame)
    : View(frame),
      box_(std::make_shared<View>()),
      spinner_(std::make_shared<ActivityIndicatorView>(ActivityIndicatorStyle::WhiteLarge)),
      label_(std::make_shared<Label>()),
      details_(std::make_shared<Label>()) {
  setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
  box_->setBackgroundColor(graphics::Color{0, 0, 0, 0.8});
  box_->layer().setCornerRadius(10);
  label_->setFont(graphics::Font::boldSystemFont(16));
  label_->setTextColor(graphics::Color::white());
  label_->setTextAlignment(graphics::TextAlignment::Center);
  label_->setHidden(true);
  details_->setFont(graphics::Font::boldSystemFont(12));
  details_->setTextColor(graphics::Color::white());
  details_->setTextAlignment(graphics::TextAlignment::Center);
  details_->setHidden(true);
  addSubview(box_);
  box_->addSubview(spinner_);
  box_->addSubview(label_);
  box_->addSubview(details_);
}

std::shared_ptr<ProgressOverlay> ProgressOverlay::showOn(View& view, bool animated) {
  auto overlay = std::make_shared<ProgressOverlay>(view.bounds());
  view.addSubview(overlay);
  overlay->show(animated);
  return overlay;
}

std::shared_ptr<ProgressOverlay> ProgressOverlay::overlayOf(View& view) {
  const auto& subs = view.subviews();
  // Searched from the last subview, which is drawn on top.
  for (auto it = subs.rbegin(); it != subs.rend(); ++it)
    if (auto overlay = std::dynamic_pointer_cast<ProgressOverlay>(*it); overlay && !overlay->hiding_) return overlay;
  return nullptr;
}

bool ProgressOverlay::hideFrom(View& view, bool animated) {
  auto overlay = overlayOf(view);
  if (!overlay) return false;
  overlay->hide(animated);
  return true;
}

void ProgressOverlay::setLabelText(std::string text) {
  // An empty string hides the label, and layout gives it no room.
  label_->setHidden(text.empty());
  label_->setText(std::move(text));
  setNeedsLayout();
}

void ProgressOverlay::setDetailsLabelText(std::string text) {
  // The same details text again is ignored, sparing a layout when progress updates repeat.
  if (text == details_->text()) return;
  details_->setHidden(text.empty());
  details_->setText(std::move(text));
  setNeedsLayout();
}

void ProgressOverlay::show(bool animated) {
  hiding_ = false;
  spinner_->startAnimating();
  setHidden(false);
  // The box fades, not the overlay: the rest of the overlay is clear, and a
  // view that fades is drawn as a group of its whole size, frame after
  // frame, where the box's is a small one.
  if (!animated) {
    box_->setAlpha(1);
    return;
  }
  // Set to clear outside any animation, so the fade starts from zero whatever alpha the box had.
  performWithoutAnimation([this] { box_->setAlpha(0); });
  // It holds back touches from the moment it appears, fading or not.
  animate(kFadeDuration, 0, AnimationOptions::AllowUserInteraction, [this] { box_->setAlpha(1); });
}

void ProgressOverlay::hide(bool animated) {
  if (hiding_) return;
  hiding_ = true;
  // The completion holds only a weak reference, so the pending fade does not keep an overlay
  // alive.
  std::weak_ptr<View> weak = weak_from_this();
  auto done = [weak](bool) {
    auto self = std::static_pointer_cast<ProgressOverlay>(weak.lock());
    if (!self || !self->hiding_) return;  // shown again meanwhile
    self->spinner_->stopAnimating();
    self->removeFromSuperview();
  };
  // When not animated, removal happens at once through the same completion.
  if (!animated) return done(true);
  animate(kFadeDuration, 0, AnimationOptions::AllowUserInteraction, [this] { box_->setAlpha(0); }, done);
}

void ProgressOverlay::layoutSubviews() {
  const graphics::Size spin = spinner_->sizeThatFits({});
  // Text may use the width less two margins on each side. E.g. a 200-point overlay gives 120
  // points.
  const double textWidth = std::max(0.0, bounds().width() - 4 * kMargin);
  auto fitted = [textWidth](const Label& label) {
    return label.text().empty() ? graphics::Size{} : label.sizeThatFits({textWidth, 0});
  };
  const graphics::Size text = fitted(*label_);
  const graphics::Size details = fitted(*details_);
  // A label with no text takes neither height nor a gap.
  auto below = [](const graphics::Size& size) { return size.height > 0 ? kGap + size.height : 0; };
  // E.g. a spinner 37 points square and one label 100 × 20: the box is 140 wide and 37 + 4 + 20 +
  // 40 = 101 high.
  const double width = std::max({spin.width, text.width, details.width}) + 2 * kMargin;
  const double height = spin.height + below(text) + below(details) + 2 * kMargin;
  const graphics::Rect b = bounds();
  box_->setFrame({b.midX() - width / 2, b.midY() - height / 2, width, height});
  spinner_->setFrame({(width - spin.width) / 2, kMargin, spin.width, spin.height});
  // The first label sits one gap below the spinner. The details go a further gap plus the label's
  // height below that, or take its place when the label is empty.
  const double textTop = kMargin + spin.height + kGap;
  label_->setFrame({(width - text.width) / 2, textTop, text.width, text.height});
  details_->setFrame({(width - details.width) / 2, textTop + below(text), details.width, details.height});
}

}  // namespace ui
