#pragma once
#include "platform/kits/LocationCoordinate2D.h"

namespace kits {

// Where a map last found the reader.
class UserLocation {
 public:
  LocationCoordinate2D coordinate() const { return coordinate_; }
  // Whether a fix has come since the map started locating.
  bool isLocated() const { return located_; }
  void setFix(LocationCoordinate2D coordinate) {
    coordinate_ = coordinate;
    located_ = true;
  }

 private:
  LocationCoordinate2D coordinate_;
  bool located_ = false;
};

}  // namespace kits
