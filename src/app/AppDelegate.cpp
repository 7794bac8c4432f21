#include "app/AppDelegate.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "shell/HXTabBarController.h"

std::shared_ptr<AppDelegate> AppDelegate::shared() {
  return std::dynamic_pointer_cast<AppDelegate>(ui::Application::shared().delegate());
}

std::shared_ptr<HXTabBarController> AppDelegate::shareInstanceTabBarController() {
  auto delegate = shared();
  return delegate ? delegate->tabBarController() : nullptr;
}

void AppDelegate::hiddenTabbar(bool, bool) {}

bool AppDelegate::didFinishLaunchingWithOptions(ui::Application&, const foundation::Json&) {
  makeShell();
  return true;
}

void AppDelegate::makeShell() {
  window_ = std::make_shared<ui::Window>(ui::Screen::main().bounds());
  tabBarController_ = std::make_shared<HXTabBarController>();
  ui::setRootViewController(*window_, tabBarController_);
  window_->makeKeyAndVisible();
}

void AppDelegate::refreshView() {
  if (!tabBarController_) return;
  static constexpr const char* kByTab[] = {kDiscloseRefreshNotification, kNewsRefreshNotification,
                                           kFocusRefreshNotification};
  const std::size_t tab = tabBarController_->selectedIndex();
  if (tab < std::size(kByTab)) foundation::NotificationCenter::defaultCenter().post(kByTab[tab]);
}

// Filled in by the launch sequence's work; each does nothing yet.
void AppDelegate::showHomePage() {}
void AppDelegate::regisiterThirdPart() {}
void AppDelegate::createHomePage() {}
void AppDelegate::getLoginInformation() {}
void AppDelegate::showIntroWithISAdvertisement(bool) {}
void AppDelegate::FlickPushWithApplication(ui::Application&, const foundation::Json&) {}
void AppDelegate::registerAPNS() {}
void AppDelegate::registerPush10() {}
void AppDelegate::registerPush8to9() {}
void AppDelegate::registerPushBefore8() {}
void AppDelegate::guanggao() {}
bool AppDelegate::isFirstTimeLaunch() { return false; }
void AppDelegate::setIsFirstTimeLaunch(bool) {}
void AppDelegate::versionCheck() {}
void AppDelegate::showAlertView(const std::string&, const std::string&) {}
void AppDelegate::willEnterForeground(ui::Application&) {}
void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(ui::Application&, const std::vector<std::uint8_t>&) {}
void AppDelegate::didFailToRegisterForRemoteNotificationsWithError(ui::Application&, const std::string&) {}
void AppDelegate::didReceiveRemoteNotification(ui::Application&, const foundation::Json&) {}
void AppDelegate::didReceiveRemoteNotification(ui::Application&, const foundation::Json&,
                                               const std::function<void(ui::FetchResult)>& completion) {
  completion(ui::FetchResult::NewData);
}
void AppDelegate::handleActionWithIdentifier(ui::Application&, const std::string&, const foundation::Json&,
                                             const std::function<void()>& completion) {
  completion();
}
void AppDelegate::willPresentNotification(const foundation::Json&, const std::function<void(int)>& completion) {
  completion(7);
}
void AppDelegate::didReceiveNotificationResponse(const foundation::Json&, const std::function<void()>& completion) {
  completion();
}
bool AppDelegate::openURL(ui::Application&, const std::string& url, const std::string& source) {
  return openurl(url, source);
}
bool AppDelegate::handleOpenURL(ui::Application&, const std::string& url) { return openurl(url, {}); }
bool AppDelegate::openurl(const std::string&, const std::string&) { return false; }
void AppDelegate::callUIDataCallBackWithReqMsg(const std::shared_ptr<SrvReqMsg>&, const std::shared_ptr<SrvRespMsg>&) {}
void AppDelegate::clickedButtonAtIndex(ui::AlertView&, int) {}
bool AppDelegate::unlogin() { return true; }
void AppDelegate::gotoLoginWithDelegate(const std::shared_ptr<loginByVexosdkDelegate>&) {}
void AppDelegate::gotoShareMurmelWithImageUrl(const graphics::Image&, const std::optional<std::string>&, int,
                                              const std::string&, const std::optional<std::string>&) {}
void AppDelegate::onReq(const kits::VexoRequest&) {}
void AppDelegate::onResp(const kits::VexoResponse&) {}
void AppDelegate::isOnlineResponse(const kits::VexoResponse&) {}
void AppDelegate::onReq(const kits::MurmelRequest&) {}
void AppDelegate::onResp(const kits::MurmelResponse&) {}
void AppDelegate::didReceiveWeiboRequest(const kits::WeiboRequest&) {}
void AppDelegate::didReceiveWeiboResponse(const kits::WeiboResponse&) {}
