/*
 * Runs the overlay shown over the window at launch, in one of two modes picked by isAdvertisement
 * before the view loads. In advertisement mode a placeholder picture for the screen class sits
 * under an empty, tappable image view; link() later loads the remote picture into it, starts a
 * timer that removes the overlay, and adds a skip button once the load finishes. In guide mode a
 * paging scroll view holds kGuidePages full-width pictures with a page control; scrolling past the
 * last page asks the shared app to show home, once. Tap, button and scroll callbacks all need the
 * controller to be owned by a shared_ptr, since they go through shared_from_this().
 */
#include "shell/IntroViewController.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"
#include "shell/AppShared.h"
#include "widgets/ColorExtend.h"
#include "widgets/ScreenSize.h"

namespace {

// The screen classes, by the whole points of the bounds' height below the
// status bar.
int screenClass() { return static_cast<int>(screenHeight() - ui::Screen::kStatusBarHeight); }

}  // namespace

IntroViewController::~IntroViewController() {
  // A timer id of 0 means none is pending; the fired timer resets it to 0 itself.
  if (dismissTimer_ != 0) foundation::RunLoop::main().cancelTimer(dismissTimer_);
}

std::string IntroViewController::screenClassPicture() {
  // Any height other than the three listed classes, larger or smaller, falls to the default
  // picture.
  switch (screenClass()) {
    case 460: return "iphone4";
    case 548: return "iphone5";
    case 647: return "iphone6";
    default: return "iphone6p";
  }
}

// For example page 1 gives "intro1.png".
std::string IntroViewController::guidePicture(int page) { return "intro" + std::to_string(page) + ".png"; }

int IntroViewController::wantedAdHeight() {
  const auto& screen = ui::Screen::main();
  // A 414-point-wide application frame skips the class table: a bounds height of 736 gives 2208.
  if (screen.applicationFrame().width() == 414) return 3 * static_cast<int>(screen.bounds().height());
  // Otherwise the height follows the class, for example a class of 548 gives 1136.
  switch (screenClass()) {
    case 460: return 960;
    case 548: return 1136;
    case 647: return 1334;
    default: return 2208;
  }
}

void IntroViewController::loadView() { setView(std::make_shared<ui::View>(ui::Screen::main().bounds())); }

void IntroViewController::viewDidLoad() {
  view()->setBackgroundColor(graphics::Color::white());
  // A tap on the advertisement does nothing until link() sets a link.
  m_link.clear();
  if (isAdvertisement) buildAdvertisement();
  else buildGuide();
}

void IntroViewController::buildAdvertisement() {
  const graphics::Rect frame = view()->frame();
  // The advertised picture's view starts empty and lies above the placeholder, so the placeholder
  // shows until link() loads a picture, and only this view takes the tap.
  GGimgView = std::make_shared<ui::ImageView>(frame);
  GGimgView->setUserInteractionEnabled(true);
  defaultImage = screenClassPicture();
  auto placeholder = std::make_shared<ui::ImageView>(frame);
  placeholder->setImage(graphics::Image::named(defaultImage));
  view()->addSubview(placeholder);
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  // The recogniser holds the controller as its target.
  tap->addTarget(std::static_pointer_cast<IntroViewController>(shared_from_this()),
                 &IntroViewController::myggGestureTap);
  GGimgView->addGestureRecognizer(tap);
  view()->addSubview(GGimgView);
}

void IntroViewController::buildGuide() {
  const double W = screenWidth();
  const double H = screenHeight();
  scrollView_ = std::make_shared<ui::ScrollView>(graphics::Rect{0, 0, W, H});
  scrollView_->setPagingEnabled(true);
  scrollView_->setDelegate(std::static_pointer_cast<IntroViewController>(shared_from_this()));
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setShowsVerticalScrollIndicator(false);
  // The content is kGuidePages screens wide, so the last page starts at an offset of 2 W.
  scrollView_->setContentSize({kGuidePages * W, H});
  scrollView_->setBackgroundColor(graphics::Color::white());
  view()->addSubview(scrollView_);
  for (int i = 0; i < kGuidePages; ++i) {
    // Each picture is W by 1.775 W, centred vertically: with W = 320 it is 568 high and starts at
    // H/2 − 284.
    auto page = std::make_shared<ui::ImageView>(graphics::Rect{i * W, H * 0.5 - W * 0.8875, W, W * 1.775});
    scrollView_->addSubview(page);
    // A new reader's first frame shows the first page: the later pages'
    // pictures, each a full screen to decode, come on the next turn.
    if (i == 0) {
      page->setImage(graphics::Image::named(guidePicture(i)));
    } else {
      // Weak, so a page already released when the posted block runs is skipped.
      std::weak_ptr<ui::ImageView> later = page;
      foundation::RunLoop::main().post([later, i] {
        if (auto shown = later.lock()) shown->setImage(graphics::Image::named(guidePicture(i)));
      });
    }
  }
  // The control starts 34 points above the bottom and is 44 high, so it runs 10 points past the
  // screen's bottom edge.
  pageControl = std::make_shared<ui::PageControl>(graphics::Rect{0, H - 34, W, 44});
  pageControl->setNumberOfPages(kGuidePages);
  pageControl->setCurrentPage(0);
  pageControl->setCurrentPageIndicatorTintColor(getColor("ffffff"));
  pageControl->setPageIndicatorTintColor(graphics::Color::gray());
  view()->addSubview(pageControl);
}

