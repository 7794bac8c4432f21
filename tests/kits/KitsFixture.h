#pragma once
#include <gtest/gtest.h>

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
#include "support/ReaderFixture.h"
#include "support/RequestRoad.h"

namespace kitstest {

using harness::runUntilRoadIdle;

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

// A reader's device on the real clock (its portal simulator for the
// services, a fresh data root, fresh kits), the app's router, and the
// stand-in apps on demand.
class KitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(reader.started());
    ui::Application::shared().setDelegate(router);
  }

  void installApps() { reader.installApps(); }
  const std::shared_ptr<kits::StandInApps>& apps() const { return reader.apps(); }

  bool pumpUntil(const std::function<bool()>& done) {
    return foundation::RunLoop::main().runUntil(done, std::chrono::seconds(10));
  }

  harness::Reader reader{harness::kScreen375x667, harness::AppHarness::Clock::real};
  const std::string& home = reader.harness().home();
  portalsim::PortalSim& sim = reader.sim();
  foundation::LogCapture logs;
  std::shared_ptr<RoutingDelegate> router = std::make_shared<RoutingDelegate>();
};

}  // namespace kitstest
