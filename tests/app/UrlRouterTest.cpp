#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/LaunchFixture.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/kits/KitConfig.h"
#include "platform/kits/KitUrl.h"
#include "platform/kits/MurmelApi.h"
#include "platform/kits/StandInApps.h"
#include "platform/kits/VexoApi.h"
#include "platform/kits/WeiboSDK.h"
#include "platform/ui/AlertView.h"
#include "shell/LoginViewController.h"
#include "shell/loginByVexosdkDelegate.h"
#include "shell/qucikLoginSuccesss.h"

namespace {

using launchtest::App;
using kits::KitConfig;
using kits::StandInApps;

class LoginReceiver : public qucikLoginSuccesss {
 public:
  // Records url|source so the test sees what reached the login screen and from which app.
  bool quickLoginSuccessWithUrl(const std::string& url, const std::string& source) override {
    urls.push_back(url + "|" + source);
    return answer;
  }
  // What the receiver returns for every URL; false until a test sets it.
  bool answer = false;
  std::vector<std::string> urls;
};

class Router : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(app.started);
    app.launchLater();
    app.reader.installApps();
  }
  // The share style is set first because routing depends on it; the source app id is fixed.
  bool open(int style, const std::string& url) {
    app.delegate->setShareStyle(style);
    return ui::Application::shared().deliverOpenURL(url, "com.other.app");
  }

  App app;
  const std::shared_ptr<StandInApps>& apps() const { return app.reader.apps(); }
  // Each URL uses the return scheme built from its kit's configured app id or key, so it matches
  // that kit's own scheme.
  const std::string vexo = kits::VexoApi::returnScheme(KitConfig::vexoAppId()) + "://response?id=1";
  const std::string weibo = kits::WeiboSDK::returnScheme(KitConfig::weiboAppKey()) + "://response?id=1";
  const std::string murmel = kits::MurmelApi::returnScheme(KitConfig::murmelAppId()) + "://sendresp?id=1";
  const std::string login = std::string(LoginViewController::kReturnScheme) + "://login?state=1";
  const std::string stranger = "https://elsewhere.example/steal?token=1";
};

TEST_F(Router, AUrlReachesOnlyTheKitOfTheShareStyleInItsReturnScheme) {
  auto receiver = std::make_shared<LoginReceiver>();
  struct Row {
    int style;
    const std::string& url;
    bool accepted;
  };
  const Row rows[] = {
      // Vexo: its answer is looked at; a URL no authorization waits for is still taken.
      {0, vexo, true},      {4, vexo, true},     {0, weibo, false},   {4, stranger, false},
      // Weibo and Murmel: the kit's own yes or no (nothing is pending here).
      {1, weibo, false},    {1, vexo, false},    {2, murmel, false},  {3, stranger, false},
      // Login with no screen claiming it: accepted, nothing happens.
      {5, login, true},     {5, weibo, false},   {5, stranger, false},
      // Nobody's style: our own schemes are accepted, strangers refused.
      {7, vexo, true},      {7, login, true},    {7, stranger, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.style) + " " + row.url);
    EXPECT_EQ(open(row.style, row.url), row.accepted);
    // Routing a URL leaves the share style as set.
    EXPECT_EQ(app.delegate->shareStyle(), row.style);
  }
  // A login screen that claims the URL decides.
  app.delegate->setQuickLoginDelegate(receiver);
  // With a receiver set, a login URL under style 5 returns whatever the receiver answers.
  for (bool answer : {true, false}) {
    receiver->answer = answer;
    EXPECT_EQ(open(5, login), answer);
  }
  // A stranger URL is refused without reaching the receiver, so only the two login URLs are
  // recorded.
  EXPECT_FALSE(open(5, stranger));
  EXPECT_EQ(receiver->urls, (std::vector<std::string>{login + "|com.other.app", login + "|com.other.app"}));
}

TEST_F(Router, LogsTheShareStyleButNeverTheUrl) {
  foundation::LogCapture log;
  // A query value in the URL must not appear in the log; only the style number does.
  open(5, login + "&token=secret");
  EXPECT_TRUE(log.contains("openurl sharetype===5"));
  EXPECT_FALSE(log.contains("secret"));
}

