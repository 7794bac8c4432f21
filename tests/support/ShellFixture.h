#pragma once
#include <cstdlib>
#include <memory>

#include "app/AppDelegate.h"
#include "app/TabRoots.h"
#include "platform/foundation/Settings.h"
#include "platform/kits/Analytics.h"
#include "platform/kits/AnalyticsConfig.h"
#include "platform/kits/KitConfig.h"
#include "platform/kits/MurmelApi.h"
#include "platform/kits/WeiboSDK.h"
#include "platform/ui/Application.h"
#include "shell/HXTabBarController.h"
#include "support/ReaderFixture.h"
#include "widgets/XYTipView.h"

namespace harness {

// A reader with the app's shell up as the launch makes it, for screens
// that reach the application delegate (shares, logins) or its tab stacks.
class ShellFixture : public ReaderFixture {
 protected:
  void SetUp() override {
    ReaderFixture::SetUp();
    ui::Application::shared().setDelegate(app);
    app->setTabBarController(shell);
    h.startRoot(shell);
    h.advance(1);
    settleToasts();
  }
  void TearDown() override {
    settleToasts();
    ReaderFixture::TearDown();
  }
  // The outside apps on the device as the settings say, and the kits
  // registered as the launch registers them, analytics reporting at once.
  void installOutsideApps(bool vexo, bool murmel) {
    foundation::changeSetting("LANXI_VEXO_INSTALLED", vexo ? "1" : "0");
    foundation::changeSetting("LANXI_MURMEL_INSTALLED", murmel ? "1" : "0");
    reader.installApps();
    ASSERT_TRUE(kits::MurmelApi::registerApp(kits::KitConfig::murmelAppId()));
    ASSERT_TRUE(kits::WeiboSDK::registerApp(kits::KitConfig::weiboAppKey()));
    kits::AnalyticsConfig::defaultConfig().smartReporting = true;
    kits::AnalyticsConfig::defaultConfig().reportStrategy = 1;
    ASSERT_TRUE(kits::Analytics::startWithAppkey(kits::KitConfig::analyticsAppKey()));
  }

  // The toast lives for the whole process: every queued toast finishes, so
  // what a test sees is its own.
  void settleToasts() {
    for (int i = 0; i < 600 && XYTipView::sharedInstance()->tipping(); ++i) h.advance(1);
  }

  std::shared_ptr<AppDelegate> app = std::make_shared<AppDelegate>();
  std::shared_ptr<HXTabBarController> shell = makeTabShell();
};

}  // namespace harness
