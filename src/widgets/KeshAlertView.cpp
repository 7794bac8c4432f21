/*
 * Shows a modal panel with a title, an image beside it, a wrapped subtitle and a row of buttons,
 * in its own window above alert level over a dimmed backVIEW. A show lays the panel out from
 * measured text, makes a fresh window that is handed the alert, and plays one of several chained
 * animations. A hide plays the matching exit and fades the backVIEW, then cleanup hides the
 * window, lets go of the alert and gives key status back to the main window. Button taps, and
 * outside taps when enabled, run the handlers and hide(). The alert must be owned by a shared_ptr,
 * since it calls shared_from_this.
 */
#include "widgets/KeshAlertView.h"

#include <algorithm>
#include <numbers>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Transform3D.h"
#include "widgets/ColorExtend.h"
#include "widgets/KeshWindow.h"
#include "widgets/Tools.h"

namespace {

// Only the starting panel size: layoutSubviews keeps the width and recomputes the height from the
// content.
constexpr double kPanelWidth = 280;
constexpr double kPanelHeight = 180;
constexpr double kInset = 17;
constexpr double kButtonHeight = 36;
constexpr double kButtonGap = 6;
// The backVIEW's alpha once dimmed, reached over kDimmingSeconds and faded back to 0 on hide.
constexpr double kDimmedAlpha = 0.5;
constexpr double kDimmingSeconds = 0.15;

using ui::AnimationOptions;
using ui::Transform3D;

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

// A small negative m34 gives rotations depth, so a flipped panel's far edge looks smaller.
Transform3D perspective() {
  Transform3D t;
  t.m34 = -0.002;
  return t;
}

// Rotates about the y axis when aboutVerticalAxis is true and the x axis otherwise, then adds
// perspective; flip(0, …) is perspective alone.
Transform3D flip(double degrees, bool aboutVerticalAxis) {
  return Transform3D::makeRotation(radians(degrees), aboutVerticalAxis ? 0 : 1, aboutVerticalAxis ? 1 : 0, 0)
      .concat(perspective());
}

// A spin about z combined with a shift; show type 4 starts from tumble(70, 20, −500).
Transform3D tumble(double degrees, double tx, double ty) {
  return Transform3D::makeRotation(radians(degrees), 0, 0, 1).concat(Transform3D::makeTranslation(tx, ty, 0));
}

Transform3D moveX(double tx) { return Transform3D::makeTranslation(tx, 0, 0); }

// One stage of a show or hide; each starts when the one before has ended.
struct Step {
  double duration;
  AnimationOptions options;
  std::function<void()> changes;
};

// Each stage's completion calls this with the next index, and an index equal to the count runs
// done, so an empty list runs done at once. The shared const vector keeps the stages alive across
// the asynchronous completions.
void runSteps(std::shared_ptr<const std::vector<Step>> steps, std::size_t index, std::function<void()> done) {
  if (index == steps->size()) {
    if (done) done();
    return;
  }
  const Step& step = (*steps)[index];
  // A stage cut short still hands over to the next, so that a hide always
  // ends in its clean-up.
  ui::View::animate(step.duration, 0, step.options, step.changes, [steps, index, done = std::move(done)](bool) mutable {
    runSteps(std::move(steps), index + 1, std::move(done));
  });
}

// Cancel and close titles get the dark text colour; every other title gets the accent colour.
bool isCancelTitle(const std::string& title) { return title == "取消" || title == "关闭"; }

}  // namespace

// A missing subtitle becomes empty text, which layoutSubviews gives no height.
std::shared_ptr<KeshAlertView> KeshAlertView::dialogWithTitle(const std::string& title,
                                                              const std::optional<std::string>& subtitle,
                                                              const std::vector<std::string>& buttonArray) {
  return dialogWithAttrTitle(
      graphics::AttributedText::plain(title, graphics::Font::named("Arial-BoldMT", 18)),
      graphics::AttributedText::plain(subtitle.value_or(""), graphics::Font::named("ArialMT", 15)), buttonArray);
}