void IntroViewController::link(const std::string& link, const std::string& picurl, int delay) {
  m_link = link;
  picUrl = picurl;
  // Before the view loads only the link and URL are stored; no timer starts and no picture loads.
  if (!isViewLoaded()) return;
  std::weak_ptr<IntroViewController> weak = std::static_pointer_cast<IntroViewController>(shared_from_this());
  // A second call replaces the pending dismissal, so at most one timer is active; a negative delay
  // counts as 0.
  if (dismissTimer_ != 0) foundation::RunLoop::main().cancelTimer(dismissTimer_);
  dismissTimer_ = foundation::RunLoop::main().addTimer(
      std::chrono::duration_cast<foundation::Duration>(std::chrono::seconds(std::max(delay, 0))), [weak] {
        if (auto me = weak.lock()) {
          // Reset first so the destructor does not cancel a timer that has already fired.
          me->dismissTimer_ = 0;
          me->dissmiss();
        }
      });
  // The skip button is added when the load completes, whatever the error argument says.
  ui::setImageWithURL(GGimgView, picUrl, {}, [weak](const graphics::Image&, ui::ImageLoadError) {
    if (auto me = weak.lock()) me->addSkipButton();
  });
}

void IntroViewController::addSkipButton() {
  // Repeated completions add only one button.
  if (skipButton_) return;
  const double W = screenWidth();
  const double Wb = ui::Screen::main().bounds().width();
  // Size scales with the bounds width against 414: at 414 the button is 100 by 35, placed 15
  // points from the right edge and 35 from the top.
  skipButton_ = std::make_shared<ui::Button>(
      graphics::Rect{W - 15 - Wb * 100 / 414, 35, Wb * 100 / 414, Wb * 35 / 414});
  skipButton_->layer().setCornerRadius(3);
  skipButton_->setClipsToBounds(true);
  const graphics::Image skip = graphics::Image::named("skipBtn");
  skipButton_->setBackgroundImage(skip, ui::ControlState::Normal);
  skipButton_->setBackgroundImage(skip, ui::ControlState::Highlighted);
  skipButton_->addTarget(std::static_pointer_cast<IntroViewController>(shared_from_this()),
                         &IntroViewController::clickSkip, ui::ControlEvent::TouchUpInside);
  // The button lies on the advertised picture's view, so it goes when that view is removed.
  GGimgView->addSubview(skipButton_);
}

void IntroViewController::clickSkip() { dissmiss(); }

void IntroViewController::dissmiss() {
  // Only the view leaves its superview; the timer, if one is still pending, stays pending.
  if (isViewLoaded()) view()->removeFromSuperview();
}

void IntroViewController::myggGestureTap() {
  // An empty link or "#" means the picture has nowhere to go, and the overlay stays.
  if (m_link.empty() || m_link == "#") return;
  // The app is told of the link before the overlay is removed.
  foundation::NotificationCenter::defaultCenter().post(AppShared::kPushAdNotification, m_link);
  dissmiss();
}

void IntroViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
  // An offset beyond 2 W can only come from dragging past the last page; with W = 320, 641
  // qualifies and 640 does not.
  if (leftGuide_ || scrollView.contentOffset().x <= 2 * screenWidth()) return;
  leftGuide_ = true;
  if (auto app = AppShared::shared()) app->showHome();
}

void IntroViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
  // The page is the offset in whole screen widths, truncated: 700 with W = 320 gives page 2.
  pageControl->setCurrentPage(static_cast<int>(scrollView.contentOffset().x /
                                               screenWidth()));
}
