#pragma once
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "portal-sim/PortalSim.h"
#include "shell/HXTabBarController.h"
#include "support/AppHarness.h"
#include "support/ReaderFixture.h"

namespace launchtest {

// One app process on a reader's device (its own portal simulator, a fresh
// LANXI_HOME, the manual clock), not yet launched.
struct App {
  explicit App(graphics::Size screen = harness::kScreen375x667) : reader(screen) {
    ui::Application::shared().setDelegate(delegate);
  }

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

  harness::Reader reader;
  harness::AppHarness& h = reader.harness();
  portalsim::PortalSim& sim = reader.sim();
  const bool started = reader.started();
  std::shared_ptr<AppDelegate> delegate = std::make_shared<AppDelegate>();
};

}  // namespace launchtest
