#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kits/Analytics.h"
#include "platform/kits/AnalyticsConfig.h"
#include "platform/kits/FlickPush.h"
#include "platform/kits/MurmelApi.h"
#include "platform/kits/StandInApps.h"
#include "platform/kits/VexoApi.h"
#include "platform/kits/WeiboSDK.h"
#include "platform/ui/Application.h"
#include "portal-sim/PortalSim.h"
#include "support/TempHome.h"

namespace kitstest {

// The app's side of incoming URLs for these tests: hands each URL to the
// kit that it is told to expect, as the app's router does, and writes
// down what came.
class RoutingDelegate : public ui::ApplicationDelegate {
 public:
  std::function<bool(const std::string&)> route;
  std::vector<std::string> urls;
  bool openURL(ui::Application&, const std::string& url, const std::string&) override {
    urls.push_back(url);
    return route ? route(url) : true;
  }
};

// A portal simulator for the services, a fresh data root, fresh kits, the
// app's router and the stand-in apps.
class KitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("LANXI_SECRET_STORE", "file", 1);
    freshKits();
    ASSERT_GT(sim.start(), 0);
    setenv("LANXI_SERVICES_URL", sim.servicesUrl().c_str(), 1);
    ui::Application::shared().setDelegate(router);
  }
  void TearDown() override {
    apps.reset();
    sim.stop();
    unsetenv("LANXI_SERVICES_URL");
    unsetenv("LANXI_VEXO_INSTALLED");
    unsetenv("LANXI_MURMEL_INSTALLED");
    freshKits();
  }

  void installApps() { apps = kits::StandInApps::install(); }

  bool pumpUntil(const std::function<bool()>& done) {
    return foundation::RunLoop::main().runUntil(done, std::chrono::seconds(10));
  }
  void pumpFor(std::chrono::milliseconds span) {
    foundation::RunLoop::main().runUntil([] { return false; }, span);
  }

  static void freshKits() {
    foundation::RunLoop::main().reset();
    ui::Application::shared().reset();
    kits::VexoApi::reset();
    kits::MurmelApi::reset();
    kits::WeiboSDK::reset();
    kits::FlickPush::reset();
    kits::Analytics::reset();
    kits::AnalyticsConfig::defaultConfig().reset();
  }

  TempHome home;
  foundation::LogCapture logs;
  portalsim::PortalSim sim;
  std::shared_ptr<RoutingDelegate> router = std::make_shared<RoutingDelegate>();
  std::shared_ptr<kits::StandInApps> apps;
};

}  // namespace kitstest