TEST_F(Router, WeiboAuthorizationAnswerSetsTheTokenAndTellsTheShareRoutine) {
  int told = 0;
  auto observer = std::make_shared<int>();
  foundation::NotificationCenter::defaultCenter().addObserver(
      observer, AppDelegate::kWeiboLoginSuccessNotification, [&](const foundation::Notification& n) {
        ++told;
        const auto* answer = std::any_cast<kits::WeiboResponse>(&n.object);
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer->statusCode, 0);
      });
  app.delegate->setShareStyle(1);
  ASSERT_TRUE(kits::WeiboSDK::sendRequest({KitConfig::weiboRedirectUri(), "all", {}}));
  ASSERT_TRUE(app.h.runUntil([&] { return told == 1; }));
  ASSERT_TRUE(app.delegate->wbtoken());
  EXPECT_EQ(app.delegate->wbtoken()->rfind("2.00", 0), 0u);
  EXPECT_TRUE(app.delegate->wbCurrentUserID());
  EXPECT_TRUE(app.delegate->wbRefreshToken());
}

TEST_F(Router, WeiboAnswersKeepTheirTokenFields) {
  // An authorize answer with status -1 and no token leaves the delegate with no token.
  kits::WeiboResponse cancelled{kits::WeiboResponseKind::authorize, -1, std::nullopt, std::nullopt, std::nullopt, {}, {}};
  app.delegate->setWbtoken("old");
  app.delegate->didReceiveWeiboResponse(cancelled);
  EXPECT_FALSE(app.delegate->wbtoken());

  // A send answer carrying an authorization response: its access token becomes the delegate's, and
  // the user id set beforehand stays.
  auto auth = std::make_shared<kits::WeiboResponse>();
  auth->accessToken = "t2";
  kits::WeiboResponse sent{kits::WeiboResponseKind::sendMessage, 0, std::nullopt, std::nullopt, std::nullopt, auth, {}};
  app.delegate->setWbCurrentUserID("u1");
  app.delegate->didReceiveWeiboResponse(sent);
  EXPECT_EQ(app.delegate->wbtoken(), "t2");
  EXPECT_EQ(app.delegate->wbCurrentUserID(), "u1");
}

TEST_F(Router, MurmelShareGoesToTheSceneOfItsTagWithDefaults) {
  struct Row {
    int tag;
    const char* scene;
  };
  std::size_t sent = 0;
  // Tag 3 sends to scene 1; tags 2 and 7 both send to scene 0.
  for (const Row& row : {Row{3, "1"}, Row{2, "0"}, Row{7, "0"}}) {
    // With no image and no description the request still carries a url, a thumb and the default
    // description.
    app.delegate->gotoShareMurmelWithImageUrl({}, std::nullopt, row.tag, "标题", std::nullopt);
    ++sent;
    ASSERT_TRUE(app.h.runUntil([&] { return apps()->received(StandInApps::App::murmel).size() == sent; }));
    const kits::KitUrl request = apps()->received(StandInApps::App::murmel).back();
    EXPECT_EQ(request.field("scene"), row.scene);
    EXPECT_EQ(request.field("title"), "标题");
    EXPECT_EQ(request.field("description"), "岚汐报事");
    EXPECT_FALSE(request.field("url").empty());
    EXPECT_FALSE(request.field("thumb").empty());
  }
}

TEST_F(Router, MurmelShareWithoutTheMurmelAppAlerts) {
  app.reader.removeApps();
  app.delegate->gotoShareMurmelWithImageUrl({}, std::string("https://x.example/p"), 2, "t", std::string("d"));
  const auto alerts = ui::AlertView::visibleAlerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]->title(), "错误");
  EXPECT_EQ(alerts[0]->message(), "您还没有安装絮音或者您的版本不支持分享功能!");
  EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "确定");
}

// A login delegate that does nothing, used only so its identity can be compared.
class Gate : public loginByVexosdkDelegate {
 public:
  void loginSuccess() override {}
};

TEST_F(Router, GotoLoginPresentsTheLoginScreen) {
  // A fresh app has no saved login.
  EXPECT_TRUE(AppDelegate::unlogin());
  auto gate = std::make_shared<Gate>();
  AppDelegate::gotoLoginWithDelegate(gate);
  // The login screen is presented over the window's root and keeps the delegate it was given.
  auto login = std::dynamic_pointer_cast<LoginViewController>(
      ui::rootViewController(*app.delegate->window())->presentedViewController());
  ASSERT_TRUE(login);
  EXPECT_EQ(login->delegate(), gate);
}

}  // namespace
