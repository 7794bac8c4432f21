#include "platform/kits/Analytics.h"

#include <chrono>
#include <map>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/kits/AnalyticsConfig.h"
#include "platform/kits/ServiceCall.h"

namespace kits {

namespace {

struct AnalyticsState {
  std::string appKey;
  std::map<std::string, foundation::TimePoint> begun;
};

AnalyticsState& state() {
  static AnalyticsState shared;
  return shared;
}

// An event names what the reader looked at; a title the portal made
// megabytes long would be encoded and sent whole on the main loop each time
// its screen opens, so each text goes at most this many UTF-16 units.
constexpr std::size_t kLongestPropertyText = 256;

std::string propertiesText(const foundation::Json& properties) {
  foundation::Json sent = foundation::Json::object();
  if (properties.is_object()) {
    for (const auto& [name, value] : properties.items()) {
      sent[name] = value.is_string()
                       ? foundation::Json(foundation::utf16Prefix(value.get_ref<const std::string&>(), kLongestPropertyText))
                       : value;
    }
  }
  return sent.dump(-1, ' ', false, foundation::Json::error_handler_t::replace);
}

void send(const char* kind, UrlFields fields) {
  if (state().appKey.empty()) return;
  fields.insert(fields.begin(), {{"app_key", state().appKey}, {"kind", kind}});
  if (AnalyticsConfig::defaultConfig().debugEnabled) {
    foundation::log(std::string("analytics: ") + kind + (fields.size() > 2 ? " " + fields[2].second : ""));
  }
  ServiceCall::post("analytics/report", fields, [](const ServiceAnswer&) {});
}

}  // namespace

bool Analytics::startWithAppkey(const std::string& appKey) {
  state().appKey = appKey;
  return !appKey.empty();
}

bool Analytics::isStarted() { return !state().appKey.empty(); }

void Analytics::trackCustomKeyValueEventBegin(const std::string& eventId, const foundation::Json& properties) {
  if (!isStarted()) return;
  state().begun[eventId] = foundation::now();
  send("begin", {{"event_id", eventId}, {"properties", propertiesText(properties)}});
}

void Analytics::trackCustomKeyValueEventEnd(const std::string& eventId, const foundation::Json& properties) {
  if (!isStarted()) return;
  UrlFields fields = {{"event_id", eventId}, {"properties", propertiesText(properties)}};
  if (const auto begun = state().begun.find(eventId); begun != state().begun.end()) {
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(foundation::now() - begun->second);
    fields.emplace_back("duration_ms", std::to_string(spent.count()));
    state().begun.erase(begun);
  }
  send("end", std::move(fields));
}

void Analytics::trackCustomKeyValueEvent(const std::string& eventId, const foundation::Json& properties) {
  send("event", {{"event_id", eventId}, {"properties", propertiesText(properties)}});
}

void Analytics::reportAccount(const std::string& account) { send("account", {{"account", account}}); }

void Analytics::reset() { state() = AnalyticsState{}; }

}  // namespace kits
