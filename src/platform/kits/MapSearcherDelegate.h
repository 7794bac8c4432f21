#pragma once
#include "platform/kits/MapError.h"
#include "platform/kits/PoiSearchOption.h"
#include "platform/kits/PoiSearchResult.h"

namespace kits {

// Hears how a searcher's searches end, on the main thread.
class MapSearcherDelegate {
 public:
  virtual ~MapSearcherDelegate() = default;
  virtual void searchWithPoiSearchOption(const PoiSearchOption&, const PoiSearchResult&) {}
  virtual void searchWithSearchOption(const PoiSearchOption&, const MapError&) {}
};

}  // namespace kits