// Buttons are added in array order, so the index handed to the handlers is the position in
// buttonArray.
std::shared_ptr<KeshAlertView> KeshAlertView::dialogWithAttrTitle(const graphics::AttributedText& title,
                                                                  const graphics::AttributedText& subAttrtitle,
                                                                  const std::vector<std::string>& buttonArray) {
  auto alert = std::make_shared<KeshAlertView>(title, subAttrtitle);
  for (auto& buttonTitle : buttonArray) alert->addButtonWithTitle(buttonTitle);
  return alert;
}

// The panel starts 280 by 180, centred in the application frame, white, with rounded clipping
// corners. One light grey image serves as the pressed and selected background of every button.
KeshAlertView::KeshAlertView()
    : buttonAntherTextColor_(getColor("ea5c1e")),
      buttonCancelTextColor_(getColor("222334")),
      blerView_(std::make_shared<ui::View>()),
      titleLable_(std::make_shared<ui::Label>()),
      subTitleLable_(std::make_shared<ui::Label>()),
      tipImageV_(std::make_shared<ui::ImageView>()),
      imageLightForBtn_(Tools::createImageWithColor(getColor("d9d9d9"))) {
  // Only a first place: layoutSubviews re-centres the panel on the main window before each show.
  const graphics::Rect app = ui::Screen::main().applicationFrame();
  blerView_->setFrame(graphics::Rect{app.minX() + (app.width() - kPanelWidth) / 2,
                                     app.minY() + (app.height() - kPanelHeight) / 2, kPanelWidth, kPanelHeight}
                          .integral());
  blerView_->setBackgroundColor(graphics::Color::white());
  blerView_->layer().setCornerRadius(8);
  blerView_->setClipsToBounds(true);

  titleLable_->setBackgroundColor(graphics::Color::clear());
  blerView_->addSubview(titleLable_);
  blerView_->addSubview(tipImageV_);

  subTitleLable_->setBackgroundColor(graphics::Color::clear());
  // Zero lines lets the subtitle wrap to the height layoutSubviews measured.
  subTitleLable_->setNumberOfLines(0);
  subTitleLable_->setTextAlignment(graphics::TextAlignment::Center);
  blerView_->addSubview(subTitleLable_);
}

KeshAlertView::KeshAlertView(const graphics::AttributedText& title, const graphics::AttributedText& subtitle)
    : KeshAlertView() {
  setTitle(title);
  setSubtitle(subtitle);
}

void KeshAlertView::setTitle(const graphics::AttributedText& title) {
  // The copy is kept because layoutSubviews measures title_, not the label.
  title_ = title;
  titleLable_->setAttributedText(title_);
}

void KeshAlertView::setSubtitle(const graphics::AttributedText& subtitle) {
  subtitle_ = subtitle;
  subTitleLable_->setAttributedText(subtitle_);
}

// The button starts as wide as the panel. Its tap is wired through a weak reference, so the button
// the alert owns does not keep the alert alive. Returns the new index, 0 for the first. The button
// joins the panel only in layoutButtons.
int KeshAlertView::addButtonWithTitle(const std::string& title) {
  auto button = std::make_shared<ui::Button>(graphics::Rect{0, 0, blerView_->bounds().width(), kButtonHeight});
  button->titleLabel()->setFont(graphics::Font::systemFont(18));
  button->setTitle(title, ui::ControlState::Normal);
  const graphics::Color pressedTitle = getColor("7d7d7d");
  button->setTitleColor(pressedTitle, ui::ControlState::Highlighted);
  button->setTitleColor(pressedTitle, ui::ControlState::Disabled);
  button->setBackgroundImage(imageLightForBtn_, ui::ControlState::Selected);
  button->setBackgroundImage(imageLightForBtn_, ui::ControlState::Highlighted);
  std::weak_ptr<KeshAlertView> weak = weak_from_this();
  button->addTarget(
      [weak](ui::Control& sender) {
        if (auto alert = weak.lock()) alert->buttonTapped(sender);
      },
      ui::ControlEvent::TouchUpInside);
  // The border takes the title's colour, so a cancel button is outlined dark and the others in the
  // accent colour.
  const graphics::Color color = isCancelTitle(title) ? buttonCancelTextColor_ : buttonAntherTextColor_;
  button->setTitleColor(color, ui::ControlState::Normal);
  button->layer().setBorderWidth(1);
  button->layer().setBorderColor(color);
  button->layer().setCornerRadius(5);
  buttons_.push_back(button);
  return static_cast<int>(buttons_.size()) - 1;
}

