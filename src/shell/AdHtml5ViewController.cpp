/*
 * Shows one web page inside the app under a title bar of its own. When the view loads, a web view
 * fills the screen below the top bars, and it loads the address only if that address is an http or
 * https one. initNavBar replaces the stack's back button with three buttons in a custom title
 * view. Each button reaches the screen through a weak pointer, so a tap after the screen is gone
 * does nothing. Going back first walks the page's own history and leaves the screen only from its
 * first page.
 */
#include "shell/AdHtml5ViewController.h"

#include <cctype>

#include "platform/foundation/UrlEscape.h"
#include "platform/ui/BarGeometry.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/web/WebView.h"
#include "widgets/ListThumbnail.h"
#include "widgets/ScreenSize.h"

namespace {

// Only web pages open here: an address of any other scheme (file, data,
// a custom one) is never handed to the web view.
bool isWebAddress(const std::string& url) {
  auto startsWith = [&](const char* scheme) {
    const std::string s = scheme;
    if (url.size() <= s.size()) return false;
    for (std::size_t i = 0; i < s.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != s[i]) return false;
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

std::shared_ptr<ui::Button> makeTitleButton(const graphics::Rect& frame) {
  auto button = std::make_shared<ui::Button>(frame);
  button->setBackgroundColor(graphics::Color::clear());
  return button;
}

// Builds on the clear title button and adds a 15-point title, used for the "返回" and "关闭" words.
std::shared_ptr<ui::Button> makeWordButton(const graphics::Rect& frame, const std::string& title) {
  auto button = makeTitleButton(frame);
  button->setTitle(title, ui::ControlState::Normal);
  button->titleLabel()->setFont(graphics::Font::systemFont(15));
  return button;
}

// The target holds only a weak pointer, so the buttons never keep the screen alive. The sender is
// cast to a Button; a sender of any other type arrives as null, and both handlers ignore their
// argument.
void onTap(ui::Button& button, std::weak_ptr<AdHtml5ViewController> screen,
           void (AdHtml5ViewController::*method)(ui::Button*)) {
  button.addTarget(
      [screen, method](ui::Control& sender) {
        if (auto s = screen.lock()) ((*s).*method)(dynamic_cast<ui::Button*>(&sender));
      },
      ui::ControlEvent::TouchUpInside);
}

}  // namespace

AdHtml5ViewController::AdHtml5ViewController() = default;
AdHtml5ViewController::~AdHtml5ViewController() = default;

void AdHtml5ViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  const double W = screenWidth();
  const double H = screenHeight();
  // The page area is the whole screen less the top bars, which this screen does not hide.
  webView_ = std::make_shared<web::WebView>(graphics::Rect{0, 0, W, H - ui::kTopBarsHeight});
  webView_->setScalesPageToFit(true);
  webView_->setPicturePlaceholder(listPlaceholder());
  // The address is escaped before the request is made. Any other scheme leaves the web view empty.
  if (isWebAddress(url_)) webView_->loadRequest(foundation::escapeUrl(url_));
  view()->addSubview(webView_);
}

void AdHtml5ViewController::initNavBar() {
  // The stack's own back button is hidden, since the title view built below carries its own back
  // buttons.
  navigationItem()->setHidesBackButton(true);
  const double W = screenWidth();
  auto titleView = std::make_shared<ui::View>(graphics::Rect{0, 0, W, ui::kNavigationBarHeight});
  // Taken from shared_from_this, so initNavBar must run after the screen is owned by a shared_ptr.
  std::weak_ptr<AdHtml5ViewController> self = std::static_pointer_cast<AdHtml5ViewController>(shared_from_this());

  auto arrow = makeTitleButton({5, 0, 44, 44});
  const graphics::Image image = graphics::Image::named("back");
  arrow->setImage(image, ui::ControlState::Normal);
  arrow->setImage(image, ui::ControlState::Highlighted);
  arrow->setImageEdgeInsets({11, 5, 11, 25});
  onTap(*arrow, self, &AdHtml5ViewController::goBackBtnClick);
  titleView->addSubview(arrow);

  // The arrow image and the "返回" word sit side by side and share one handler, which widens the
  // touch area for going back.
  auto backWord = makeWordButton({28, 0, 36, 44}, "返回");
  onTap(*backWord, self, &AdHtml5ViewController::goBackBtnClick);
  titleView->addSubview(backWord);

  auto close = makeWordButton({70, 0, 36, 44}, "关闭");
  onTap(*close, self, &AdHtml5ViewController::closeBtnClick);
  titleView->addSubview(close);

  navigationItem()->setTitleView(titleView);
}

void AdHtml5ViewController::goBackBtnClick(ui::Button*) {
  // While the page has history, a tap only goes back one page. The screen is popped, with
  // animation, only once the first page is reached.
  if (webView_ && webView_->canGoBack()) {
    webView_->goBack();
    return;
  }
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void AdHtml5ViewController::closeBtnClick(ui::Button*) {
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}
