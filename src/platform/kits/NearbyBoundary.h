#pragma once
#include "platform/kits/LocationCoordinate2D.h"

namespace kits {

// A search area: the circle of `radius` metres around `center`.
struct NearbyBoundary {
  LocationCoordinate2D center;
  int radius = 0;
};

}  // namespace kits