void KeshAlertView::setPressingImage(const graphics::Image& image) { tipImageV_->setImage(image); }

// The plain forms reuse the last stored type. The with-animation forms store theirs, so a later
// plain hide mirrors the show.
void KeshAlertView::showWithCompletionBlock(CompletionBlock completion) {
  animateWithType(animationType_, true, std::move(completion));
}

void KeshAlertView::showWithAnimation(int type, CompletionBlock completion) {
  animationType_ = type;
  animateWithType(type, true, std::move(completion));
}

void KeshAlertView::hideWithCompletionBlock(CompletionBlock completion) {
  animateWithType(animationType_, false, std::move(completion));
}

void KeshAlertView::hideWithAnimation(int type, CompletionBlock completion) {
  animationType_ = type;
  animateWithType(type, false, std::move(completion));
}

// A show lays out first, so the animation ends at the final place and size; a hide keeps the
// current layout.
void KeshAlertView::animateWithType(int type, bool show, CompletionBlock completion) {
  if (show) {
    layoutSubviews();
    blerView_->layoutIfNeeded();
    animateShow(type, std::move(completion));
  } else {
    animateHide(type, std::move(completion));
  }
}

// Each case sets a starting pose, makes a fresh window through showBler(true), and lists stages
// that end at the identity pose. Type 1 grows from 97 %. Types 2 and 3 swing in from 70° with
// shrinking overshoots (−25°, 12°, −8°). Type 4 tumbles in from a turned, shifted pose. Types 5
// and 6 slide in from 200 points right or left, passing 5 points beyond. Any other type fades in
// while growing to 110 %, dips to 90 % and settles.
void KeshAlertView::animateShow(int type, CompletionBlock completion) {
  auto panel = blerView_;
  auto& layer = panel->layer();
  std::vector<Step> steps;
  switch (type) {
    case 1:
      showBler(true);
      panel->setTransform(graphics::AffineTransform::makeScale(0.97, 0.97));
      steps = {{0.15, AnimationOptions::None, [panel] {
                  panel->setTransform(graphics::AffineTransform::identity());
                  panel->setAlpha(1);
                }}};
      break;
    case 2:
    case 3: {
      const bool vertical = type == 2;
      layer.setZPosition(100);
      // It starts edge-on at 70° and transparent.
      layer.setTransform(flip(70, vertical));
      panel->setAlpha(0);
      showBler(true);
      steps = {{0.2, AnimationOptions::None,
                [panel, vertical] {
                  panel->layer().setTransform(flip(-25, vertical));
                  panel->setAlpha(1);
                }},
               {0.13, AnimationOptions::None, [panel, vertical] { panel->layer().setTransform(flip(12, vertical)); }},
               {0.1, AnimationOptions::None, [panel, vertical] { panel->layer().setTransform(flip(-8, vertical)); }},
               {0.1, AnimationOptions::None, [panel, vertical] { panel->layer().setTransform(flip(0, vertical)); }}};
      break;
    }
    case 4:
      showBler(true);
      layer.setTransform(tumble(70, 20, -500));
      steps = {
          {0.3, AnimationOptions::CurveEaseOut, [panel] { panel->layer().setTransform(Transform3D::identity()); }}};
      break;
    case 5:
    case 6: {
      const double side = type == 5 ? 1 : -1;
      showBler(true);
      layer.setTransform(moveX(200 * side));
      steps = {{0.15, AnimationOptions::CurveEaseOut, [panel, side] { panel->layer().setTransform(moveX(-5 * side)); }},
               {0.1, AnimationOptions::None, [panel] { panel->layer().setTransform(Transform3D::identity()); }}};
      break;
    }
    default:
      showBler(true);
      panel->setAlpha(0);
      steps = {
          {0.17, AnimationOptions::None,
           [panel] {
             panel->layer().setTransform(Transform3D::makeScale(1.1, 1.1, 1));
             panel->setAlpha(1);
           }},
          {0.12, AnimationOptions::None, [panel] { panel->layer().setTransform(Transform3D::makeScale(0.9, 0.9, 1)); }},
          {0.1, AnimationOptions::None, [panel] { panel->layer().setTransform(Transform3D::identity()); }}};
      break;
  }
  // The completion holds the alert, so it lasts through the chain even if the caller lets go.
  auto self = shared_from_this();
  runSteps(std::make_shared<const std::vector<Step>>(std::move(steps)), 0, [self, completion = std::move(completion)] {
    if (completion) completion();
  });
}

