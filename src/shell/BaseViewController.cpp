#include "shell/BaseViewController.h"

#include "platform/net/RequestQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/PlaceholderTextView.h"
#include "platform/ui/View.h"

BaseViewController::BaseViewController() : netQueue_(net::RequestQueue::make()) {}

BaseViewController::~BaseViewController() = default;

void BaseViewController::viewDidLoad() { initNavBar(); }

void BaseViewController::initNavBar() {}
void BaseViewController::goBackBtnClick() {}
void BaseViewController::HiddenCommentOrShare(ui::Button*) {}
void BaseViewController::gotoComment(ui::Button*) {}
void BaseViewController::shareBtnclick(ui::Button*) {}
void BaseViewController::setTitleText(const std::string&) {}
const std::shared_ptr<ui::Button>& BaseViewController::leftButton() { return leftButton_; }
const std::shared_ptr<ui::Button>& BaseViewController::rightButton() { return rightButton_; }
void BaseViewController::leftBtnClicked(ui::Button*) {}
void BaseViewController::rightBtnClicked(ui::Button*) {}
void BaseViewController::addNavBtnWithBackgroundImage(const graphics::Image&, bool) {}
void BaseViewController::showLoading() {}
void BaseViewController::hideLoading() {}
void BaseViewController::createCommentViewWithCommentCount(int) {}
std::string BaseViewController::CommentCountText(int) { return {}; }
void BaseViewController::keyboardWillShow(const foundation::Notification&) {}
void BaseViewController::keyboardWillHide(const foundation::Notification&) {}
