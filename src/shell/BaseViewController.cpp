/*
 * The shared base of the screens. viewDidLoad sets the frame below the bars, installs the back
 * button through the initNavBar hook and watches the keyboard through weak observers.
 * createCommentViewWithCommentCount builds the comment bar: a dim overlay, the text box, the count
 * button and the share button. The keyboard handlers then grow the bar above the keyboard, with a
 * lazily made send button, and shrink it back. The comment titles and the sending state live in
 * two fields that showCommentButtons applies to whichever buttons exist, so either can be set
 * before or after those buttons are built.
 */
#include "shell/BaseViewController.h"

#include <any>
#include <cstdio>

#include "platform/foundation/Log.h"
#include "platform/net/RequestQueue.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/BarGeometry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PlaceholderTextView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "widgets/ColorExtend.h"
#include "widgets/ScreenSize.h"
#include "widgets/Tools.h"

namespace {

// The comment bar's height while typing; it holds the 72-point text box and the send button, which
// ends at y = 128.
constexpr double kEditingHeight = 138;
constexpr double kBarAnimation = 0.25;
constexpr const char* kSendTitle = "发表";
constexpr const char* kSendingTitle = "发送中...";

// A screen outside a navigation stack counts as showing the bar, as the
// comment bar's places assume one.
bool navigationBarHidden(const ui::ViewController& screen) {
  // Outside a navigation stack, nav is null and the function answers false.
  auto nav = screen.navigationController();
  return nav && nav->isNavigationBarHidden();
}

// The bottom edge the comment bar sits against: the screen's, less the
// bars on top while the navigation bar shows.
double barBottom(const ui::ViewController& screen) {
  // Example: with a screen height of 568 and the navigation bar showing, the bar's bottom edge is
  // 568 - kTopBarsHeight.
  return navigationBarHidden(screen) ? screenHeight() : screenHeight() - ui::kTopBarsHeight;
}

void setThinBorder(ui::View& view, double width, const char* hex) {
  view.layer().setBorderWidth(width);
  view.layer().setBorderColor(getColor(hex));
}

void setBoxLook(ui::View& view) {
  view.setBackgroundColor(graphics::Color::clear());
  setThinBorder(view, 1, "d2d2d2");
  view.layer().setCornerRadius(1);
}

}  // namespace

// The request queue is made at construction, so it exists before viewDidLoad.
BaseViewController::BaseViewController() : netQueue_(net::RequestQueue::make(4)) {}

BaseViewController::~BaseViewController() = default;

void BaseViewController::reclaimTabBarSpace() {
  const graphics::Rect bounds = view()->bounds();
  // viewDidLoad shortened the view by kTabBarHeight unless the bottom bar is hidden, so only that
  // case gets the height back. The origin is reset to 0,0 either way.
  const double kept = hidesBottomBarWhenPushed() ? 0 : ui::kTabBarHeight;
  view()->setFrame({0, 0, bounds.width(), bounds.height() + kept});
}

void BaseViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  view()->setBackgroundColor(graphics::Color::white());

  const graphics::Rect app = ui::Screen::main().applicationFrame();
  char height[64];
  std::snprintf(height, sizeof height, "%f", app.height());
  foundation::log(height);

  auto nav = navigationController();
  // The bar height is read before initNavBar runs; a screen outside a stack counts it as 0.
  const float navH = nav ? static_cast<float>(nav->navigationBar()->frame().height()) : 0.0f;
  initNavBar();
  const double bottomBar = hidesBottomBarWhenPushed() ? 0 : ui::kTabBarHeight;
  // The frame is the application frame less the navigation bar and, unless the bottom bar is
  // hidden, the tab bar.
  view()->setFrame({app.x(), app.y(), app.width(), app.height() - navH - bottomBar});

  isWriteingComment = false;

  // Weak, so the observation ends with the screen.
  std::weak_ptr<BaseViewController> weak = std::static_pointer_cast<BaseViewController>(shared_from_this());
  auto& center = foundation::NotificationCenter::defaultCenter();
  center.addObserver(weak, ui::kKeyboardWillShowNotification, [weak](const foundation::Notification& n) {
    if (auto self = weak.lock()) self->keyboardWillShow(n);
  });
  center.addObserver(weak, ui::kKeyboardWillHideNotification, [weak](const foundation::Notification& n) {
    if (auto self = weak.lock()) self->keyboardWillHide(n);
  });
}