// hiding_ is set first, so a show's window appearance that is still queued does not run. Exits: 1
// shrinks to 97 % and fades; 2 and 3 tilt back 10°, then swing to 70° while fading; 4 tumbles the
// other way; 5 and 6, after a 5-point nudge, slide 400 points left or right; any other swells to
// 110 %, then fades at normal size.
void KeshAlertView::animateHide(int type, CompletionBlock completion) {
  hiding_ = true;
  auto panel = blerView_;
  std::vector<Step> steps;
  switch (type) {
    case 1:
      showBler(false);
      steps = {{0.15, AnimationOptions::None, [panel] {
                  panel->setTransform(graphics::AffineTransform::makeScale(0.97, 0.97));
                  panel->setAlpha(0);
                }}};
      break;
    case 2:
    case 3: {
      const bool vertical = type == 2;
      showBler(false);
      panel->layer().setZPosition(100);
      panel->setAlpha(1);
      steps = {{0.08, AnimationOptions::None, [panel, vertical] { panel->layer().setTransform(flip(-10, vertical)); }},
               {0.17, AnimationOptions::None, [panel, vertical] {
                  panel->layer().setTransform(flip(70, vertical));
                  panel->setAlpha(0);
                }}};
      break;
    }
    case 4:
      showBler(false);
      steps = {{0.3, AnimationOptions::CurveEaseOut, [panel] { panel->layer().setTransform(tumble(-70, -20, 500)); }}};
      break;
    case 5:
    case 6: {
      // Both slides start with the same nudge to the right.
      const double away = type == 5 ? -400 : 400;
      showBler(false);
      steps = {{0.1, AnimationOptions::None, [panel] { panel->layer().setTransform(moveX(5)); }},
               {0.15, AnimationOptions::CurveEaseIn, [panel, away] { panel->layer().setTransform(moveX(away)); }}};
      break;
    }
    default:
      showBler(false);
      steps = {
          {0.1, AnimationOptions::None, [panel] { panel->layer().setTransform(Transform3D::makeScale(1.1, 1.1, 1)); }},
          {0.15, AnimationOptions::None, [panel] {
             panel->layer().setTransform(Transform3D::identity());
             panel->setAlpha(0);
           }}};
      break;
  }
  auto self = shared_from_this();
  runSteps(std::make_shared<const std::vector<Step>>(std::move(steps)), 0, [self, completion = std::move(completion)] {
    // Every hide ends in cleanup before the caller's completion.
    self->cleanup();
    if (completion) completion();
  });
}

