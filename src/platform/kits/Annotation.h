#pragma once
#include <string>

#include "platform/kits/LocationCoordinate2D.h"

namespace kits {

// Something marked on a map at a coordinate.
class Annotation {
 public:
  virtual ~Annotation() = default;
  virtual LocationCoordinate2D coordinate() const = 0;
  virtual std::string title() const { return {}; }
  virtual std::string subtitle() const { return {}; }
};

}  // namespace kits
