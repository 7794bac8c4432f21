/*
 * Points every outside address at a single base. A base without a trailing slash gains one, so an
 * empty base turns into "/" and every address starts with "/". Each setting is the base plus a
 * fixed subpath, for example base "x" gives the API base "x/api/".
 */
#include "app/PortalAddress.h"

#include "platform/foundation/Settings.h"

void usePortalAddress(std::string base) {
  if (base.empty() || base.back() != '/') base += '/';
  foundation::changeSetting("LANXI_API_BASE_URL", base + "api/");
  foundation::changeSetting("LANXI_COMMENT_BASE_URL", base + "comment/");
  foundation::changeSetting("LANXI_AD_FEED_URL", base + "static/ad/splash.json");
  foundation::changeSetting("LANXI_SERVICES_URL", base + "services/");
  // The city services' pages, which the simulator plays as well.
  foundation::changeSetting("LANXI_TRAFFIC_SERVICE_URL", base + "city/traffic/");
  foundation::changeSetting("LANXI_PORTAL_WEB_URL", base + "city/portal-web/");
  foundation::changeSetting("LANXI_MAKER_WEB_URL", base + "city/maker/");
  foundation::changeSetting("LANXI_PORTAL_SITE_URL", base + "city/site/");
}
