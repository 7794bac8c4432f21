#pragma once
#include <string>

#include "platform/foundation/Json.h"

namespace kits {

// The analytics service client: key-value events (timed or single) and the
// account at login, each sent to the analytics service as it happens.
// Nothing is sent before it starts. Main thread only.
class Analytics {
 public:
  static bool startWithAppkey(const std::string& appKey);
  static bool isStarted();
  static void trackCustomKeyValueEventBegin(const std::string& eventId, const foundation::Json& properties);
  // Carries how long since the begin of the same event, when there was one.
  static void trackCustomKeyValueEventEnd(const std::string& eventId, const foundation::Json& properties);
  static void trackCustomKeyValueEvent(const std::string& eventId, const foundation::Json& properties);
  static void reportAccount(const std::string& account);
  static void reset();
};

}  // namespace kits
