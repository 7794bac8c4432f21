/*
 * Runs the app's life cycle. At launch it registers the outside kits, builds the tab shell,
 * restores the login, shows the home screen under a splash and starts push registration. It then
 * either shows the first-launch guide or asks for the splash feed, and checks the version. Answers
 * to its own requests arrive through callUIDataCallBackWithReqMsg, which tells the splash feed
 * from a news detail by the response class. Each push refreshes the selected tab and may open a
 * news item or a tip, or start a version check. An incoming URL goes only to the kit that
 * shareStyle_ names, and only if it carries that kit's return scheme.
 */
#include "app/AppDelegate.h"

#include <cstdio>
#include <cstdlib>

#include "api/LSNetManager.h"
#include "api/MemFacade.h"
#include "api/SrvGetGuangGaoReqMsg.h"
#include "api/SrvGetGuangGaoRespMsg.h"
#include "api/SrvGetNewsDetailReqMsg.h"
#include "api/SrvGetNewsDetailRespMsg.h"
#include "app/PushRoute.h"
#include "app/TabRoots.h"
#include "app/VersionAnswer.h"
#include "model/SrvDisCloseData.h"
#include "model/SrvNewsData.h"
#include "news/NewsItemKind.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kits/Analytics.h"
#include "platform/kits/AnalyticsConfig.h"
#include "platform/kits/FlickPush.h"
#include "platform/kits/KitConfig.h"
#include "platform/kits/KitUrl.h"
#include "platform/kits/MapSearchServices.h"
#include "platform/kits/MapServices.h"
#include "platform/kits/MurmelApi.h"
#include "platform/kits/UserNotificationCenter.h"
#include "platform/kits/VexoApi.h"
#include "platform/kits/VexoOAuth.h"
#include "platform/kits/WeiboSDK.h"
#include "platform/media/ImagePickerController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "publish/MediaCache.h"
#include "shell/HXTabBarController.h"
#include "shell/IntroViewController.h"
#include "shell/LoginDefaults.h"
#include "shell/LoginKitClient.h"
#include "shell/LoginViewController.h"
#include "shell/SplashEntry.h"
#include "shell/StoreLink.h"
#include "shell/loginByVexosdkDelegate.h"
#include "shell/qucikLoginSuccesss.h"
#include "tips/DisCloseDetailViewController.h"

namespace {

// One mask of badge, sound and alert, used both when asking for permission and when showing a push
// in the foreground.
constexpr int kAllNotificationKinds = kits::kNotifyBadge | kits::kNotifySound | kits::kNotifyAlert;

// Where a Murmel share without a page of its own points: the portal's tip page.
std::string murmelDefaultPage() {
  // Read from the LANXI_MURMEL_PAGE_URL setting, with a built-in page as the fallback.
  return foundation::setting("LANXI_MURMEL_PAGE_URL", "https://www.lanxi.example/baoliao/");
}

// Enough of a device token to tell registrations apart in a log, never the
// whole of it.
std::string shortened(const std::string& token) {
  constexpr std::size_t kShown = 6;
  // A token of six characters or fewer is shown only as stars. A longer one shows its first six
  // characters plus an ellipsis, so a 64-character token logs as six characters and "…".
  return token.size() <= kShown ? std::string(token.size(), '*') : token.substr(0, kShown) + "…";
}

void logLine(const char* line) { foundation::log(line); }

}  // namespace

std::shared_ptr<AppDelegate> AppDelegate::shared() {
  // Null when the application's delegate is not an AppDelegate.
  return std::dynamic_pointer_cast<AppDelegate>(ui::Application::shared().delegate());
}

std::shared_ptr<HXTabBarController> AppDelegate::shareInstanceTabBarController() {
  auto delegate = shared();
  return delegate ? delegate->tabBarController() : nullptr;
}

void AppDelegate::hiddenTabbar(bool, bool) {}

// ---- Launch.

void AppDelegate::removeFilesLeftBehind() {
  // A movie's file may be gigabytes, whose removal takes a while: on a
  // worker, which is done long before a reader has filmed anything.
  foundation::dispatchGlobal([] {
    media::ImagePickerController::removeCopiesLeftBehind();
    removeUnusedMedia();
  });
}

