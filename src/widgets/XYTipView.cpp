/*
 * Runs a single toast view in its own window and works through a queue. showWithIconName queues a
 * model and, when tipping_ is false, starts the chain. tip takes the next model, shows the window,
 * fills and lays out the box, then animates a fade that begins after the model's duration. Its
 * completion calls tip again, and once the queue is empty dismiss hides the window and hands key
 * status back to the main window. initWindow must run before initView, and both only once, inside
 * sharedInstance.
 */
#include "widgets/XYTipView.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Screen.h"
#include "widgets/StringCommon.h"

namespace {

constexpr double kBoxWidth = 150;
constexpr double kBoxHeightWithIcon = 100;
constexpr double kBoxHeightWithoutIcon = 70;
constexpr double kIconTop = 15;
constexpr double kTitleBelowIcon = 20;
constexpr double kShownAlpha = 0.9;

const graphics::Font& largeFont() {
  static const graphics::Font font = graphics::Font::boldSystemFont(16);
  return font;
}

const graphics::Font& smallFont() {
  static const graphics::Font font = graphics::Font::boldSystemFont(13);
  return font;
}

graphics::Size unlimited() { return {graphics::kUnlimited, graphics::kUnlimited}; }

}  // namespace

// tipping_ keeps a second chain from starting while one is running; a queued model simply waits
// its turn.
void XYTipView::showWithIconName(std::optional<std::string> iconName, std::string title, double duration) {
  auto view = sharedInstance();
  view->enqueueShowModel(std::make_shared<XYTipModel>(std::move(iconName), std::move(title), duration));
  if (!view->tipping_) view->wakeTip();
}

std::shared_ptr<XYTipView> XYTipView::sharedInstance() {
  static std::mutex lock;
  // Never destroyed: the view and its window hold each other for the
  // process's whole life.
  static std::shared_ptr<XYTipView>* instance = nullptr;
  std::lock_guard<std::mutex> guard(lock);
  if (!instance) {
    // initWindow calls shared_from_this, so it runs only after the shared_ptr owns the view.
    instance = new std::shared_ptr<XYTipView>(new XYTipView());
    (*instance)->initWindow();
    (*instance)->initView();
  }
  return *instance;
}

// This placeholder frame is replaced by layoutSubviews as soon as a model is shown.
XYTipView::XYTipView() : View({0, 0, 165, 165}) {}

void XYTipView::initWindow() {
  tipWindow_ = std::make_shared<ui::Window>(ui::Screen::main().bounds());
  tipWindow_->setWindowLevel(kWindowLevel);
  tipWindow_->addSubview(shared_from_this());
  // A window that takes no touches leaves them to the windows beneath.
  if (allowUserInteraction_) tipWindow_->setUserInteractionEnabled(false);
}

void XYTipView::initView() {
  setBackgroundColor({38.0 / 255, 38.0 / 255, 38.0 / 255, 1});
  layer().setBorderColor(graphics::Color::black());
  layer().setBorderWidth(1);
  layer().setCornerRadius(4);

  iconView_ = std::make_shared<ui::ImageView>();
  iconView_->setBackgroundColor(graphics::Color::clear());
  addSubview(iconView_);

  // The label's own truncation cuts a title that even two small lines cannot hold.
  titleLabel_ = std::make_shared<ui::Label>();
  titleLabel_->setBackgroundColor(graphics::Color::clear());
  titleLabel_->setTextColor(graphics::Color::white());
  titleLabel_->setTextAlignment(graphics::TextAlignment::Center);
  titleLabel_->setNumberOfLines(2);
  addSubview(titleLabel_);

  contentEdgeInsets_ = {10, 20, 10, 20};
  // maxWidth_ is the screen width less 60 points; 375 gives 315.
  maxWidth_ = ui::Screen::main().bounds().width() - 60;
  // Two lines of the small font, measured on one wide character, set the title label's fixed
  // height.
  labelHeight_ = 2 * sizeWithFontt("王", smallFont(), unlimited(), 0).height;
}

