/*
 * Drives the app's launch through the launchtest::App fixture and checks what it leaves behind:
 * kit settings, the login restored from user defaults, the shell window with the splash on top,
 * push registration by system version, the device token upload, the version check's alert and the
 * foreground refresh. Every test builds a fresh App, may store defaults or script the simulator's
 * answers first, then launches and either checks state at once or waits with waitFor and runUntil
 * on the harness clock. LogCapture records log lines, and indexOf turns a fragment into a position
 * for order checks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "api/MemFacade.h"
#include "app/LaunchFixture.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/kits/Analytics.h"
#include "platform/kits/AnalyticsConfig.h"
#include "platform/kits/KitConfig.h"
#include "platform/kits/MapSearchServices.h"
#include "platform/kits/MapServices.h"
#include "platform/kits/UserNotificationCenter.h"
#include "platform/kits/VexoLoginKit.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/Window.h"
#include "shell/IntroViewController.h"
#include "shell/LoginKitClient.h"
#include "tips/DisCloseViewController.h"

namespace {

using launchtest::App;

// Returns the index of the first line containing fragment, or lines.size() when none does, so a
// missing line counts as later than every present one and fails any EXPECT_LT that needs it first;
// for lines {"a", "x push"}, "push" gives 1 and "zzz" gives 2.
std::size_t indexOf(const std::vector<std::string>& lines, const std::string& fragment) {
  const auto it = std::find_if(lines.begin(), lines.end(),
                               [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
  return static_cast<std::size_t>(it - lines.begin());
}

TEST(LaunchSequence, SetsUpKitsRestoresLoginShowsShellThenSplashPushFeedAndVersion) {
  App app;
  ASSERT_TRUE(app.started);
  // The saved login and a nonzero badge are stored before launch so the checks below can see
  // launch restore the first and clear the second.
  auto& defaults = foundation::UserDefaults::standard();
  defaults.setString("vexoNum", std::string("12345678"));
  defaults.setString("vexoUin", std::string("o0012345678"));
  defaults.setString("vexonickName", std::string("岚汐读者"));
  ui::Application::shared().setApplicationIconBadgeNumber(5);
  // Capture starts before launch so the launch's own log lines are recorded.
  foundation::LogCapture log;

  // Everything checked before the first wait must be in place once launchLater returns; only the
  // feed, the version request and their log lines are awaited.
  app.launchLater();

  // Kit set-up.
  EXPECT_EQ(kits::MapServices::sharedServices().apiKey(), kits::KitConfig::mapApiKey());
  EXPECT_EQ(kits::MapSearchServices::sharedServices().apiKey(), kits::KitConfig::mapApiKey());
  EXPECT_TRUE(kits::Analytics::isStarted());
  const auto& analytics = kits::AnalyticsConfig::defaultConfig();
  EXPECT_TRUE(analytics.smartReporting);
  EXPECT_EQ(analytics.reportStrategy, 1);
  EXPECT_TRUE(analytics.debugEnabled);
  EXPECT_EQ(loginKitClient().basicInfo(), "1.3.5.0");
  EXPECT_EQ(loginKitClient().faceImageType(), 4);
  EXPECT_EQ(loginKitClient().logLevel(), 5);
  EXPECT_EQ(ui::Application::shared().statusBarStyle(), ui::StatusBarStyle::LightContent);
  // The saved login.
  EXPECT_EQ(MemFacade::shareInstance().m_vexoNum, "12345678");
  EXPECT_EQ(MemFacade::shareInstance().m_uin, "o0012345678");
  EXPECT_EQ(MemFacade::shareInstance().VexoNickName, "岚汐读者");
  // The shell shows with the tips tab, the splash lies over it.
  auto window = app.delegate->window();
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->isKeyWindow());
  EXPECT_EQ(window->frame(), ui::Screen::main().bounds());
  EXPECT_EQ(ui::rootViewController(*window), app.delegate->tabBarController());
  EXPECT_EQ(app.delegate->tabBarController()->selectedIndex(), 0u);
  ASSERT_TRUE(app.delegate->introVC());
  EXPECT_TRUE(app.delegate->introVC()->isAdvertisement);
  // The splash view is the window's last subview, so it is drawn over the tab bar controller's
  // view.
  EXPECT_EQ(window->subviews().back(), app.delegate->introVC()->view());
  // Push: started, registered, badge cleared; then the feed and the version.
  EXPECT_TRUE(ui::Application::shared().isRegisteredForRemoteNotifications());
  // The badge was 5 before launch; launch sets it to 0.
  EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), 0);
  EXPECT_TRUE(app.waitFor(App::kFeed));
  EXPECT_TRUE(app.waitFor(App::kVersion));
  // The log lines arrive asynchronously, so all three are awaited before their order is compared.
  ASSERT_TRUE(app.h.runUntil([&] {
    return log.contains("Handle launching success") && log.contains("Push Is ") && log.contains("server version");
  }));
  const auto lines = log.lines();
  EXPECT_LT(indexOf(lines, "flick push: started"), indexOf(lines, "Handle launching success"));
  EXPECT_LT(indexOf(lines, "Handle launching success"), indexOf(lines, "server version"));
  // Presence check: indexOf returns lines.size() only when the fragment is absent.
  EXPECT_NE(indexOf(lines, "[QuillonDisclose] Push Is OFF"), lines.size());
}

TEST(LaunchSequence, TheShellIsReachableFromTheDelegateAndTheTipsTabComesFirst) {
  // Builds the app on a 320x568 screen; the static tab bar accessor stays null until launch.
  launchtest::App app(harness::kScreen320x568);
  EXPECT_EQ(AppDelegate::shareInstanceTabBarController(), nullptr);
  app.launchLater();

  EXPECT_EQ(AppDelegate::shared(), app.delegate);
  EXPECT_EQ(app.delegate->mainWindow(), app.delegate->window());
  EXPECT_EQ(app.delegate->window()->frame(), ui::Screen::main().bounds());
  EXPECT_EQ(AppDelegate::shareInstanceTabBarController(), app.delegate->tabBarController());
  // Runs work due at the current moment before tab 0's stack is read.
  app.h.advance(0);
  EXPECT_TRUE(std::dynamic_pointer_cast<DisCloseViewController>(app.stack(0)->viewControllers().front()));
  // After hiding with both flags true, the tab bar is still expected to be visible.
  AppDelegate::hiddenTabbar(true, true);
  EXPECT_FALSE(app.delegate->tabBarController()->tabBar()->isHidden());
}

TEST(LaunchSequence, FirstLaunchFlagChoosesGuideOrFeed) {
  struct Row {
    std::optional<std::string> stored;
    bool guide;
  };
  // Absent and the yes constant show the guide; the no constant and any other string go straight
  // to the feed.
  for (const Row& row : {Row{std::nullopt, true}, Row{AppDelegate::kFirstLaunchYes, true},
                         Row{AppDelegate::kFirstLaunchNo, false}, Row{"something else", false}}) {
    SCOPED_TRACE(row.stored.value_or("(absent)"));
    App app;
    ASSERT_TRUE(app.started);
    // The flag is stored before launch() reads it; the nullopt row stands for an unset key.
    foundation::UserDefaults::standard().setString(AppDelegate::kFirstLaunchKey, row.stored);
    ui::Application::shared().launch();
    auto root = std::dynamic_pointer_cast<IntroViewController>(ui::rootViewController(*app.delegate->window()));
    // On the guide path an IntroViewController is the window's root; on the feed path the root is
    // something else.
    EXPECT_EQ(root != nullptr, row.guide);
    if (row.guide) {
      EXPECT_FALSE(root->isAdvertisement);
      // Written to disk at once, not when the guide ends.
      foundation::UserDefaults::standard().reload();
      EXPECT_EQ(foundation::UserDefaults::standard().stringForKey(AppDelegate::kFirstLaunchKey),
                AppDelegate::kFirstLaunchNo);
    }
    // The version check runs on both paths.
    EXPECT_TRUE(app.waitFor(App::kVersion));
    // The feed's request may come after the version's.
    if (!row.guide) EXPECT_TRUE(app.waitFor(App::kFeed));
    // The guide path never requests the feed; the feed path requests it exactly once.
    EXPECT_EQ(app.requests(App::kFeed), row.guide ? 0u : 1u);
  }
}

TEST(LaunchSequence, RegistersForNotificationsBySystemVersion) {
  struct Row {
    const char* version;
    int types;        // the pre-8 registration
    bool remote;      // registered for remote notifications
    bool centre;      // the notification centre's delegate is the app's
  };
  // Below 10 the legacy types are 7; 9.3 and 10.0 register for remote notifications; only 10.0
  // makes the app the notification centre's delegate and leaves the legacy types at 0.
  for (const Row& row : {Row{"7.1", 7, false, false}, Row{"9.3", 7, true, false}, Row{"10.0", 0, true, true}}) {
    SCOPED_TRACE(row.version);
    App app;
    ui::Screen::main().setSystemVersion(row.version);
    app.launchLater();
    auto& application = ui::Application::shared();
    EXPECT_EQ(application.notificationTypes(), row.types);
    EXPECT_EQ(application.isRegisteredForRemoteNotifications(), row.remote);
    auto& centre = kits::UserNotificationCenter::current();
    EXPECT_EQ(centre.delegate() == app.delegate, row.centre);
    // Authorization answers asynchronously, so one turn runs before the granted options are read.
    app.h.advance(0);
    EXPECT_EQ(centre.authorizedOptions(), row.centre ? 7 : 0);
    if (row.centre) {
      // A foreground notification with a tip key is presented with options 7.
      EXPECT_EQ(centre.present({{"bl", "1"}}), 7);
    }
  }
}

TEST(LaunchSequence, DeviceTokenIsRegisteredAndLoggedShortened) {
  App app;
  app.launchLater();
  foundation::LogCapture log;
  const std::vector<std::uint8_t> token = {0xde, 0xad, 0xbe, 0xef, 0x01, 0x23, 0x45, 0x67};
  ui::Application::shared().deliverDeviceToken(token);
  // The token upload is awaited before its form fields are read.
  ASSERT_TRUE(app.waitFor("/services/push/register"));
  EXPECT_EQ(app.sim.requestsTo("/services/push/register").front().field("account"), "ios");
  EXPECT_EQ(app.sim.requestsTo("/services/push/register").front().field("device_token"), "deadbeef01234567");
  EXPECT_TRUE(app.h.runUntil([&] { return log.contains("[QuillonDisclose] register push"); }));
  EXPECT_TRUE(log.contains("[QuillonDisclose] device token is dead"));
  // The full hex token never reaches the log, only the shortened form above.
  EXPECT_FALSE(log.contains("deadbeef01234567"));
  // A registration failure logs its reason synchronously, with no wait before the check.
  ui::Application::shared().deliverRegistrationError("no network");
  EXPECT_TRUE(log.contains("[QuillonDisclose] reason : no network"));
}

// The version answer's "value" against the local 1.35.
TEST(VersionCheck, OffersTheUpdateOnlyForANewerVersion) {
  struct Row {
    const char* body;
    bool offer;
  };
  // A value of 1.4, as string or number, is newer and offers; 1.35 equals the local version and
  // 1.3 is older, so neither offers; a missing value or missing ios_version offers nothing.
  for (const Row& row : {Row{R"({"ios_version":{"value":"1.4","desc":"新功能"}})", true},
                         Row{R"({"ios_version":{"value":1.4,"desc":"新功能"}})", true},
                         Row{R"({"ios_version":{"value":"1.35","desc":"新功能"}})", false},
                         Row{R"({"ios_version":{"value":1.35,"desc":"新功能"}})", false},
                         Row{R"({"ios_version":{"value":"1.3","desc":"新功能"}})", false},
                         Row{R"({"ios_version":{"desc":"新功能"}})", false},
                         Row{R"({"other":1})", false}}) {
    SCOPED_TRACE(row.body);
    App app;
    app.sim.script(App::kVersion, {200, row.body});
    foundation::LogCapture log;
    app.launchLater();
    // The server version log line marks the answer as handled, so the alert count is final.
    ASSERT_TRUE(app.h.runUntil([&] { return log.contains("server version"); }));
    const auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), row.offer ? 1u : 0u);
    if (!row.offer) continue;
    // The update alert carries its tag, the server's desc as message, and the store-opening button
    // at index 1.
    EXPECT_EQ(alerts[0]->tag(), AppDelegate::kUpdateAlertTag);
    EXPECT_EQ(alerts[0]->title(), "有新版本啦");
    EXPECT_EQ(alerts[0]->message(), "新功能");
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "暂不更新");
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(1), "立刻更新");
  }
}

TEST(VersionCheck, UpdateNowOpensTheStoreAndNotNowDoesNothing) {
  for (const char* button : {"暂不更新", "立刻更新"}) {
    SCOPED_TRACE(button);
    App app;
    app.sim.script(App::kVersion, {200, R"({"ios_version":{"value":"2.0","desc":"d"}})"});
    app.launchLater();
    ASSERT_TRUE(app.h.runUntil([] { return !ui::AlertView::visibleAlerts().empty(); }));
    // Counted before the tap so only URLs opened by the tap are compared.
    const auto before = ui::Application::shared().openedURLs().size();
    ASSERT_TRUE(app.h.tapText(button));
    const auto& opened = ui::Application::shared().openedURLs();
    if (std::string(button) == "立刻更新") {
      ASSERT_EQ(opened.size(), before + 1);
      EXPECT_EQ(opened.back().rfind("itms-apps://", 0), 0u);
    } else {
      EXPECT_EQ(opened.size(), before);
    }
    // Either button dismisses the alert.
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
  }
}

TEST(VersionCheck, AFailedRequestOnlyLogs) {
  App app;
  app.sim.script(App::kVersion, {500, "oops"});
  foundation::LogCapture log;
  app.launchLater();
  ASSERT_TRUE(app.h.runUntil([&] { return log.contains("get version failed"); }));
  EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
}

TEST(Foreground, RefreshesTheSelectedTabOnceThenChecksTheVersion) {
  App app;
  app.launchLater();
  ASSERT_TRUE(app.waitFor(App::kVersion));
  // Tab 1 is selected, so only its refresh notification is expected.
  app.delegate->tabBarController()->setSelectedIndex(1);
  std::vector<std::string> posted;
  auto observer = std::make_shared<int>();
  auto& centre = foundation::NotificationCenter::defaultCenter();
  for (const char* name : {AppDelegate::kDiscloseRefreshNotification, AppDelegate::kNewsRefreshNotification,
                           AppDelegate::kFocusRefreshNotification}) {
    // Each posted name is tagged with the version request count at that moment; launch made one,
    // so @1 means the refresh came before foreground's version request.
    centre.addObserver(observer, name, [&posted, this_app = &app](const foundation::Notification& n) {
      // The version request has not gone out yet when the tab is told.
      posted.push_back(n.name + "@" + std::to_string(this_app->requests(App::kVersion)));
    });
  }
  ui::Application::shared().enterBackground();
  // Going to the background posts no refresh.
  EXPECT_TRUE(posted.empty());
  ui::Application::shared().enterForeground();
  // The second version request is the one foreground starts.
  ASSERT_TRUE(app.waitFor(App::kVersion, 2));
  EXPECT_EQ(posted, (std::vector<std::string>{std::string(AppDelegate::kNewsRefreshNotification) + "@1"}));
}

}  // namespace
