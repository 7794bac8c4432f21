/*
 * Reads the store page address from settings, with a built-in fallback.
 */
#include "shell/StoreLink.h"

#include "platform/foundation/Settings.h"

std::string storeLink() {
  return foundation::setting("LANXI_STORE_URL", "itms-apps://store.lanxi.example/app/id1052836491");
}