// The order matters. The shell must exist before showHomePage sets it as root, or showHome returns
// without showing anything. The splash is added to the window after that, so it lies above the
// home screen. guanggao then either replaces the root with the guide or asks for the feed that
// fills the splash.
bool AppDelegate::didFinishLaunchingWithOptions(ui::Application& app, const foundation::Json& options) {
  window_ = std::make_shared<ui::Window>(ui::Screen::main().bounds());
  app.setStatusBarStyle(ui::StatusBarStyle::LightContent);
  regisiterThirdPart();
  createHomePage();
  getLoginInformation();
  showHomePage();
  showIntroWithISAdvertisement(true);
  FlickPushWithApplication(app, options);
  guanggao();
  versionCheck();
  return true;
}

void AppDelegate::regisiterThirdPart() {
  kits::MapServices::sharedServices().setApiKey(kits::KitConfig::mapApiKey());
  kits::MapSearchServices::sharedServices().setApiKey(kits::KitConfig::mapApiKey());
  kits::MurmelApi::registerApp(kits::KitConfig::murmelAppId());
  kits::WeiboSDK::enableDebugMode(true);
  kits::WeiboSDK::registerApp(kits::KitConfig::weiboAppKey());
  auto& analytics = kits::AnalyticsConfig::defaultConfig();
  analytics.smartReporting = true;
  analytics.reportStrategy = 1;
  // The crash report is escaped before it is written to the log.
  analytics.crashCallback = [](const std::string& report) { foundation::log("error_callback " + foundation::escapedForLog(report)); };
  analytics.debugEnabled = true;
  kits::Analytics::startWithAppkey(kits::KitConfig::analyticsAppKey());
  loginKitClient();
}

void AppDelegate::createHomePage() { tabBarController_ = makeTabShell(); }

void AppDelegate::getLoginInformation() { LoginDefaults::restore(); }

void AppDelegate::showHomePage() {
  // Goes through shared() rather than this, so it acts only on the application's registered
  // delegate.
  if (auto delegate = shared()) delegate->showHome();
}

void AppDelegate::showHome() {
  if (!window_ || !tabBarController_) return;
  ui::setRootViewController(*window_, tabBarController_);
  window_->setBackgroundColor(graphics::Color::white());
  window_->makeKeyAndVisible();
}

void AppDelegate::showIntroWithISAdvertisement(bool isAdvertisement) {
  introVC_ = std::make_shared<IntroViewController>();
  introVC_->isAdvertisement = isAdvertisement;
  // The splash view is added to the window itself, above the root view, not into the tab shell.
  if (window_) window_->addSubview(introVC_->view());
}

// ---- Push registration.

void AppDelegate::FlickPushWithApplication(ui::Application& app, const foundation::Json& launchOptions) {
  kits::FlickPush::setEnableDebug(true);
  // The access id is kept as text. strtoul reads non-numeric text as 0, and the result is narrowed
  // to 32 bits.
  const unsigned long accessId = std::strtoul(kits::KitConfig::pushAccessId().c_str(), nullptr, 10);
  kits::FlickPush::startApp(static_cast<std::uint32_t>(accessId), kits::KitConfig::pushAccessKey());
  kits::FlickPush::isPushOn([](bool on) {
    foundation::log(std::string("[QuillonDisclose] Push Is ") + (on ? "ON" : "OFF"));
  });
  registerAPNS();
  kits::FlickPush::handleLaunching(
      launchOptions, [] { logLine("[QuillonDisclose] Handle launching success"); },
      [] { logLine("[QuillonDisclose] Handle launching error"); });
  app.setApplicationIconBadgeNumber(0);
}

void AppDelegate::registerAPNS() {
  // Only the leading number of the system version counts. "10.3" reads as 10.3 and takes the
  // newest path, and "9.1" takes the 8-to-9 path. Text that does not parse reads as 0 and falls to
  // the oldest path.
  const float version = std::strtof(ui::Screen::main().systemVersion().c_str(), nullptr);
  if (version >= 10) registerPush10();
  else if (version >= 8) registerPush8to9();
  else registerPushBefore8();
}

