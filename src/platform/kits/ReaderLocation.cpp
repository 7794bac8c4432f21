/*
 * Reads the reader's location from the LANXI_LOCATION setting. Unset gives kDefault, and "denied"
 * gives a kDenied failure. A "lat,lng" pair of finite degrees within ±90 and ±180 gives a fix.
 * Anything else fails with kUnavailable.
 */
#include "platform/kits/ReaderLocation.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"

namespace kits {

namespace {

std::optional<double> degrees(const std::string& text, double limit) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // strtod must use up the whole text, so "30.5x" is refused, and so is "95" as a latitude.
  if (end != text.c_str() + text.size() || !std::isfinite(value) || std::fabs(value) > limit) return std::nullopt;
  return value;
}

ReaderLocation failure(int code) {
  ReaderLocation location;
  location.error = {ReaderLocation::kErrorDomain, code};
  return location;
}

}  // namespace

ReaderLocation ReaderLocation::current() {
  const std::string setting = foundation::setting("LANXI_LOCATION", "");
  if (setting.empty()) return {kDefault, {}};
  if (setting == "denied") return failure(kDenied);
  const auto comma = setting.find(',');
  // Only the first comma splits the text, so "1,2,3" leaves "2,3" for the longitude, which is
  // unreadable and fails.
  const auto latitude = comma == std::string::npos ? std::nullopt : degrees(setting.substr(0, comma), 90);
  const auto longitude = comma == std::string::npos ? std::nullopt : degrees(setting.substr(comma + 1), 180);
  if (!latitude || !longitude) {
    // The setting itself stays out of the log: it is where the reader is.
    if (setting != "unavailable") foundation::log("LANXI_LOCATION: expected lat,lng, denied or unavailable");
    return failure(kUnavailable);
  }
  return {LocationCoordinate2D{*latitude, *longitude}, {}};
}

}  // namespace kits
