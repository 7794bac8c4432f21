/*
 * Serves the tips list, a reader's own tips, tip details and tip search from store.tips, reshaping
 * each stored tip into the fields each endpoint's client reads. published decides what the public
 * endpoints show, while the own-tip endpoints check the account instead. Every shape with
 * targetid_num counts comments through store.commentCount. Lists are paged with pageOf, and each
 * answer is wrapped by sysParam.
 */
#include "portal-sim/Envelopes.h"
#include "portal-sim/Routes.h"

namespace portalsim::routes {

namespace {

// A tip marked "listed": false shows only in its sender's own list.
bool published(const Json& tip) { return tip.value("status", "") == "2" && tip.value("listed", true); }

// The comment count goes out as a string, keyed by the tip's targetid; a tip without one is
// counted under an empty key.
std::string countText(const PortalStore& store, const Json& tip) {
  return std::to_string(store.commentCount(tip.value("targetid", "")));
}

// The public list shape, in which the picture list goes out as img_url.
Json listEntry(const PortalStore& store, const Json& t) {
  Json e{{"title", t["title"]},
         {"summary", t["summary"]},
         {"report_id", t["report_id"]},
         {"report_type", t["report_type"]},
         {"img_url", t["image"]},
         {"video", t["video"]},
         {"description", t["description"]},
         {"targetid", t["targetid"]},
         {"targetid_num", countText(store, t)},
         {"flag", t["flag"]}};
  // A voice tip names its clip; other tips leave the key out.
  if (!t["audio"].empty()) e["isaudio"] = t["audio"][0];
  return e;
}

// The headline shape carries the full content and all three media lists.
Json headlineEntry(const PortalStore& store, const Json& t) {
  return {{"title", t["title"]},          {"content", t["content"]},     {"report_id", t["report_id"]},
          {"image", t["image"]},          {"audio", t["audio"]},         {"video", t["video"]},
          {"targetid", t["targetid"]},    {"targetid_num", countText(store, t)},
          {"description", t["description"]}, {"flag", t["flag"]},       {"report_type", t["report_type"]}};
}

// A reader's own tip, with status and vote, which the public list shapes leave out.
Json myEntry(const Json& t) {
  return {{"report_id", t["report_id"]}, {"title", t["title"]},   {"desc", t["content"]},
          {"date", t["create_time"]},    {"image", t["image"]},   {"audio", t["audio"]},
          {"video", t["video"]},         {"targetid", t["targetid"]}, {"flag", t["flag"]},
          {"status", t["status"]},       {"vote", t["vote"]},     {"location_label", t["location_label"]}};
}

// The thumbnail the list shows, else the tip's pictures.
Json thumbnails(const Json& t) {
  // saveTip stores the first picture's url as description; an empty one falls back to the whole
  // image list.
  const std::string thumbnail = t.value("description", "");
  return thumbnail.empty() ? t["image"] : Json::array({thumbnail});
}

Json searchHit(const PortalStore& store, const Json& t) {
  Json e{{"title", t["title"]},
         {"content", t["content"]},
         {"report_id", t["report_id"]},
         {"report_type", t["report_type"]},
         {"video", t["video"]},
         {"image_description", thumbnails(t)},
         {"targetid", t["targetid"]},
         {"targetid_num", countText(store, t)},
         {"flag", t["flag"]},
         {"create_time", t["create_time"]}};
  // isaudio is the first audio clip, and it is present only when the tip has one.
  if (!t["audio"].empty()) e["isaudio"] = t["audio"][0];
  return e;
}

// The detail shape, shared by the public and own detail endpoints; user is a one-element array
// holding uid and nick.
Json detailOf(const PortalStore& store, const Json& t) {
  const std::string id = t.value("report_id", "");
  Json d{{"report_id", id},
         {"uid", t["uid"]},
         {"title", t["title"]},
         {"content", t["content"]},
         {"top_create_time", t["top_create_time"]},
         {"create_time", t["create_time"]},
         {"ip", t["ip"]},
         {"status", t["status"]},
         {"vote", t["vote"]},
         {"targetid_num", countText(store, t)},
         {"informant_name", t["informant_name"]},
         {"informant_tel", t["informant_tel"]},
         {"targetid", t["targetid"]},
         {"flag", t["flag"]},
         {"user", Json::array({{{"uid", t["uid"]}, {"nick", t["username"]}}})},
         {"username", t["username"]},
         {"image", t["image"]},
         {"audio", t["audio"]},
         {"video", t["video"]}};
  // Some published tips come without a web page to share.
  if (!t.value("without_url", false)) d["url"] = "{base}web/baoliao/" + id + ".html";
  // follow is passed through only when the tip stores it.
  if (t.contains("follow")) d["follow"] = t["follow"];
  return d;
}

// A held or unlisted tip answers exactly as a missing one, with ret_code 2.
Answer publishedDetail(PortalStore& store, const Call& call, const std::string& id) {
  const Json* tip = store.tip(id);
  if (!tip || !published(*tip)) return sysParamFailure(2, "报料不存在或正在审核中");
  return sysParam(detailOf(store, *tip), call.base);
}

// The login cookie the app builds: "skey=K;uin=U;Path=/;...".
std::string cookieValue(const std::string& cookie, const std::string& name) {
  // Splits on ; and trims leading spaces, and the first piece starting with name= wins. With
  // "skey=K; uin=U", name uin gives "U", and skey2=... never matches skey, since = must follow the
  // name.
  std::size_t at = 0;
  while (at < cookie.size()) {
    // For the last piece, find gives npos, which min turns into the cookie's end.
    const std::size_t end = std::min(cookie.find(';', at), cookie.size());
    std::string piece = cookie.substr(at, end - at);
    piece.erase(0, piece.find_first_not_of(' '));
    if (piece.rfind(name + "=", 0) == 0) return piece.substr(name.size() + 1);
    at = end + 1;
  }
  return {};
}

}  // namespace

Answer tipsList(PortalStore& store, const Call& call) {
  Json entries = Json::array();
  // List order is store order; saveTip inserts at the front, so new tips lead.
  for (const auto& tip : store.tips["tips"]) {
    if (published(tip)) entries.push_back(listEntry(store, tip));
  }
  Json headlines = Json::array();
  // headlines holds ids. An id with no tip, or with an unpublished one, is dropped, and the
  // headlines are not paged.
  for (const auto& id : store.tips.value("headlines", Json::array())) {
    if (const Json* tip = store.tip(id.get<std::string>()); tip && published(*tip)) {
      headlines.push_back(headlineEntry(store, *tip));
    }
  }
  return sysParam({{"focus", headlines},
                   {"list", pageOf(entries, call.positiveQuery("pageno", 1), call.positiveQuery("num", 20))}},
                  call.base);
}

Answer myTips(PortalStore& store, const Call& call) {
  const std::string cookie = call.request.header("Cookie");
  const std::string account = call.query("uin");
  // Login needs a non-empty skey cookie, and the cookie's uin run through accountOfUin must equal
  // the uin query; the skey value itself is not checked.
  if (cookieValue(cookie, "skey").empty() || account.empty() ||
      accountOfUin(cookieValue(cookie, "uin")) != account) {
    return sysParamFailure(-1, "请先登录");
  }
  Json mine = Json::array();
  for (const auto& tip : store.tips["tips"]) {
    // Collects every tip of the account, whatever its status or listing.
    if (tip.value("account", "") == account) mine.push_back(tip);
  }
  // Keyed by tip id, as the portal sends it.
  Json list = Json::object();
  // Paged before keying, so num bounds the entries; tips that share a report_id collapse into one
  // key.
  for (const auto& tip : pageOf(mine, call.positiveQuery("pageno", 1), call.positiveQuery("num", 20))) {
    list[tip.value("report_id", "")] = myEntry(tip);
  }
  return sysParam({{"list", list}}, call.base);
}

Answer tipDetail(PortalStore& store, const Call& call) { return publishedDetail(store, call, call.query("id")); }

Answer searchTipDetail(PortalStore& store, const Call& call) {
  return publishedDetail(store, call, call.captures.at(0));
}

Answer myTipDetail(PortalStore& store, const Call& call) {
  const Json* tip = store.tip(call.query("id"));
  // Ownership compares accountOfUin of accountid with the tip's account. No cookie is read, and a
  // held tip is still shown to its owner.
  if (!tip || tip->value("account", "") != accountOfUin(call.query("accountid"))) {
    return sysParamFailure(2, "报料不存在");
  }
  return sysParam(detailOf(store, *tip), call.base);
}

Answer searchTips(PortalStore& store, const Call& call) {
  // atoi gives 0 for non-digits and max lifts that to 1, so a page of "abc" becomes page 1.
  const int page = std::max(1, std::atoi(call.captures.at(0).c_str()));
  const int size = std::max(1, std::atoi(call.captures.at(1).c_str()));
  const std::string& keyword = call.captures.at(2);
  Json hits = Json::array();
  for (const auto& tip : store.tips["tips"]) {
    // An empty keyword matches nothing, rather than every tip.
    if (!published(tip) || keyword.empty()) continue;
    if (tip.value("title", "").find(keyword) != std::string::npos ||
        tip.value("content", "").find(keyword) != std::string::npos) {
      hits.push_back(searchHit(store, tip));
    }
  }
  // count is the number of hits before paging; pageno echoes the clamped page.
  return sysParam({{"page", {{"count", hits.size()}, {"pageno", page}}}, {"list", pageOf(hits, page, size)}},
                  call.base);
}

}  // namespace portalsim::routes