void BaseViewController::initNavBar() {
  auto back = std::make_shared<ui::Button>(graphics::Rect{0, 0, 44, 44});
  // The insets pull the image toward the left edge of its 44-point box.
  back->setImageEdgeInsets({11, 5, 11, 25});
  back->setBackgroundColor(graphics::Color::clear());
  const graphics::Image image = graphics::Image::named("back");
  back->setImage(image, ui::ControlState::Normal);
  back->setImage(image, ui::ControlState::Highlighted);
  back->addTarget(std::static_pointer_cast<BaseViewController>(shared_from_this()),
                  &BaseViewController::goBackBtnClick, ui::ControlEvent::TouchUpInside);
  navigationItem()->setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(back));
}

void BaseViewController::goBackBtnClick() {
  if (auto nav = navigationController()) nav->popViewControllerAnimated(false);
}

// Empty hooks: subclasses that build a comment bar or share panel override them.
void BaseViewController::HiddenCommentOrShare(ui::Button*) {}
void BaseViewController::gotoComment(ui::Button*) {}
void BaseViewController::shareBtnclick(ui::Button*) {}

void BaseViewController::setTitleText(const std::string& text) {
  auto label = std::make_shared<ui::Label>(graphics::Rect{0, 0, 200, 44});
  label->setBackgroundColor(graphics::Color::clear());
  label->setText(text);
  label->setTextColor(graphics::Color::white());
  label->setFont(graphics::Font::systemFont(18));
  label->setTextAlignment(graphics::TextAlignment::Center);
  navigationItem()->setTitleView(label);
}

namespace {

std::shared_ptr<ui::Button> makeTitleButton() {
  auto button = std::make_shared<ui::Button>(graphics::Rect{0, 0, 44, 44});
  button->setBackgroundImage(graphics::Image::named("title_left_btn"), ui::ControlState::Normal);
  button->setBackgroundImage(graphics::Image::named("title_left_btn_sel"), ui::ControlState::Highlighted);
  return button;
}

}  // namespace

const std::shared_ptr<ui::Button>& BaseViewController::leftButton() {
  if (!leftButton_) {
    leftButton_ = makeTitleButton();
    leftButton_->addTarget(std::static_pointer_cast<BaseViewController>(shared_from_this()),
                           &BaseViewController::leftBtnClicked, ui::ControlEvent::TouchUpInside);
  }
  return leftButton_;
}

const std::shared_ptr<ui::Button>& BaseViewController::rightButton() {
  if (!rightButton_) {
    rightButton_ = makeTitleButton();
    rightButton_->addTarget(std::static_pointer_cast<BaseViewController>(shared_from_this()),
                            &BaseViewController::rightBtnClicked, ui::ControlEvent::TouchUpInside);
  }
  return rightButton_;
}

