#include "app/PortalAddress.h"

#include <stdlib.h>

void usePortalAddress(std::string base) {
  if (base.empty() || base.back() != '/') base += '/';
  setenv("LANXI_API_BASE_URL", (base + "api/").c_str(), 1);
  setenv("LANXI_COMMENT_BASE_URL", (base + "comment/").c_str(), 1);
  setenv("LANXI_AD_FEED_URL", (base + "static/ad/splash.json").c_str(), 1);
  setenv("LANXI_SERVICES_URL", (base + "services/").c_str(), 1);
}
