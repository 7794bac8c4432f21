/*
 * Simulated comment endpoints over store.comments, a JSON object keyed by target id whose arrays
 * hold comments newest first, because postComment inserts at the front. commentList pages one
 * target's comments from a cursor, and postComment checks the login fields, the target and
 * duplicates before it prepends. commentIdsOfAccount and commentsByIds serve "my comments" in two
 * requests: first pairs of target and id, then the comments themselves. articleLookup maps a
 * target to its article or tip. Successes go out through the sysParam or errCode envelopes with
 * call.base, so any "{base}" stored in a comment is filled on every answer.
 */
#include <algorithm>
#include <ctime>
#include <sstream>

#include "portal-sim/Envelopes.h"
#include "portal-sim/Routes.h"

namespace portalsim::routes {

namespace {

// Comments of "my comments" come twenty at a time: the app reads a page of
// twenty as the sign that more follow.
constexpr std::size_t kIdsPage = 20;

// Empty items between commas are kept, and an empty text gives no items; "a,,b" gives three items,
// while "a," gives just "a".
std::vector<std::string> splitList(const std::string& text) {
  std::vector<std::string> items;
  std::stringstream in(text);
  for (std::string item; std::getline(in, item, ',');) items.push_back(item);
  return items;
}

// Empty text also counts as blank.
bool blank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

Answer commentList(PortalStore& store, const Call& call) {
  const std::string target = call.captures.at(0);
  // reqnum is read with 20 passed as the default.
  const std::size_t pageSize = static_cast<std::size_t>(call.positiveQuery("reqnum", 20));
  const Json all = store.comments.value(target, Json::array());
  // The cursor is the id of the last comment of the page before.
  std::size_t from = 0;
  // A cursor that matches no id sets from to the end, giving an empty page rather than starting
  // over; if an id repeats, the last match wins.
  if (const std::string cursor = call.query("commentid"); !cursor.empty()) {
    from = all.size();
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (all[i].value("id", "") == cursor) from = i + 1;
    }
  }
  Json page = Json::array();
  for (std::size_t i = from; i < all.size() && page.size() < pageSize; ++i) page.push_back(PortalStore::shownComment(all[i]));
  // last is empty for an empty page, and total counts all of the target's comments, not just the
  // page.
  const std::string last = page.empty() ? "" : page.back().value("id", "");
  return sysParam({{"targetid", target}, {"total", all.size()}, {"last", last}, {"commentid", page}}, call.base);
}

Answer postComment(PortalStore& store, const Call& call) {
  const std::string uin = call.field("uin");
  const std::string key = call.field("skey");
  // g_tk must equal the decimal text of gtkOf(skey); failing any of these four checks gives code
  // 8.
  if (uin.empty() || key.empty() || accountOfUin(uin).empty() || call.field("g_tk") != std::to_string(gtkOf(key))) {
    return errCodeFailure(8, "登录已失效，请重新登录");
  }
  const std::string target = call.field("targetid");
  if (target.empty()) return errCodeFailure(3, "缺少评论对象");
  // The target must name a stored article or tip, checked in that order.
  if (!store.articleByTarget(target) && !store.tipByTarget(target)) return errCodeFailure(4, "评论对象不存在");
  const std::string content = call.field("content");
  if (blank(content)) return errCodeFailure(5, "评论内容不能为空");
  const std::string account = accountOfUin(uin);
  Json& list = store.comments[target];
  if (!list.is_array()) list = Json::array();
  // A repeat means the same account and exactly the same content on the same target, whatever the
  // time between them.
  for (const auto& comment : list) {
    if (comment.value("account", "") == account && comment.value("content", "") == content) {
      return errCodeFailure(14, "请勿重复发表相同的评论");
    }
  }
  const Json profile = store.profiles.value(account, Json::object());
  // The author's nick and head come from the profile, with fallbacks. The head keeps "{base}" in
  // the store and is filled only when an answer is built.
  Json comment{{"id", store.newId()},
               {"account", account},
               {"content", content},
               {"time", static_cast<long>(std::time(nullptr))},
               {"userinfo",
                {{"nick", profile.value("nick", "岚汐网友")}, {"head", profile.value("head", "{base}media/avatar_1.png")}}}};
  // Prepending keeps each list newest first, so commentList's cursor moves on to older comments.
  list.insert(list.begin(), comment);
  return errCode({{"commentid", comment["id"]}}, call.base);
}

// An empty account matches no comment, so it gets an empty list.
Answer commentIdsOfAccount(PortalStore& store, const Call& call) {
  const std::string account = call.query("account");
  std::vector<std::pair<long, std::string>> mine;  // (comment id, target)
  for (const auto& [target, list] : store.comments.items()) {
    for (const auto& comment : list) {
      if (!account.empty() && comment.value("account", "") == account) {
        mine.emplace_back(std::stol(comment.value("id", "0")), target);
      }
    }
  }
  // Larger ids first across all targets, so pages of different targets interleave by id.
  std::sort(mine.begin(), mine.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  // Page 0 starts over; any later page goes on after the cursor.
  const std::string cursor = call.query("lastid");
  std::size_t from = 0;
  // Example: with page=1, lastid=57 and ids 60, 57 and 41, from becomes 2 and only 41 is returned.
  // Page "0", an empty cursor or "0" all start at the top.
  if (call.query("page") != "0" && !cursor.empty() && cursor != "0") {
    from = mine.size();
    for (std::size_t i = 0; i < mine.size(); ++i) {
      if (std::to_string(mine[i].first) == cursor) from = i + 1;
    }
  }
  Json ids = Json::array();
  for (std::size_t i = from; i < mine.size() && ids.size() < kIdsPage; ++i) {
    ids.push_back({{"targetid", mine[i].second}, {"id", std::to_string(mine[i].first)}});
  }
  // An empty page echoes the cursor back as last.
  const std::string last = ids.empty() ? cursor : ids.back().value("id", "");
  return errCode({{"last", last}, {"commentid", ids}}, call.base);
}

Answer commentsByIds(PortalStore& store, const Call& call) {
  const auto targets = splitList(call.query("targetid"));
  const auto ids = splitList(call.query("commentid"));
  // targets[i] pairs with ids[i], so "t1,t2" with "5" fails with code 2. A pair that matches
  // nothing is skipped without an error.
  if (targets.size() != ids.size()) return errCodeFailure(2, "参数错误");
  Json found = Json::array();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    for (const auto& comment : store.comments.value(targets[i], Json::array())) {
      if (comment.value("id", "") != ids[i]) continue;
      Json entry = PortalStore::shownComment(comment);
      entry["targetid"] = targets[i];
      found.push_back(entry);
    }
  }
  return errCode({{"commentid", found}}, call.base);
}

Answer articleLookup(PortalStore& store, const Call& call) {
  const std::string target = call.captures.at(0);
  // Articles are tried before tips. The url is built from news_id, with "{base}" filled by
  // errCode.
  if (const Json* a = store.articleByTarget(target)) {
    return errCode({{"targetid", target},
                    {"articleid", (*a)["articleid"]},
                    {"title", (*a)["title"]},
                    {"url", "{base}web/news/" + a->value("news_id", "") + ".html"}},
                   call.base);
  }
  // A tip's report_id serves both as articleid and in its url.
  if (const Json* t = store.tipByTarget(target)) {
    return errCode({{"targetid", target},
                    {"articleid", (*t)["report_id"]},
                    {"title", (*t)["title"]},
                    {"url", "{base}web/baoliao/" + t->value("report_id", "") + ".html"}},
                   call.base);
  }
  return errCodeFailure(1, "文章不存在");
}

}  // namespace portalsim::routes
