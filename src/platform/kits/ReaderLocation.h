#pragma once
#include <optional>

#include "platform/kits/LocationCoordinate2D.h"
#include "platform/kits/MapError.h"

namespace kits {

// What the device's location service says of the reader: a fix or a
// failure. It stands in for the positioning hardware: the setting
// LANXI_LOCATION is "lat,lng" in degrees, "denied" (the reader refused
// the app the location: code kDenied) or "unavailable" (no fix: code
// kUnavailable, as is anything unreadable); unset, the reader stands at
// kDefault, in the middle of the sample city.
class ReaderLocation {
 public:
  static constexpr const char* kErrorDomain = "LocationErrorDomain";
  static constexpr int kUnavailable = 0;
  static constexpr int kDenied = 1;
  static constexpr LocationCoordinate2D kDefault{30.2611, 121.5483};

  std::optional<LocationCoordinate2D> coordinate;
  MapError error;

  static ReaderLocation current();
};

}  // namespace kits