void AppDelegate::registerPush10() {
  auto& center = kits::UserNotificationCenter::current();
  // Makes this object the notification center's delegate. The authorization result is ignored, and
  // remote registration is requested either way.
  center.setDelegate(std::static_pointer_cast<kits::UserNotificationCenterDelegate>(shared_from_this()));
  center.requestAuthorizationWithOptions(kAllNotificationKinds, [](bool, const std::string&) {});
  ui::Application::shared().registerForRemoteNotifications();
}

void AppDelegate::registerPush8to9() {
  auto& app = ui::Application::shared();
  app.registerUserNotificationSettings(kAllNotificationKinds);
  app.registerForRemoteNotifications();
}

void AppDelegate::registerPushBefore8() {
  ui::Application::shared().registerForRemoteNotificationTypes(kAllNotificationKinds);
}

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(ui::Application&,
                                                                   const std::vector<std::uint8_t>& token) {
  const std::string registered = kits::FlickPush::registerDevice(
      token, "ios", [] { logLine("[QuillonDisclose] register push success"); },
      [] { logLine("[QuillonDisclose] register push error"); });
  // Only a shortened form of the token that the push kit returns is logged.
  foundation::log("[QuillonDisclose] device token is " + shortened(registered));
}

void AppDelegate::didFailToRegisterForRemoteNotificationsWithError(ui::Application&, const std::string& error) {
  foundation::log("[QuillonDisclose] register APNS fail.\n[QuillonDisclose] reason : " + foundation::escapedForLog(error));
}

// ---- First launch or splash feed.

void AppDelegate::guanggao() {
  // On a first launch the guide replaces the root and no splash feed is requested. The flag is
  // cleared at once, so the next launch takes the feed path.
  if (isFirstTimeLaunch()) {
    auto guide = std::make_shared<IntroViewController>();
    guide->isAdvertisement = false;
    // The idle splash would only lie hidden under the guide for the whole run.
    if (introVC_) introVC_->dissmiss();
    if (window_) ui::setRootViewController(*window_, guide);
    setIsFirstTimeLaunch(false);
    return;
  }
  auto req = std::make_shared<SrvGetGuangGaoReqMsg>();
  // The answer comes back through callUIDataCallBackWithReqMsg. m_delegate is weak, so if this
  // object is gone the answer simply has no receiver.
  req->m_delegate = std::static_pointer_cast<SrvResponseDelegate>(shared_from_this());
  MemFacade::shareInstance().getGuangGao(req);
}

bool AppDelegate::isFirstTimeLaunch() {
  const auto flag = foundation::UserDefaults::standard().stringForKey(kFirstLaunchKey);
  // A missing flag also counts as a first launch, so a fresh install sees the guide.
  return !flag || *flag == kFirstLaunchYes;
}

void AppDelegate::setIsFirstTimeLaunch(bool first) {
  auto& defaults = foundation::UserDefaults::standard();
  defaults.setString(kFirstLaunchKey, std::string(first ? kFirstLaunchYes : kFirstLaunchNo));
  defaults.synchronize();
}

void AppDelegate::guangGaoAnswer(const SrvGetGuangGaoRespMsg& resp) {
  if (!introVC_) return;
  // A failed feed closes the splash and shows home again. A successful one makes the splash show
  // the entry that pick chooses.
  if (resp.m_returnCode != 0) {
    introVC_->dissmiss();
    showHomePage();
    return;
  }
  const SplashEntry entry =
      SplashEntry::pick(resp.entries, IntroViewController::wantedAdHeight()).value_or(SplashEntry{});
  introVC_->link(entry.link, entry.picture, entry.delay);
}

// ---- Version check.

