#include "FuzzTargets.h"
#include "app/AppDelegate.h"
#include "platform/kits/KitConfig.h"
#include "platform/kits/MurmelApi.h"
#include "platform/kits/VexoApi.h"
#include "platform/kits/WeiboSDK.h"

namespace fuzz {

int fuzzOpenUrl(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The least the router needs: the kits registered under their app ids, so
  // their return schemes are known. No window, no launch.
  static const std::shared_ptr<AppDelegate> app = [] {
    kits::VexoApi::registerApp(kits::KitConfig::vexoAppId());
    kits::WeiboSDK::registerApp(kits::KitConfig::weiboAppKey());
    kits::MurmelApi::registerApp(kits::KitConfig::murmelAppId());
    return std::make_shared<AppDelegate>();
  }();
  // Styles 0 to 5 name a kit; above them, nobody's.
  app->setShareStyle(data[0] % 8);
  app->openurl(std::string(reinterpret_cast<const char*>(data + 1), size - 1), "com.other.app");
  return 0;
}

}  // namespace fuzz
