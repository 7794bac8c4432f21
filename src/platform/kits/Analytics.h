#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Json.h"

namespace kits {

// One property of an event: a text, of which only the first
// kLongestText UTF-16 units are kept, or a number. The text is cut as the
// property is made: a title the portal made megabytes long would otherwise
// be copied whole on the main loop each time its screen opens.
class EventProperty {
 public:
  static constexpr std::size_t kLongestText = 256;

  EventProperty(std::string_view name, std::string_view text);
  EventProperty(std::string_view name, long long number);

  const std::string& name() const { return name_; }
  const foundation::Json& value() const { return value_; }

 private:
  std::string name_;
  foundation::Json value_;
};

using EventProperties = std::vector<EventProperty>;

// The analytics service client: key-value events (timed or single) and the
// account at login, each sent to the analytics service as it happens.
// Nothing is sent before it starts. Main thread only.
class Analytics {
 public:
  static bool startWithAppkey(const std::string& appKey);
  static bool isStarted();
  static void trackCustomKeyValueEventBegin(const std::string& eventId, const EventProperties& properties);
  // Carries how long since the begin of the same event, when there was one.
  static void trackCustomKeyValueEventEnd(const std::string& eventId, const EventProperties& properties);
  static void trackCustomKeyValueEvent(const std::string& eventId, const EventProperties& properties);
  static void reportAccount(const std::string& account);
  static void reset();
};

}  // namespace kits