void AppDelegate::versionCheck() {
  // The closure holds a strong reference to this object until the request's callback runs.
  auto self = shared_from_this();
  LSNetManager::shareInstance().requestGetWithUrl(
      MemFacade::ApiBaseUrl() + "version/getversion",
      [self](bool success, std::optional<foundation::Json> json) {
        if (!success) {
          foundation::log("get version failed");
          return;
        }
        if (!json) return;
        const VersionAnswer offered = VersionAnswer::read(*json);
        // The local version goes through the same number helper as the server's, so the two
        // compare as floats.
        const foundation::Json local = kLocalVersion;
        const float mine = VersionAnswer::number(&local);
        char line[96];
        std::snprintf(line, sizeof line, "server version＝%f    local version＝%f", offered.server, mine);
        foundation::log(line);
        // The alert appears only when the server's number is strictly higher. An equal or lower
        // number, or a NaN on either side, shows nothing.
        if (!(offered.server > mine)) return;
        auto alert = std::make_shared<ui::AlertView>("有新版本啦", offered.desc,
                                                     std::static_pointer_cast<ui::AlertViewDelegate>(self),
                                                     "暂不更新", std::vector<std::string>{"立刻更新"});
        // clickedButtonAtIndex opens the store link only for this tag together with button index
        // 1.
        alert->setTag(kUpdateAlertTag);
        alert->show();
      });
}

void AppDelegate::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  if (alert.tag() == kUpdateAlertTag && buttonIndex == 1) ui::Application::shared().openURL(storeLink());
}

void AppDelegate::showAlertView(const std::string& title, const std::string& message) {
  std::make_shared<ui::AlertView>(title, message, std::weak_ptr<ui::AlertViewDelegate>(), "OK")->show();
}

// ---- Foreground.

void AppDelegate::willEnterForeground(ui::Application&) {
  refreshView();
  versionCheck();
}

void AppDelegate::refreshView() {
  if (!tabBarController_) return;
  // Tabs 0, 1 and 2 map to the tip, news and focus refresh notifications, in that order. Any other
  // selected tab posts nothing.
  static constexpr const char* kByTab[] = {kDiscloseRefreshNotification, kNewsRefreshNotification,
                                           kFocusRefreshNotification};
  const std::size_t tab = tabBarController_->selectedIndex();
  if (tab < std::size(kByTab)) foundation::NotificationCenter::defaultCenter().post(kByTab[tab]);
}

// ---- Pushes.

void AppDelegate::didReceiveRemoteNotification(ui::Application&, const foundation::Json& userInfo) {
  foundation::log("[QuillonDisclose] receive Notification");
  kits::FlickPush::handleReceiveNotification(
      userInfo, [] { logLine("[QuillonDisclose] Handle receive success"); },
      [] { logLine("[QuillonDisclose] Handle receive error"); });
  routeNotification(userInfo);
}

void AppDelegate::didReceiveRemoteNotification(ui::Application&, const foundation::Json& userInfo,
                                               const std::function<void(ui::FetchResult)>& completion) {
  foundation::log("[QuillonDisclose] receive slient Notification");
  foundation::log("[QuillonDisclose] userinfo " + foundation::describeForLog(userInfo));
  kits::FlickPush::handleReceiveNotification(
      userInfo, [] { logLine("[QuillonDisclose] Handle receive success"); },
      [] { logLine("[QuillonDisclose] Handle receive error"); });
  // The completion is called before routing, and always with NewData, whatever the push contained.
  completion(ui::FetchResult::NewData);
  routeNotification(userInfo);
}

void AppDelegate::didReceiveNotificationResponse(const foundation::Json& userInfo,
                                                 const std::function<void()>& completion) {
  foundation::log("[QuillonDisclose] click notification");
  kits::FlickPush::handleReceiveNotification(
      userInfo, [] { logLine("[QuillonDisclose] Handle receive success"); },
      [] { logLine("[QuillonDisclose] Handle receive error"); });
  completion();
  routeNotification(userInfo);
}

void AppDelegate::willPresentNotification(const foundation::Json&, const std::function<void(int)>& completion) {
  // Pushes that arrive in the foreground are shown with badge, sound and alert.
  completion(kAllNotificationKinds);
}

void AppDelegate::handleActionWithIdentifier(ui::Application&, const std::string& identifier,
                                             const foundation::Json&, const std::function<void()>& completion) {
  if (identifier == "ACCEPT_IDENTIFIER") foundation::log("ACCEPT_IDENTIFIER is clicked");
  completion();
}

