/*
 * Sends a nearby-places search to the map service and turns the answer into places, or into an
 * error code for the delegate. Only one request is held at a time: starting a search or destroying
 * the searcher cancels the one still under way. readAnswer does the decoding alone, so it can be
 * used without a request.
 */
#include "platform/kits/MapSearcher.h"

#include <cstdio>

#include "platform/foundation/ListLimit.h"
#include "platform/kits/MapSearchServices.h"
#include "platform/kits/ServiceCall.h"
#include "platform/net/HttpRequest.h"

namespace kits {

namespace {

// Six decimals, about a tenth of a metre, for example 31.2 becomes "31.200000".
std::string degrees(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", value);
  return text;
}

}  // namespace

std::optional<PoiSearchResult> MapSearcher::readAnswer(const ServiceAnswer& answer, int& code) {
  // The HTTP status is the code unless the service's own status replaces it below.
  code = answer.status;
  if (!answer.ok()) return std::nullopt;
  const long long status = answer.number("status");
  if (status != 0) {
    code = static_cast<int>(status);
    return std::nullopt;
  }
  PoiSearchResult result;
  const foundation::Json* data = foundation::member(*answer.json, "data");
  // A success with no "data" array is a result with no places, not an error.
  if (!data || !data->is_array()) return result;
  for (const auto& place : *data) {
    // At most kMaxListEntries places are kept; entries that are not objects are skipped and not
    // counted.
    if (result.data.size() == foundation::kMaxListEntries) break;
    if (!place.is_object()) continue;
    result.data.push_back({foundation::textMember(place, "title"), foundation::textMember(place, "address")});
  }
  return result;
}

MapSearcher::~MapSearcher() { cancelAllRequests(); }

void MapSearcher::searchWithPoiSearchOption(const PoiSearchOption& option) {
  // Cancelling first keeps the answer of an older search from reaching the delegate after a newer
  // one started.
  cancelAllRequests();
  const UrlFields query{{"keyword", option.keyword},
                        {"page_size", std::to_string(option.pageSize)},
                        {"lat", degrees(option.boundary.center.latitude)},
                        {"lng", degrees(option.boundary.center.longitude)},
                        {"radius", std::to_string(option.boundary.radius)},
                        {"key", MapSearchServices::sharedServices().apiKey()}};
  // The request is cancelled before the searcher goes, so nothing outlives it.
  request_ = ServiceCall::get(kPath, query, [this, option](const ServiceAnswer& answer) {
    // Kept to the end: the request holds this very completion.
    const auto ended = std::move(request_);
    // With the delegate gone the answer is dropped, and request_ has still been cleared above.
    auto delegate = delegate_.lock();
    if (!delegate) return;
    int code = 0;
    if (auto result = readAnswer(answer, code)) {
      // The option is captured by value, so the delegate gets exactly the search it started, even
      // if the caller's option has since changed.
      delegate->searchWithPoiSearchOption(option, *result);
    } else {
      delegate->searchWithSearchOption(option, {kErrorDomain, code});
    }
  });
}

void MapSearcher::cancelAllRequests() {
  // After a search completes, request_ is already empty, so a finished request is never cancelled.
  if (request_) request_->cancel();
  request_.reset();
}

}  // namespace kits
