#pragma once
#include <vector>

#include "platform/kits/Poi.h"

namespace kits {

// A place search's answer: the places, nearest first.
struct PoiSearchResult {
  std::vector<Poi> data;
};

}  // namespace kits
