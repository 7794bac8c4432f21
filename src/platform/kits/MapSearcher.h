#pragma once
#include <memory>
#include <optional>

#include "platform/kits/MapSearcherDelegate.h"
#include "platform/kits/PoiSearchOption.h"

namespace net {
class HttpRequest;
}

namespace kits {

struct ServiceAnswer;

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

  // The service's answer as the places it found; nothing for a failure, with
  // its code in `code`: the service's "status" when it is not 0 (success),
  // else the HTTP status (0 when no answer came).
  static std::optional<PoiSearchResult> readAnswer(const ServiceAnswer& answer, int& code);

 private:
  std::weak_ptr<MapSearcherDelegate> delegate_;
  std::shared_ptr<net::HttpRequest> request_;
};

}  // namespace kits