// The title is measured twice: wrapped, to get its height, then on one run at that height, to get
// a width capped at the content width. The image is a square of the title's height just left of
// it. With a 280-point panel the content width is 246, so a title 20 high and 100 wide gets (90,
// 27, 110, 22) and its image (68, 27, 22, 22).
void KeshAlertView::layoutSubviews() {
  const double panelWidth = blerView_->bounds().width();
  const double contentWidth = panelWidth - 2 * kInset;

  if (!title_.text.empty()) {
    const double h = graphics::measureText(title_, {contentWidth, graphics::kUnlimited}).height;
    const graphics::TextOptions oneRun{graphics::TextAlignment::Left, graphics::LineBreakMode::TruncateTail, 0};
    const double w = std::min(contentWidth, graphics::measureText(title_, {graphics::kUnlimited, h}, oneRun).width);
    layout_.titleRect = {(panelWidth - w) / 2, kInset + 10, w + 10, h + 2};
  } else {
    layout_.titleRect = {(panelWidth - contentWidth) / 2, kInset, contentWidth + 10, 0};
  }
  titleLable_->setFrame(layout_.titleRect);

  const graphics::Rect& t = layout_.titleRect;
  layout_.imageRect = {t.minX() - t.height(), t.minY(), t.height(), t.height()};
  tipImageV_->setFrame(layout_.imageRect);

  // With no title the subtitle starts at 35; otherwise it starts at the title's bottom.
  const double top = t.height() > 0 ? t.maxY() : 35;
  if (!subtitle_.text.empty()) {
    const double g = graphics::measureText(subtitle_, {contentWidth, graphics::kUnlimited}).height;
    layout_.subtitleRect = {kInset, top + 10, contentWidth, g + 2};
  } else {
    layout_.subtitleRect = {kInset, top, contentWidth, 0};
  }
  subTitleLable_->setFrame(layout_.subtitleRect);

  // Continuing the example: top 49, and a subtitle measured at 40 spans 59 to 101. The buttons
  // then run from 147.5 to 183.5, and the panel is 198.5 high before rounding outward.
  const double rowY = layout_.subtitleRect.maxY() + 46.5;
  // With no buttons the row has zero height, and the panel ends 15 points below the spacing.
  const double rowHeight = buttons_.empty() ? 0 : kButtonHeight;
  layout_.buttonRect = {kInset, rowY, contentWidth, rowHeight};
  layoutButtons(rowY, rowHeight, contentWidth);

  // Placed by bounds and centre, so that a transform left on the panel by
  // an animation cut short does not skew its place.
  const double panelHeight = rowY + rowHeight + 15;
  auto main = ui::Application::shared().mainWindow();
  // Centred on the main window, or on the screen when there is none.
  const graphics::Rect screen = main ? main->bounds() : ui::Screen::main().bounds();
  const graphics::Rect frame =
      graphics::Rect{screen.midX() - panelWidth / 2, screen.midY() - panelHeight / 2, panelWidth, panelHeight}
          .integral();
  blerView_->setBounds({0, 0, frame.width(), frame.height()});
  blerView_->setCenter(frame.center());
  blerView_->setNeedsDisplay();
}

// Two or more buttons share the content width with 6-point gaps: two in 246 points are 120 wide
// each, at x 17 and 143. A single button is half the content width, centred.
void KeshAlertView::layoutButtons(double rowY, double rowHeight, double contentWidth) {
  const double panelWidth = blerView_->bounds().width();
  const auto n = static_cast<double>(buttons_.size());
  const double width = (contentWidth - kButtonGap * (n - 1)) / n;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    const graphics::Rect frame =
        buttons_.size() == 1
            ? graphics::Rect{(panelWidth - contentWidth / 2) / 2, rowY, contentWidth / 2, rowHeight}
            : graphics::Rect{kInset + static_cast<double>(i) * (width + kButtonGap), rowY, width, rowHeight};
    buttons_[i]->setFrame(frame.integral());
    buttons_[i]->setAutoresizingMask(ui::Autoresizing::FlexibleBottomMargin);
    // Buttons join the panel only here, so they appear only after a layout.
    blerView_->addSubview(buttons_[i]);
  }
}

