#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "api/SrvResponseDelegate.h"
#include "platform/foundation/Json.h"
#include "platform/graphics/Image.h"
#include "platform/kits/MurmelApiDelegate.h"
#include "platform/kits/UserNotificationCenterDelegate.h"
#include "platform/kits/VexoApiDelegate.h"
#include "platform/kits/WeiboSDKDelegate.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/ApplicationDelegate.h"
#include "shell/AppShared.h"

namespace ui {
class ViewController;
class Window;
}
namespace kits {
class VexoOAuth;
}
class HXTabBarController;
class IntroViewController;
class SrvGetGuangGaoRespMsg;
class SrvGetNewsDetailRespMsg;
class qucikLoginSuccesss;
class loginByVexosdkDelegate;

// The process's application delegate: the main window and the tab shell
// that every screen lives in, the launch sequence, push and open-URL
// routing, the splash feed's answer and the sharing kits' answers. The
// application object keeps it for the whole process; shared() finds it.
// Screens reach its shared state through AppShared.
class AppDelegate : public ui::ApplicationDelegate,
                    public AppShared,
                    public SrvResponseDelegate,
                    public ui::AlertViewDelegate,
                    public kits::UserNotificationCenterDelegate,
                    public kits::VexoApiDelegate,
                    public kits::MurmelApiDelegate,
                    public kits::WeiboSDKDelegate,
                    public std::enable_shared_from_this<AppDelegate> {
 public:
  using AppShared::kDiscloseRefreshNotification;
  using AppShared::kFocusRefreshNotification;
  using AppShared::kNewsRefreshNotification;
  using AppShared::kWeiboLoginSuccessNotification;
  static constexpr const char* kFirstLaunchKey = "USER_DEFAULTS_IS_FIRSTTIMELAUNCH";
  static constexpr const char* kFirstLaunchYes = "IS_FIRSTTIMELAUNCH_YES";
  static constexpr const char* kFirstLaunchNo = "IS_FIRSTTIMELAUNCH_NO";
  static constexpr int kUpdateAlertTag = 39030;
  // The version this build is, as the version check compares it.
  static constexpr const char* kLocalVersion = "1.35";

  // The application's delegate, or null when it is not an AppDelegate.
  static std::shared_ptr<AppDelegate> shared();
  // The shell of the application's delegate, or null before there is one.
  static std::shared_ptr<HXTabBarController> shareInstanceTabBarController();
  // The tab bar shows and hides with the pushed screens; nothing to do.
  static void hiddenTabbar(bool hidden, bool animated);
  // The tab shell becomes the window's root and the window shows.
  static void showHomePage();
  // Pushed animated, bottom bar hidden, on the selected tab's stack, as a
  // push opens a reading screen; false when there is no such stack.
  bool pushOnSelectedTab(const std::shared_ptr<ui::ViewController>& screen);
  void showHome() override;

  // Launch.
  // Removes what a run that ended during a take, a copy, an export or a
  // conversion left behind, and the media of the tips it left: nothing
  // reads them any more. Started before the application launches.
  static void removeFilesLeftBehind();
  bool didFinishLaunchingWithOptions(ui::Application& app, const foundation::Json& options) override;
  std::shared_ptr<ui::Window> mainWindow() const override { return window_; }
  void regisiterThirdPart();
  void createHomePage();
  void getLoginInformation();
  void showIntroWithISAdvertisement(bool isAdvertisement);
  void FlickPushWithApplication(ui::Application& app, const foundation::Json& launchOptions);
  void registerAPNS();
  void registerPush10();
  void registerPush8to9();
  void registerPushBefore8();
  void guanggao();
  static bool isFirstTimeLaunch();
  static void setIsFirstTimeLaunch(bool first);
  void versionCheck();
  void showAlertView(const std::string& title, const std::string& message);
  // Asks the selected tab's list to reload (tips, news, or the headline
  // list for the me tab).
  void refreshView();

  // Life events and pushes.
  void willEnterForeground(ui::Application& app) override;
  void didRegisterForRemoteNotificationsWithDeviceToken(ui::Application& app,
                                                        const std::vector<std::uint8_t>& token) override;
  void didFailToRegisterForRemoteNotificationsWithError(ui::Application& app, const std::string& error) override;
  void didReceiveRemoteNotification(ui::Application& app, const foundation::Json& userInfo) override;
  void didReceiveRemoteNotification(ui::Application& app, const foundation::Json& userInfo,
                                    const std::function<void(ui::FetchResult)>& completion) override;
  void handleActionWithIdentifier(ui::Application& app, const std::string& identifier,
                                  const foundation::Json& userInfo, const std::function<void()>& completion) override;
  void willPresentNotification(const foundation::Json& userInfo,
                               const std::function<void(int options)>& completion) override;
  void didReceiveNotificationResponse(const foundation::Json& userInfo,
                                      const std::function<void()>& completion) override;

  // Incoming URLs.
  bool openURL(ui::Application& app, const std::string& url, const std::string& sourceApplication) override;
  bool handleOpenURL(ui::Application& app, const std::string& url) override;
  bool openurl(const std::string& url, const std::string& sourceApplication);

  // Answers of the portal (splash feed, pushed news items).
  void callUIDataCallBackWithReqMsg(const std::shared_ptr<SrvReqMsg>& req,
                                    const std::shared_ptr<SrvRespMsg>& resp) override;
  // The update offer's answer.
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

  // Login.
  static bool unlogin();
  static void gotoLoginWithDelegate(const std::shared_ptr<loginByVexosdkDelegate>& delegate);
  void showLogin(const std::shared_ptr<loginByVexosdkDelegate>& delegate) override;
  void login() {}

  // Sharing.
  void gotoShareMurmelWithImageUrl(const graphics::Image& thumbnail, const std::optional<std::string>& shareUrl,
                                   int tag, const std::string& text,
                                   const std::optional<std::string>& description) override;
  void onReq(const kits::VexoRequest& request) override;
  void onResp(const kits::VexoResponse& response) override;
  void isOnlineResponse(const kits::VexoResponse& response) override;
  void onReq(const kits::MurmelRequest& request) override;
  void onResp(const kits::MurmelResponse& response) override;
  void didReceiveWeiboRequest(const kits::WeiboRequest& request) override;
  void didReceiveWeiboResponse(const kits::WeiboResponse& response) override;

  // Fields.
  const std::shared_ptr<ui::Window>& window() const { return window_; }
  void setWindow(std::shared_ptr<ui::Window> window) { window_ = std::move(window); }
  const std::shared_ptr<HXTabBarController>& tabBarController() const override { return tabBarController_; }
  void setTabBarController(std::shared_ptr<HXTabBarController> controller) {
    tabBarController_ = std::move(controller);
  }
  int shareStyle() const override { return shareStyle_; }
  void setShareStyle(int style) override { shareStyle_ = style; }
  std::shared_ptr<qucikLoginSuccesss> quickLoginDelegate() const override { return quickLoginDelegate_.lock(); }
  void setQuickLoginDelegate(std::weak_ptr<qucikLoginSuccesss> delegate) override {
    quickLoginDelegate_ = std::move(delegate);
  }
  const std::optional<std::string>& wbtoken() const override { return wbtoken_; }
  void setWbtoken(std::optional<std::string> token) { wbtoken_ = std::move(token); }
  const std::optional<std::string>& wbCurrentUserID() const override { return wbCurrentUserID_; }
  void setWbCurrentUserID(std::optional<std::string> id) { wbCurrentUserID_ = std::move(id); }
  const std::optional<std::string>& wbRefreshToken() const override { return wbRefreshToken_; }
  void setWbRefreshToken(std::optional<std::string> token) { wbRefreshToken_ = std::move(token); }
  const std::shared_ptr<IntroViewController>& introVC() const { return introVC_; }
  void setIntroVC(std::shared_ptr<IntroViewController> intro) { introVC_ = std::move(intro); }
  std::shared_ptr<kits::VexoOAuth> vexoOAuth() const override { return vexoOAuth_.lock(); }
  void setVexoOAuth(std::weak_ptr<kits::VexoOAuth> oauth) override { vexoOAuth_ = std::move(oauth); }

 private:
  void routeNotification(const foundation::Json& userInfo);
  void guangGaoAnswer(const SrvGetGuangGaoRespMsg& resp);
  void newsItemAnswer(const SrvGetNewsDetailRespMsg& resp);
  std::weak_ptr<kits::VexoOAuth> vexoOAuth_;
  int shareStyle_ = 0;
  std::shared_ptr<ui::Window> window_;
  std::shared_ptr<HXTabBarController> tabBarController_;
  std::optional<std::string> wbtoken_;
  std::optional<std::string> wbCurrentUserID_;
  std::optional<std::string> wbRefreshToken_;
  std::weak_ptr<qucikLoginSuccesss> quickLoginDelegate_;
  std::shared_ptr<IntroViewController> introVC_;
};
