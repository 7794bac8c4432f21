#pragma once

namespace kits {

// A point on the earth, in degrees.
struct LocationCoordinate2D {
  double latitude = 0;
  double longitude = 0;
};

}  // namespace kits
