#include "support/ProcessState.h"

#include <chrono>
#include <cstdlib>
#include <memory>

#include "api/MemFacade.h"
#include "api/RequestHandler.h"
#include "model/SrvUserData.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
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
#include "platform/net/HttpClient.h"
#include "store/MtSqlInterFace.h"
#include "platform/media/CameraFeed.h"
#include "platform/media/MicrophoneSource.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarItem.h"

namespace harness {

namespace {

// The settings a reader fixture sets: the portal's addresses, the secret
// store's kind and which outside apps are on the device.
constexpr const char* kReaderSettings[] = {
    "LANXI_API_BASE_URL", "LANXI_COMMENT_BASE_URL", "LANXI_AD_FEED_URL",      "LANXI_SERVICES_URL",
    "LANXI_SECRET_STORE", "LANXI_VEXO_INSTALLED",   "LANXI_MURMEL_INSTALLED", "LANXI_CAMERA_FEED",
    "LANXI_CAMERA_PERMISSION", "LANXI_PHOTOS_PERMISSION", "LANXI_MIC_FEED", "LANXI_MIC_PERMISSION", "LANXI_LOCATION",
};

void resetPlatform() {
  ui::AlertView::reset();
  ui::Keyboard::shared().reset();
  ui::Application::shared().reset();
  ui::NavigationBar::appearance() = {};
  ui::TabBarItem::appearance().reset();
  ui::Screen::main().reset();
  auto& loop = foundation::RunLoop::main();
  loop.reset();
  loop.useManualClock(false);
  auto& images = ui::ImageLoader::shared();
  images.reset();
  images.clearMemory();
  images.setMemoryLimit(ui::ImageLoader::kDefaultMemoryLimit);
  // What a test left on its way must not answer into the next, nor keep
  // its road busy; then the client's own default.
  net::HttpClient::shared().cancelAll();
  net::HttpClient::shared().setDefaultTimeout(std::chrono::seconds(10));
  RequestHandler::setFormTimeoutForTests(std::nullopt);
  media::CameraFeed::shared().reset();
  media::MicrophoneSource::setFeed(std::nullopt);
}

void resetKits() {
  kits::FlickPush::reset();
  kits::Analytics::reset();
  kits::AnalyticsConfig::defaultConfig().reset();
  kits::UserNotificationCenter::current().reset();
  kits::MurmelApi::reset();
  kits::VexoApi::reset();
  kits::WeiboSDK::reset();
  kits::MapServices::sharedServices().setApiKey({});
  kits::MapSearchServices::sharedServices().setApiKey({});
}

void resetFacade() {
  MemFacade& facade = MemFacade::shareInstance();
  facade.m_vexoNum.clear();
  facade.m_uin.clear();
  facade.m_key.clear();
  facade.VexoNickName.clear();
  facade.Vexourl.clear();
  facade.old_vexoNumber.clear();
  facade.favoritedArr.clear();
  facade.favoritedNewsArr.clear();
  facade.loginUser = std::make_shared<SrvUserData>();
  facade.readedArr.reset();
}

}  // namespace

void resetProcessState() {
  // What the last test's screens gave the store's queue is written before
  // the next test starts: written late, a page cached there landed among
  // the next test's rows.
  MtSqlInterFace::shareInstance().waitUntilQueueIdle();
  resetPlatform();
  resetKits();
  resetFacade();
  for (const char* name : kReaderSettings) foundation::changeSetting(name, "");
  foundation::UserDefaults::standard().reload();
}

}  // namespace harness