// self keeps the alert alive through handlers that may drop its last outside reference. The
// will-disappear handler runs before the main one. Without a will-disappear handler the alert
// hides itself; with one it doesn't hide here.
void KeshAlertView::buttonTapped(ui::Control& button) {
  auto self = shared_from_this();
  const auto it = std::find_if(buttons_.begin(), buttons_.end(), [&](auto& b) { return b.get() == &button; });
  // A control not among the buttons is ignored.
  if (it == buttons_.end()) return;
  const int index = static_cast<int>(it - buttons_.begin());
  // Copies: a handler may replace the handlers.
  const HandlerBlock willDisappear = willDisapearblock_;
  const HandlerBlock handler = block_;
  if (willDisappear) willDisappear(index, *this);
  if (handler) handler(index, *this);
  if (!willDisappear) hide();
}

// A hide only fades window_'s backVIEW, if there is a window. A show builds a fresh full-screen
// window each time, hands it the alert and puts the panel in it. On a later main-queue turn the
// window becomes visible and the backVIEW dims to half.
void KeshAlertView::showBler(bool show) {
  if (!show) {
    if (window_) {
      std::weak_ptr<ui::View> back = window_->backVIEW();
      ui::View::animate(kDimmingSeconds, 0, AnimationOptions::LayoutSubviews, [back] {
        if (auto view = back.lock()) view->setAlpha(0);
      });
    }
    return;
  }
  // A new show clears the hiding flag, so its own queued appearance can run.
  hiding_ = false;
  auto window = std::make_shared<KeshWindow>(ui::Screen::main().bounds());
  // cleanup undoes this by passing nullptr.
  window->setParasiteObject(shared_from_this());
  // One level above the alert level, so the panel covers other alerts.
  window->setWindowLevel(ui::Window::kLevelAlert + 1);
  window->setOpaque(false);
  window_ = window;
  window->addSubview(blerView_);
  // Only when nonForceUserOpt_ is set can a tap outside the panel dismiss the alert.
  if (nonForceUserOpt_) {
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget(shared_from_this(), &KeshAlertView::handleSingleFingerEvent);
    window->addGestureRecognizer(tap);
  }
  std::weak_ptr<KeshAlertView> weakSelf = weak_from_this();
  std::weak_ptr<KeshWindow> weakWindow = window;
  foundation::dispatchMain([weakSelf, weakWindow] {
    auto self = weakSelf.lock();
    auto w = weakWindow.lock();
    // A hide (or a newer show) that came first keeps this window off the screen.
    if (!self || !w || self->hiding_ || self->window_ != w) return;
    w->makeKeyAndVisible();
    std::weak_ptr<ui::View> panel = self->blerView_;
    ui::View::animate(
        kDimmingSeconds, 0, AnimationOptions::LayoutSubviews, [w] { w->backVIEW()->setAlpha(kDimmedAlpha); },
        [weakWindow, panel](bool) {
          auto win = weakWindow.lock();
          auto p = panel.lock();
          // Once dimming ends, the panel is raised above the backVIEW.
          if (win && p) win->bringSubviewToFront(p.get());
        });
  });
}

// The layer transform and alpha are reset, so the next show starts from the identity pose. window_
// is moved out, so the alert no longer refers to it, and key status returns to the main window.
void KeshAlertView::cleanup() {
  // self keeps the alert alive while the window's hold on it is dropped below.
  auto self = shared_from_this();
  blerView_->layer().setTransform(Transform3D::identity());
  blerView_->setAlpha(1);
  // The window is hidden and let go of the alert here, not only released:
  // something else (a touch under way) may still hold it for a moment.
  if (auto window = std::move(window_)) {
    window->setHidden(true);
    window->setParasiteObject(nullptr);
  }
  if (auto main = ui::Application::shared().mainWindow()) main->makeKeyWindow();
}

void KeshAlertView::handleSingleFingerEvent(ui::GestureRecognizer& tap) {
  // The location is in panel coordinates, so a tap at (−3, 10) is outside and hides the alert.
  const graphics::Point p = tap.locationInView(blerView_.get());
  if (p.x >= 0 && p.y >= 0 && blerView_->bounds().contains(p)) return;
  hide();
}
