/*
 * Reads a push payload into the item, tip and version check.
 */
#include "app/PushRoute.h"

PushRoute PushRoute::read(const foundation::Json& userInfo) {
  return {foundation::textMember(userInfo, "xw"), foundation::textMember(userInfo, "bl"),
          !foundation::textMember(userInfo, "version").empty()};
}
