#pragma once
#include <memory>
#include <string>

#include "api/MemFacade.h"
#include "app/AppDelegate.h"
#include "app/PortalAddress.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kits/Analytics.h"
#include "platform/kits/AnalyticsConfig.h"
#include "platform/kits/FlickPush.h"
#include "platform/kits/MapSearchServices.h"
#include "platform/kits/MapServices.h"
#include "platform/kits/MurmelApi.h"
#include "platform/kits/UserNotificationCenter.h"
#include "platform/kits/VexoApi.h"
#include "platform/kits/WeiboSDK.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "portal-sim/PortalSim.h"
#include "shell/HXTabBarController.h"
#include "support/AppHarness.h"

namespace launchtest {

// The kits keep process-wide state; every app starts from none.
inline void resetKits() {
  kits::FlickPush::reset();
  kits::Analytics::reset();
  kits::AnalyticsConfig::defaultConfig().reset();
  kits::UserNotificationCenter::current().reset();
  kits::MurmelApi::reset();
  kits::VexoApi::reset();
  kits::WeiboSDK::reset();
  kits::MapServices::sharedServices().setApiKey({});
  kits::MapSearchServices::sharedServices().setApiKey({});
  auto& facade = MemFacade::shareInstance();
  facade.m_uin.clear();
  facade.m_vexoNum.clear();
  facade.m_key.clear();
  facade.VexoNickName.clear();
  facade.Vexourl.clear();
  facade.old_vexoNumber.clear();
}

// One app process against its own portal simulator, in a harness of its
// own (a fresh LANXI_HOME, the manual clock), not yet launched.
struct App {
  explicit App(graphics::Size screen = harness::kScreen375x667) : h(screen) {
    started = sim.start() > 0;
    usePortalAddress(sim.baseUrl());
    resetKits();
    ui::Application::shared().setDelegate(delegate);
  }
  ~App() { resetKits(); }

  // A launch that is not the first one, so that the splash feed is asked.
  void launchLater(const foundation::Json& options = foundation::Json::object()) {
    setFlag(AppDelegate::kFirstLaunchNo);
    ui::Application::shared().launch(options);
  }
  static void setFlag(const std::string& value) {
    foundation::UserDefaults::standard().setString(AppDelegate::kFirstLaunchKey, value);
  }
  std::size_t requests(const std::string& path) const { return sim.requestsTo(path).size(); }
  bool waitFor(const std::string& path, std::size_t count = 1) {
    return h.runUntil([&] { return requests(path) >= count; });
  }
  std::shared_ptr<ui::NavigationController> stack(std::size_t tab) const {
    return std::dynamic_pointer_cast<ui::NavigationController>(delegate->tabBarController()->viewControllers().at(tab));
  }

  static constexpr const char* kFeed = "/static/ad/splash.json";
  static constexpr const char* kVersion = "/api/version/getversion";

  harness::AppHarness h;
  portalsim::PortalSim sim;
  bool started = false;
  std::shared_ptr<AppDelegate> delegate = std::make_shared<AppDelegate>();
};

}  // namespace launchtest
