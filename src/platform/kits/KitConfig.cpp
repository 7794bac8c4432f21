/*
 * Reads each service id, key and address from a setting on every call, so a change takes effect at
 * the next read. When the setting is absent, the built-in default is returned.
 */
#include "platform/kits/KitConfig.h"

#include "platform/foundation/Settings.h"

namespace kits {

std::string KitConfig::servicesUrl() {
  std::string url = foundation::setting("LANXI_SERVICES_URL", "https://services.lanxi.example/services/");
  // The address always ends in one slash, so relative service paths can be appended directly; a
  // value that already ends in "/" is left as it is.
  if (url.back() != '/') url += '/';
  return url;
}

std::string KitConfig::loginAppId() { return foundation::setting("LANXI_LOGIN_APP_ID", "715019303"); }
std::string KitConfig::vexoAppId() { return foundation::setting("LANXI_VEXO_APP_ID", "1105550001"); }
std::string KitConfig::murmelAppId() { return foundation::setting("LANXI_MURMEL_APP_ID", "0a1b2c3d4e5f6789"); }
std::string KitConfig::weiboAppKey() { return foundation::setting("LANXI_WEIBO_APP_KEY", "2045436852"); }
std::string KitConfig::weiboRedirectUri() {
  return foundation::setting("LANXI_WEIBO_REDIRECT_URI", "https://www.lanxi.example/weibo/callback");
}
std::string KitConfig::analyticsAppKey() { return foundation::setting("LANXI_ANALYTICS_APP_KEY", "I8Q2L7ZK4M1B"); }
std::string KitConfig::pushAccessId() { return foundation::setting("LANXI_PUSH_ACCESS_ID", "2200150743"); }
std::string KitConfig::pushAccessKey() { return foundation::setting("LANXI_PUSH_ACCESS_KEY", "IX4R1K3Z7A9Q"); }
std::string KitConfig::mapApiKey() {
  return foundation::setting("LANXI_MAP_KEY", "LXMAP-7Q2ZK-V4N8R-H3T6B-J9W2C-P5D1F");
}
// Only the exact text "1" counts as installed; "true", "yes" or "0" all read as not installed.
bool KitConfig::vexoInstalled() { return foundation::setting("LANXI_VEXO_INSTALLED", "1") == "1"; }
bool KitConfig::murmelInstalled() { return foundation::setting("LANXI_MURMEL_INSTALLED", "1") == "1"; }
std::string KitConfig::standInAccount() { return foundation::setting("LANXI_STANDIN_ACCOUNT", "12345678"); }

}  // namespace kits