void AppDelegate::routeNotification(const foundation::Json& userInfo) {
  // Every routed push first refreshes the selected tab. A news id, a tip id and the version flag
  // are then handled independently, so one push can trigger all three.
  refreshView();
  const PushRoute route = PushRoute::read(userInfo);
  if (!route.newsId.empty()) {
    auto req = std::make_shared<SrvGetNewsDetailReqMsg>();
    req->m_delegate = std::static_pointer_cast<SrvResponseDelegate>(shared_from_this());
    req->nnewid = route.newsId;
    // The detail comes back through newsItemAnswer, which pushes the matching screen.
    MemFacade::shareInstance().getNewsDetail(req);
  }
  if (!route.tipId.empty()) {
    auto tip = std::make_shared<SrvDisCloseData>();
    tip->m_id = route.tipId;
    // The tip screen is built from the id alone and pushed at once. The result of
    // pushOnSelectedTab is ignored.
    pushOnSelectedTab(openTip(tip, TipSource::Push));
  }
  if (route.checkVersion) versionCheck();
}

void AppDelegate::newsItemAnswer(const SrvGetNewsDetailRespMsg& resp) {
  // A failed answer, or one without an article, opens nothing.
  if (resp.m_returnCode != 0 || !resp.detailData) return;
  const auto& item = resp.detailData;
  // NewsItemKind chooses which screen to build from the article's own kind.
  pushOnSelectedTab(NewsItemKind::screenFor(NewsItemKind::of(*item), item, std::nullopt));
}

bool AppDelegate::pushOnSelectedTab(const std::shared_ptr<ui::ViewController>& screen) {
  if (!tabBarController_) return false;
  // Only a selected tab that is a navigation controller can take a pushed screen. Otherwise the
  // screen is dropped and false is returned.
  auto stack = std::dynamic_pointer_cast<ui::NavigationController>(tabBarController_->selectedViewController());
  if (!stack) return false;
  screen->setHidesBottomBarWhenPushed(true);
  stack->pushViewController(screen, true);
  return true;
}

void AppDelegate::callUIDataCallBackWithReqMsg(const std::shared_ptr<SrvReqMsg>&,
                                               const std::shared_ptr<SrvRespMsg>& resp) {
  // Any other response class is ignored.
  if (auto feed = std::dynamic_pointer_cast<SrvGetGuangGaoRespMsg>(resp)) guangGaoAnswer(*feed);
  else if (auto news = std::dynamic_pointer_cast<SrvGetNewsDetailRespMsg>(resp)) newsItemAnswer(*news);
}

// ---- Incoming URLs.

bool AppDelegate::openURL(ui::Application&, const std::string& url, const std::string& source) {
  return openurl(url, source);
}

// This entry point has no source application, so it passes an empty one.
bool AppDelegate::handleOpenURL(ui::Application&, const std::string& url) { return openurl(url, {}); }

// Only a URL in the return scheme of the kit that ShareStyle names reaches
// that kit: any app can open a URL for us, and a kit must not take another's
// answer (or a stranger's) as its own.
bool AppDelegate::openurl(const std::string& url, const std::string& sourceApplication) {
  foundation::log("openurl sharetype===" + std::to_string(shareStyle_));
  const std::string scheme = kits::KitUrl::parse(url).scheme;
  const std::string vexo = kits::VexoApi::returnScheme(kits::KitConfig::vexoAppId());
  const std::string weibo = kits::WeiboSDK::returnScheme(kits::KitConfig::weiboAppKey());
  const std::string murmel = kits::MurmelApi::returnScheme(kits::KitConfig::murmelAppId());
  const std::string login = kits::KitUrl::parse(std::string(LoginViewController::kReturnScheme) + ":").scheme;
  auto self = shared_from_this();
  // shareStyle_ picks the handler: 0 and 4 go to VexoApi, 1 to WeiboSDK, 2 and 3 to MurmelApi, and
  // 5 to quick login. Any other style handles nothing and only reports whether the scheme belongs
  // to one of the four.
  switch (shareStyle_) {
    case 0:
    case 4: {
      if (scheme != vexo) return false;
      kits::VexoApi::handleOpenURL(url, std::static_pointer_cast<kits::VexoApiDelegate>(self));
      auto oauth = vexoOAuth();
      // When the OAuth object is absent or declines the URL, the result is still true, because
      // VexoApi has already been given the URL.
      return oauth && oauth->canHandleURL(url) ? oauth->handleOpenURL(url) : true;
    }
    case 1:
      return scheme == weibo && kits::WeiboSDK::handleOpenURL(url, std::static_pointer_cast<kits::WeiboSDKDelegate>(self));
    case 2:
    case 3:
      return scheme == murmel && kits::MurmelApi::handleOpenURL(url, std::static_pointer_cast<kits::MurmelApiDelegate>(self));
    case 5: {
      if (scheme != login) return false;
      auto receiver = quickLoginDelegate();
      // Without a quick-login receiver, the URL is still reported as handled.
      return receiver ? receiver->quickLoginSuccessWithUrl(url, sourceApplication) : true;
    }
    default:
      return scheme == vexo || scheme == weibo || scheme == murmel || scheme == login;
  }
}