void BaseViewController::leftBtnClicked(ui::Button*) {
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void BaseViewController::rightBtnClicked(ui::Button*) {}

void BaseViewController::addNavBtnWithBackgroundImage(const graphics::Image& image, bool isLeftBtn) {
  // Only an item that already exists is restyled. The new button is sized to the image and gets no
  // target, so the item's custom view takes no taps.
  const auto& item = isLeftBtn ? navigationItem()->leftBarButtonItem() : navigationItem()->rightBarButtonItem();
  if (!item) return;
  const graphics::Size size = image.size();
  auto button = std::make_shared<ui::Button>(graphics::Rect{0, 0, size.width, size.height});
  button->setBackgroundImage(image, ui::ControlState::Normal);
  item->setCustomView(button);
}

void BaseViewController::showNavigationBar(bool animated) {
  if (auto stack = navigationController()) stack->setNavigationBarHidden(false, animated);
}

void BaseViewController::showLoading() { Tools::showLoading(*view(), std::nullopt); }

void BaseViewController::hideLoading() { Tools::hideLoading(*view()); }

std::string BaseViewController::CommentCountText(int count) {
  // Examples: 0 gives "评论", 9999 gives "9999评", 12345 gives 1.2345 and so "1.2万评". Negative counts
  // fall into the "%d评" branch.
  if (count == 0) return "评论";
  char text[32];
  if (count < 10000) {
    std::snprintf(text, sizeof text, "%d评", count);
  } else {
    std::snprintf(text, sizeof text, "%.1f万评", count / 10000.0);
  }
  return text;
}

void BaseViewController::createCommentViewWithCommentCount(int count) {
  const double W = screenWidth();
  const double H = screenHeight();
  auto self = std::static_pointer_cast<BaseViewController>(shared_from_this());

  // A full-screen dim overlay, hidden until the keyboard shows; a tap on it goes to the
  // HiddenCommentOrShare hook.
  bigBtn_ = std::make_shared<ui::Button>(graphics::Rect{0, 0, W, H});
  bigBtn_->setBackgroundColor(graphics::Color::black());
  bigBtn_->setAlpha(0.5);
  bigBtn_->setHidden(true);
  bigBtn_->addTarget(self, &BaseViewController::HiddenCommentOrShare, ui::ControlEvent::TouchUpInside);
  view()->addSubview(bigBtn_);

  // With the navigation bar hidden, the bar starts at x = -1 and is W + 2 wide, so its side
  // borders fall off screen. With the bar showing, it starts at x = 0 and sits kTopBarsHeight
  // higher.
  const graphics::Rect barFrame =
      navigationBarHidden(*this) ? graphics::Rect{-1, H - kCommentBarHeight, W + 2, kCommentBarHeight}
                : graphics::Rect{0, H - ui::kTopBarsHeight - kCommentBarHeight, W + 2, kCommentBarHeight};
  commentView_ = std::make_shared<ui::View>(barFrame);
  commentView_->setBackgroundColor(getColor("f3f3f3"));
  setThinBorder(*commentView_, 0.5, "cecece");
  view()->addSubview(commentView_);

  // With W = 320, the text box spans x 10–192, the count button 197–269 and the share box 274–307,
  // all 7 points from the bar's top.
  commentTextView_ = std::make_shared<ui::PlaceholderTextView>(graphics::Rect{10, 7, W - 138, 31});
  commentTextView_->setBackgroundColor(graphics::Color::white());
  commentTextView_->setFont(graphics::Font::systemFont(16));
  commentTextView_->setPlaceholder("我来说两句...");
  setThinBorder(*commentTextView_, 1, "d2d2d2");
  commentTextView_->layer().setCornerRadius(1);
  commentTextView_->setScrollsToTop(false);
  commentView_->addSubview(commentTextView_);

  commentBtn_ = std::make_shared<ui::Button>(graphics::Rect{W - 123, 7, 72, 31});
  setBoxLook(*commentBtn_);
  commentBtn_->setTitleColor(getColor("5d90de"), ui::ControlState::Normal);
  // The title is stored first, so showCommentButtons can overlay the sending state on it.
  commentBtnTitle_ = CommentCountText(count);
  showCommentButtons();
  commentBtn_->addTarget(self, &BaseViewController::gotoComment, ui::ControlEvent::TouchUpInside);
  commentView_->addSubview(commentBtn_);

  // A wider touch area than the share button's own box.
  auto shareArea = std::make_shared<ui::Button>(graphics::Rect{W - 46, 0, 46, kCommentBarHeight});
  shareArea->setBackgroundColor(graphics::Color::clear());
  shareArea->addTarget(self, &BaseViewController::shareBtnclick, ui::ControlEvent::TouchUpInside);
  // Added before shareBtn_, so the visible button lies on top, and both buttons send taps to
  // shareBtnclick.
  commentView_->addSubview(shareArea);

  shareBtn_ = std::make_shared<ui::Button>(graphics::Rect{W - 46, 7, 33, 31});
  setBoxLook(*shareBtn_);
  shareBtn_->setImage(graphics::Image::named("share"), ui::ControlState::Normal);
  shareBtn_->setImageEdgeInsets({7, 7, 7, 7});
  shareBtn_->addTarget(self, &BaseViewController::shareBtnclick, ui::ControlEvent::TouchUpInside);
  commentView_->addSubview(shareBtn_);
}

void BaseViewController::setCommentBtnTitle(const std::string& title) {
  commentBtnTitle_ = title;
  showCommentButtons();
}

void BaseViewController::showCommentSending(bool sending) {
  commentSending_ = sending;
  showCommentButtons();
}

void BaseViewController::showCommentButtons() {
  const auto show = [this](ui::Button* button, const std::string& title) {
    // A button not yet made (sendBtn_ before the first keyboard) is skipped. While sending, both
    // buttons read "发送中..." and are disabled.
    if (!button) return;
    button->setTitle(commentSending_ ? kSendingTitle : title, ui::ControlState::Normal);
    button->setEnabled(!commentSending_);
  };
  show(commentBtn_.get(), commentBtnTitle_);
  show(sendBtn_.get(), kSendTitle);
}

void BaseViewController::keyboardWillShow(const foundation::Notification& notification) {
  // The flag is set even on screens with no bar; subclasses read it.
  isWriteingComment = true;
  // Screens without a comment bar only track the flag.
  if (!commentView_) return;
  const double W = screenWidth();
  bigBtn_->setHidden(false);
  if (!sendBtn_) {
    // Made on the first keyboard only and later just shown again. Its taps go to gotoComment, the
    // same hook as the count button, and isWriteingComment tells the two apart.
    sendBtn_ = std::make_shared<ui::Button>(graphics::Rect{W - 92, 92, 82, 36});
    sendBtn_->setBackgroundColor(getColor("2791dc"));
    sendBtn_->setTitleColor(graphics::Color::white(), ui::ControlState::Normal);
    sendBtn_->layer().setCornerRadius(5);
    sendBtn_->setClipsToBounds(true);
    sendBtn_->addTarget(std::static_pointer_cast<BaseViewController>(shared_from_this()),
                        &BaseViewController::gotoComment, ui::ControlEvent::TouchUpInside);
    commentView_->addSubview(sendBtn_);
  } else {
    sendBtn_->setHidden(false);
  }
  showCommentButtons();

  double keyboardHeight = 0;
  // A notification without KeyboardInfo counts as a keyboard of height 0, which leaves the bar
  // resting on barBottom.
  if (const auto* info = std::any_cast<ui::KeyboardInfo>(&notification.object)) {
    keyboardHeight = info->endFrame.height();
  }
  commentBtn_->setHidden(true);
  shareBtn_->setHidden(true);

  // Example: with barBottom 504 and a 216-point keyboard, the bar's top is 504 - 138 - 216 = 150.
  const double top = barBottom(*this) - kEditingHeight - keyboardHeight;
  ui::View::animate(kBarAnimation, [&] {
    commentView_->setFrame({-1, top, W + 2, kEditingHeight});
    commentTextView_->setFrame({12, 8, W - 16, 72});
  });
}

void BaseViewController::keyboardWillHide(const foundation::Notification&) {
  isWriteingComment = false;
  if (!commentView_) return;
  const double W = screenWidth();
  // Undoes keyboardWillShow. The send button is hidden, not removed, for reuse.
  bigBtn_->setHidden(true);
  if (sendBtn_) sendBtn_->setHidden(true);
  commentBtn_->setHidden(false);
  shareBtn_->setHidden(false);

  // The bar returns to its resting height and the text box to its resting frame from
  // createCommentViewWithCommentCount; here x is -1 whether or not the navigation bar shows.
  const double top = barBottom(*this) - kCommentBarHeight;
  ui::View::animate(kBarAnimation, [&] {
    commentView_->setFrame({-1, top, W + 2, kCommentBarHeight});
    commentTextView_->setFrame({10, 7, W - 138, 31});
  });
}
