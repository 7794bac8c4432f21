/*
 * Routes each received request to a handler by method and path pattern, then runs that handler on
 * the shared store while holding the store's mutex. The route table is built once per PortalApi
 * and tried in order, so the first route whose method and pattern both match wins. Placeholders in
 * a pattern capture path segments, percent-decoded, and the handler receives them in a Call
 * together with the request and the base address. When no route matches, the answer is not found;
 * an exception thrown by a handler becomes a 500 answer carrying its message.
 */
#include "portal-sim/PortalApi.h"

#include <optional>
#include <string_view>

#include "portal-sim/Envelopes.h"
#include "portal-sim/FormCodec.h"
#include "portal-sim/PortalStore.h"
#include "portal-sim/Routes.h"

namespace portalsim {

namespace {

// One row of the routing table; method is compared exactly against the request's method.
struct Route {
  const char* method;
  const char* path;  // "{}" takes one path segment, "{*}" the rest of the path
  Handler handler;
};

// Splits on every "/" and keeps empty pieces, so "/a/b" gives "", "a", "b" and "/a/" gives "",
// "a", "". The views point into the given text, which matchPath relies on to find where a segment
// starts.
std::vector<std::string_view> segments(std::string_view path) {
  std::vector<std::string_view> parts;
  for (std::size_t at = 0;;) {
    const auto slash = path.find('/', at);
    parts.push_back(path.substr(at, slash == std::string_view::npos ? std::string_view::npos : slash - at));
    if (slash == std::string_view::npos) return parts;
    at = slash + 1;
  }
}

std::vector<Route> makeRoutes() {
  using namespace routes;
  const auto r = [](const char* method, const char* path, Handler handler) { return Route{method, path, handler}; };
  // A "{}" matches exactly one segment, so "/web/{}/{}" and "/web/{}" need separate rows. Because
  // methods are compared exactly, accountSignatures is listed once for POST and once for GET.
  return {
      // The portal API (ApiBaseUrl = /api/).
      r("GET", "/api/news/getindexlist", newsList),
      r("GET", "/api/news/Getnews", newsDetail),
      r("GET", "/api/news/GetSubject", subject),
      r("GET", "/api/focus/getfocuslist", focusList),
      r("GET", "/api/comment/GetCommentsList/targetid/{}/of/json", commentList),
      r("POST", "/api/comment/PostComment/of/json", postComment),
      r("GET", "/api/comment/GetCommentidByAccount/of/json", commentIdsOfAccount),
      r("GET", "/api/comment/GetCommentsByCommentids/of/json", commentsByIds),
      r("GET", "/api/report/GetReportsListForMobile/of/json", tipsList),
      r("GET", "/api/report/getMyReportsList/of/json", myTips),
      r("GET", "/api/report/getReportForMobile/of/json", tipDetail),
      r("GET", "/api/report/getMyReport", myTipDetail),
      r("GET", "/api/search/GetReportForMobile/cateid/1/id/{}", searchTipDetail),
      r("GET", "/api/search/GetList_withimglink/pageno/{}/num/{}/title/{}", searchTips),
      r("GET", "/api/uin/getuserreportinfoios", profileRead),
      r("POST", "/api/api/uin/ajaxsetinfoios", profileWrite),
      r("POST", "/api/guestbook/saveios", feedback),
      r("GET", "/api/upload/getUploadToken/of/json", uploadToken),
      r("POST", "/api/upload/fileupload/of/json", fileUpload),
      r("POST", "/api/report/saveReport/of/json", saveTip),
      r("GET", "/api/version/getversion", version),
      r("GET", "/api/active/status", activity),
      r("GET", "/api/ad/GetAdForMobile/of/json", adBox),
      r("GET", "/api/mobile/agreement", agreement),
      // The comment service's article lookup (ArticleLookupUrl = /comment/).
      r("GET", "/comment/article/{}", articleLookup),
      // The splash feed (AdFeedUrl), a static file.
      r("GET", "/static/ad/splash.json", splashFeed),
      // Pictures and pages that answers link to.
      r("GET", "/media/{}", media),
      r("GET", "/media/upload/{}", uploadedMedia),
      r("GET", "/media/large/{}", largeMedia),
      r("GET", "/web/{}/{}", webPage),
      r("GET", "/web/{}", webPage),
      // The city services' pages (the LANXI_… city service addresses point here).
      r("GET", "/city/{*}", cityService),
      // Stand-ins for the outside services (LANXI_SERVICES_URL = /services/).
      r("POST", "/services/account/signatures", accountSignatures),
      r("GET", "/services/account/signatures", accountSignatures),
      r("GET", "/services/place/nearby", placeSearch),
      r("POST", "/services/weibo/statuses/update", weiboStatus),
      r("POST", "/services/push/register", pushRegister),
      r("POST", "/services/analytics/report", analyticsReport),
  };
}

}  // namespace

// Each capture is decoded after the split, so an escaped "/" stays inside its segment.
std::optional<std::vector<std::string>> matchPath(std::string_view pattern, std::string_view path) {
  // Segments are compared one by one; literal segments must equal the raw, undecoded path segment
  // byte for byte.
  const auto want = segments(pattern);
  const auto have = segments(path);
  std::vector<std::string> captures;
  for (std::size_t i = 0; i < want.size(); ++i) {
    // "{*}" needs at least one segment to take, which may be empty: "/city/{*}" matches "/city/"
    // (capturing "") and "/city/site/tianqi/" (capturing "site/tianqi/"), but not "/city".
    if (want[i] == "{*}") {
      if (i >= have.size()) return std::nullopt;
      // The offset of that segment's view within path marks where the rest begins, and the rest is
      // decoded whole, slashes included.
      const auto restStart = static_cast<std::size_t>(have[i].data() - path.data());
      captures.push_back(decodePercent(path.substr(restStart)));
      return captures;
    }
    if (i >= have.size()) return std::nullopt;
    if (want[i] == "{}") {
      captures.push_back(decodePercent(have[i]));
    } else if (want[i] != have[i]) {
      return std::nullopt;
    }
  }
  // Rejects paths with more segments than the pattern, such as "/media/a/b" against "/media/{}".
  if (want.size() != have.size()) return std::nullopt;
  return captures;
}

// True when the text holds either placeholder.
bool isPathPattern(std::string_view path) {
  return path.find("{}") != std::string_view::npos || path.find("{*}") != std::string_view::npos;
}

// Holds the store and the route table behind the pointer; the table is built once in the
// constructor and is const afterwards.
struct PortalApi::State {
  explicit State(std::string dataDir) : store(std::move(dataDir)), table(makeRoutes()) {}
  PortalStore store;
  const std::vector<Route> table;
};

PortalApi::PortalApi(std::string dataDir) : state_(std::make_unique<State>(std::move(dataDir))) {}

PortalApi::~PortalApi() = default;

// A route whose method matches but whose path does not simply moves on, so a known path requested
// with another method falls through to not found.
Answer PortalApi::answer(const ReceivedRequest& request, const std::string& baseUrl) {
  for (const auto& route : state_->table) {
    if (request.method != route.method) continue;
    auto captures = matchPath(route.path, request.path);
    if (!captures) continue;
    Call call{request, std::move(*captures), baseUrl};
    // The lock is taken only after a match and is held for the whole handler run, so handlers
    // never work on the store at the same time.
    std::lock_guard lock(state_->store.mutex);
    // The error text is dumped with invalid UTF-8 replaced instead of throwing, so a message
    // holding odd bytes still makes a body.
    try {
      return route.handler(state_->store, call);
    } catch (const std::exception& e) {
      // Odd input the handlers did not foresee must not take the server down.
      return {500, Json{{"error", e.what()}}.dump(-1, ' ', false, Json::error_handler_t::replace)};
    }
  }
  // No route matched both the method and the path.
  return notFound();
}

// Takes the same mutex as answer, so the flag cannot change while a handler is running.
void PortalApi::holdNewTipsForReview(bool hold) {
  std::lock_guard lock(state_->store.mutex);
  state_->store.holdNewTips = hold;
}

}  // namespace portalsim
