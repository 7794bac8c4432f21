#pragma once
#include <string>

#include "platform/kits/NearbyBoundary.h"

namespace kits {

// What a place search asks for.
struct PoiSearchOption {
  std::string keyword;
  int pageSize = 10;
  NearbyBoundary boundary;
};

}  // namespace kits
