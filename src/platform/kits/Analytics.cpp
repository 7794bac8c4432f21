/*
 * Reports events through one process-wide state. startWithAppkey sets the key, and an empty key
 * means nothing is sent. Each report is posted as URL fields with the app key and kind in front. A
 * begin and an end with the same event id are timed by the begun map.
 */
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
  // Built on first use and shared by every call.
  static AnalyticsState shared;
  return shared;
}

std::string propertiesText(const EventProperties& properties) {
  foundation::Json sent = foundation::Json::object();
  for (const EventProperty& property : properties) sent[property.name()] = property.value();
  // Compact JSON where a later property of the same name overwrites an earlier one. Invalid UTF-8
  // is replaced rather than thrown on.
  return sent.dump(-1, ' ', false, foundation::Json::error_handler_t::replace);
}

void send(const char* kind, UrlFields fields) {
  if (state().appKey.empty()) return;
  // With the key and kind first, fields[2] is the caller's first field, the event id or the
  // account.
  fields.insert(fields.begin(), {{"app_key", state().appKey}, {"kind", kind}});
  if (AnalyticsConfig::defaultConfig().debugEnabled) {
    foundation::log(std::string("analytics: ") + kind + (fields.size() > 2 ? " " + fields[2].second : ""));
  }
  // The answer is ignored, and a failed post is not retried.
  ServiceCall::post("analytics/report", fields, [](const ServiceAnswer&) {});
}

}  // namespace

EventProperty::EventProperty(std::string_view name, std::string_view text)
    : name_(name), value_(foundation::utf16Prefix(text, kLongestText)) {}

EventProperty::EventProperty(std::string_view name, long long number) : name_(name), value_(number) {}

bool Analytics::startWithAppkey(const std::string& appKey) {
  state().appKey = appKey;
  // An empty key stops reporting without clearing begun events.
  return !appKey.empty();
}

bool Analytics::isStarted() { return !state().appKey.empty(); }

void Analytics::trackCustomKeyValueEventBegin(const std::string& eventId, const EventProperties& properties) {
  if (!isStarted()) return;
  // A second begin with the same id restarts its clock.
  state().begun[eventId] = foundation::now();
  send("begin", {{"event_id", eventId}, {"properties", propertiesText(properties)}});
}

void Analytics::trackCustomKeyValueEventEnd(const std::string& eventId, const EventProperties& properties) {
  if (!isStarted()) return;
  UrlFields fields = {{"event_id", eventId}, {"properties", propertiesText(properties)}};
  // A duration is sent only after a begin, and erasing it means a repeated end has none.
  if (const auto begun = state().begun.find(eventId); begun != state().begun.end()) {
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(foundation::now() - begun->second);
    fields.emplace_back("duration_ms", std::to_string(spent.count()));
    state().begun.erase(begun);
  }
  send("end", std::move(fields));
}

void Analytics::trackCustomKeyValueEvent(const std::string& eventId, const EventProperties& properties) {
  send("event", {{"event_id", eventId}, {"properties", propertiesText(properties)}});
}

void Analytics::reportAccount(const std::string& account) { send("account", {{"account", account}}); }

// Clears the key and the begun events, so nothing is sent until started again.
void Analytics::reset() { state() = AnalyticsState{}; }

}  // namespace kits
