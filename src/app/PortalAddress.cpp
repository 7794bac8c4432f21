#include "app/PortalAddress.h"

#include <stdlib.h>

void usePortalAddress(std::string base) {
  if (base.empty() || base.back() != '/') base += '/';
  setenv("LANXI_API_BASE_URL", (base + "api/").c_str(), 1);
  setenv("LANXI_COMMENT_BASE_URL", (base + "comment/").c_str(), 1);
  setenv("LANXI_AD_FEED_URL", (base + "static/ad/splash.json").c_str(), 1);
  setenv("LANXI_SERVICES_URL", (base + "services/").c_str(), 1);
  // The city services' pages, which the simulator plays as well.
  setenv("LANXI_TRAFFIC_SERVICE_URL", (base + "city/traffic/").c_str(), 1);
  setenv("LANXI_PORTAL_WEB_URL", (base + "city/portal-web/").c_str(), 1);
  setenv("LANXI_MAKER_WEB_URL", (base + "city/maker/").c_str(), 1);
  setenv("LANXI_PORTAL_SITE_URL", (base + "city/site/").c_str(), 1);
}
