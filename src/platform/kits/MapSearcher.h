#pragma once
#include <memory>

#include "platform/kits/MapSearcherDelegate.h"
#include "platform/kits/PoiSearchOption.h"

namespace net {
class HttpRequest;
}

namespace kits {

// The map search service's searcher: asks the service for the places
// around a point and tells its delegate on the main thread. Only the
// latest search answers: a new one cancels the one under way, and so does
// the searcher's end, so a screen that has gone hears nothing.
class MapSearcher {
 public:
  static constexpr const char* kPath = "place/nearby";
  static constexpr const char* kErrorDomain = "MapSearchErrorDomain";

  MapSearcher() = default;
  ~MapSearcher();
  MapSearcher(const MapSearcher&) = delete;
  MapSearcher& operator=(const MapSearcher&) = delete;

  void setDelegate(std::weak_ptr<MapSearcherDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<MapSearcherDelegate> delegate() const { return delegate_.lock(); }

  void searchWithPoiSearchOption(const PoiSearchOption& option);
  void cancelAllRequests();

 private:
  std::weak_ptr<MapSearcherDelegate> delegate_;
  std::shared_ptr<net::HttpRequest> request_;
};

}  // namespace kits