void XYTipView::enqueueShowModel(std::shared_ptr<XYTipModel> model) { tipModelQueue_.push_back(std::move(model)); }

// currentTipModel_ stays set after dequeueing, because layoutSubviews reads it.
std::shared_ptr<XYTipModel> XYTipView::dequeueTipModel() {
  if (tipModelQueue_.empty()) return nullptr;
  currentTipModel_ = std::move(tipModelQueue_.front());
  tipModelQueue_.pop_front();
  return currentTipModel_;
}

void XYTipView::wakeTip() {
  tipping_ = true;
  tip();
}

void XYTipView::tip() {
  auto model = dequeueTipModel();
  if (!model) {
    dismiss();
    return;
  }
  // Restores the window's alpha, which dismiss set to 0.
  tipWindow_->setAlpha(1);
  tipWindow_->makeKeyAndVisible();

  // Stops a fade still running before the alpha is reset for the new toast.
  layer().removeAllAnimations();
  setAlpha(kShownAlpha);
  fillDataSourceWithTipModel(*model);
  setNeedsLayout();
  // Lays out now, so the frame and font are correct before the fade starts.
  layoutIfNeeded();

  std::weak_ptr<View> weak = weak_from_this();
  // The delay is the model's duration, followed by a fade of kFadeDuration; the completion chains
  // the next model.
  View::animate(
      kFadeDuration, model->duration(), ui::AnimationOptions::CurveEaseOut, [this] { setAlpha(0); },
      [weak](bool) {
        if (auto self = weak.lock()) std::static_pointer_cast<XYTipView>(self)->tip();
      });
}

void XYTipView::dismiss() {
  tipWindow_->setAlpha(0);
  if (auto main = ui::Application::shared().mainWindow()) main->makeKeyWindow();
  tipping_ = false;
}

void XYTipView::fillDataSourceWithTipModel(const XYTipModel& model) {
  // No icon name clears the image, so its size is zero and the title moves up to y = 20.
  iconView_->setImage(model.iconName() ? graphics::Image::named(*model.iconName()) : graphics::Image());
  titleLabel_->setText(model.title());
}

graphics::Font XYTipView::fontForTitle(const std::string& title, double iconWidth) const {
  // Measured against the width the label draws in too, so a title the box
  // cannot hold on one line wraps in the small font instead of being cut.
  const double room =
      std::min(maxWidth_ - contentEdgeInsets_.left - iconWidth - contentEdgeInsets_.right, kBoxWidth);
  // room = min(maxWidth_ − 20 − iconWidth − 20, 150). With maxWidth_ at 315 and a 40-point icon
  // that gives min(235, 150) = 150, and a 16-point title wider than that switches to 13 points.
  return sizeWithFontt(title, largeFont(), unlimited(), 0).width > room ? smallFont() : largeFont();
}

void XYTipView::layoutSubviews() {
  // Before the first model, nothing is laid out.
  if (!currentTipModel_) return;
  const bool hasIcon = currentTipModel_->iconName().has_value();
  // Box height depends only on whether an icon name is set: 100 with one, 70 without.
  setFrame({0, 0, kBoxWidth, hasIcon ? kBoxHeightWithIcon : kBoxHeightWithoutIcon});
  if (auto* window = superview()) {
    const graphics::Rect area = window->bounds();
    setCenter({area.midX(), area.midY()});
  }
  const graphics::Size image = iconView_->image().size();
  titleLabel_->setFont(fontForTitle(currentTipModel_->title(), image.width));
  // The icon is centred across the 150-point box, 15 points from its top.
  iconView_->setFrame({(kBoxWidth - image.width) / 2, kIconTop, image.width, image.height});
  // The title starts 20 points below the icon, so a 37-point image puts it at y = 57.
  titleLabel_->setFrame({0, image.height + kTitleBelowIcon, kBoxWidth, labelHeight_});
}