// ---- Login.

bool AppDelegate::unlogin() { return true; }

void AppDelegate::gotoLoginWithDelegate(const std::shared_ptr<loginByVexosdkDelegate>& delegate) {
  if (auto app = shared()) app->showLogin(delegate);
}

void AppDelegate::showLogin(const std::shared_ptr<loginByVexosdkDelegate>& delegate) {
  // unlogin always returns true, so this guard stops only when the window or its root is missing.
  if (!unlogin() || !window_) return;
  auto root = ui::rootViewController(*window_);
  if (!root) return;
  auto login = std::make_shared<LoginViewController>();
  login->setDelegate(delegate);
  // The login screen is presented modally over the root, with the caller's delegate attached.
  root->presentViewController(login, true);
}

// ---- Sharing.

void AppDelegate::gotoShareMurmelWithImageUrl(const graphics::Image& thumbnail,
                                              const std::optional<std::string>& shareUrl, int tag,
                                              const std::string& text,
                                              const std::optional<std::string>& description) {
  // If the kit's app is not installed or does not support the API, an alert is shown and nothing
  // is sent.
  if (!kits::MurmelApi::isMurmelInstalled() || !kits::MurmelApi::isMurmelAppSupportApi()) {
    std::make_shared<ui::AlertView>("错误", "您还没有安装絮音或者您的版本不支持分享功能!",
                                    std::weak_ptr<ui::AlertViewDelegate>(), "确定")
        ->show();
    return;
  }
  kits::MurmelSendRequest req;
  req.bText = false;
  req.message.title = text;
  // A missing description or page falls back to a fixed caption or to murmelDefaultPage.
  req.message.description = description.value_or("岚汐报事");
  req.message.webpageUrl = shareUrl.value_or(murmelDefaultPage());
  // A thumbnail that tests false is replaced by the image named "120".
  req.message.setThumbImage(thumbnail ? thumbnail : graphics::Image::named("120"));
  // Tag 3 shares to the timeline; any other tag shares to the session scene.
  req.scene = tag == 3 ? kits::MurmelScene::timeline : kits::MurmelScene::session;
  kits::MurmelApi::sendReq(req);
}

// These kit callbacks only log or do nothing.
void AppDelegate::onReq(const kits::VexoRequest&) { foundation::log("onReq"); }
void AppDelegate::onResp(const kits::VexoResponse&) { foundation::log("onResp"); }
void AppDelegate::isOnlineResponse(const kits::VexoResponse&) {}
void AppDelegate::onReq(const kits::MurmelRequest&) { foundation::log("onReq"); }
void AppDelegate::onResp(const kits::MurmelResponse&) { foundation::log("onResp"); }
void AppDelegate::didReceiveWeiboRequest(const kits::WeiboRequest&) {}

void AppDelegate::didReceiveWeiboResponse(const kits::WeiboResponse& response) {
  if (response.kind == kits::WeiboResponseKind::authorize) {
    wbtoken_ = response.accessToken;
    wbCurrentUserID_ = response.userID;
    wbRefreshToken_ = response.refreshToken;
    // The answer rides along so that a share posts only after an
    // authorization that succeeded.
    foundation::NotificationCenter::defaultCenter().post(kWeiboLoginSuccessNotification, response);
  } else if (response.kind == kits::WeiboResponseKind::sendMessage && response.authorizeResponse) {
    const auto& auth = *response.authorizeResponse;
    if (auth.accessToken) wbtoken_ = auth.accessToken;
    if (auth.userID) wbCurrentUserID_ = auth.userID;
  }
}
