/*
 * Builds the news portal's JSON answers from the in-memory store: the news index with its headline
 * strip, one article's detail, special topics, focus sections, and placeholder city-service pages.
 * Each route looks articles up by id in the store and maps them through an entry builder that
 * copies the fields that answer needs under the names it uses, dropping ids the store does not
 * know. Comment counts come from the store unless an article carries its own. Answers are wrapped
 * by sysParam, which is also given the call's base address.
 */
#include <map>

#include "portal-sim/Envelopes.h"
#include "portal-sim/Routes.h"

namespace portalsim::routes {

namespace {

// An article may carry a count of its own, for counts no sample comment list reaches.
std::string countText(const PortalStore& store, const Json& article) {
  // An article's own "comment_num" is used as given, even when it is "0" or empty. Otherwise the
  // store counts comments under the article's targetid, so 3 stored comments give "3".
  if (article.contains("comment_num")) return article.value("comment_num", "");
  return std::to_string(store.commentCount(article.value("targetid", "")));
}

// Entry of the news list ("list").
Json listEntry(const PortalStore& store, const Json& a) {
  // type defaults to 0, and media_count is the length of the article's media array, or 0 when it
  // has none.
  Json e{{"news_id", a["news_id"]},   {"title", a["title"]},           {"desc", a["desc"]},
         {"type", a.value("type", 0)}, {"style", a["style"]},           {"targetid", a["targetid"]},
         {"comment_num", countText(store, a)}, {"list_pic", a["list_pic"]},
         {"media_count", a.value("media", Json::array()).size()}};
  // slide_pics is added only when the article has it, so other entries lack the key rather than
  // holding null.
  if (a.contains("slide_pics")) e["slide_pics"] = a["slide_pics"];
  return e;
}

// An entry of the news list that opens a special topic.
Json topicEntry(const std::string& id, const Json& topic) {
  // Uses the topic key as "id", leaves news_id and targetid empty, and fixes type 1, style 0, a
  // comment count of "0" and a media count of 0, since no article stands behind a topic.
  return {{"id", id},      {"news_id", ""},   {"title", topic["title"]},          {"desc", topic["desc"]},
          {"type", 1},     {"style", 0},      {"targetid", ""},                   {"comment_num", "0"},
          {"list_pic", topic["list_pic"]}, {"media_count", 0}};
}

// Entry of the headline strip (the news list's focus_list): it carries focus_pic instead of
// list_pic, and no description.
Json headlineEntry(const PortalStore& store, const Json& a) {
  return {{"news_id", a["news_id"]}, {"title", a["title"]},       {"type", a.value("type", 0)},
          {"style", a["style"]},     {"targetid", a["targetid"]}, {"comment_num", countText(store, a)},
          {"focus_pic", a["focus_pic"]}};
}

// Entry of a special-topic section.
Json sectionEntry(const PortalStore& store, const Json& a) {
  // Uses the key "newsid" where the other entries use "news_id"; slide_pics is copied only when
  // present.
  Json e{{"newsid", a["news_id"]},    {"title", a["title"]},       {"style", a["style"]},
         {"type", a.value("type", 0)}, {"targetid", a["targetid"]}, {"desc", a["desc"]},
         {"comment_num", countText(store, a)}, {"list_pic", a["list_pic"]}};
  if (a.contains("slide_pics")) e["slide_pics"] = a["slide_pics"];
  return e;
}

// Entry of a focus-list section.
Json focusEntry(const PortalStore& store, const Json& a) {
  // The url is built from news_id with "{base}" left in the text; an article without an id yields
  // "{base}web/news/.html".
  return {{"url", "{base}web/news/" + a.value("news_id", "") + ".html"},
          {"news_id", a["news_id"]},
          {"title", a["title"]},
          {"style", a["style"]},
          {"targetid", a["targetid"]},
          {"desc", a["desc"]},
          {"comment_num", countText(store, a)},
          {"focus_pic", a["focus_pic"]},
          {"list_pic", a["list_pic"]}};
}

// Detail of one article, as newsDetail answers it.
Json detailOf(const PortalStore& store, const Json& a) {
  const std::string id = a.value("news_id", "");
  // source and pubtime become null when absent, html falls back to the default banner, and the
  // comment count is reported under "targetid_num".
  Json d{{"id", id},
         {"articleid", a["articleid"]},
         {"title", a["title"]},
         {"author", a["author"]},
         {"source", a.value("source", Json())},
         {"pubtime", a.value("pubtime", Json())},
         {"style", a["style"]},
         {"content", a["content"]},
         // The in-article banner: a link of this form opens the in-app web page.
         {"html", a.value("html", "<div><a href=\"discloseappqazwsxedc{base}web/ad.html\"><img src=\"{base}media/banner.png\"/></a></div>")},
         {"url", "{base}web/news/" + id + ".html"},
         {"targetid", a["targetid"]},
         {"targetid_num", countText(store, a)}};
  // media is copied only when the article has it.
  if (a.contains("media")) d["media"] = a["media"];
  return d;
}

// Maps a JSON array of article ids through one of the entry builders, keeping their order and
// skipping ids the store cannot find; a missing or empty array gives []. Each id must be a JSON
// string, since get<std::string> throws otherwise.
Json expandArticles(const PortalStore& store, const Json& ids, Json (*entry)(const PortalStore&, const Json&)) {
  Json list = Json::array();
  for (const auto& id : ids) {
    if (const Json* a = store.article(id.get<std::string>())) list.push_back(entry(store, *a));
  }
  return list;
}

}  // namespace

// The index mixes article ids (strings) with objects naming a topic; an article that is not found
// and a topic the store lacks are both left out before paging. pageOf receives the page number and
// page size from the query, defaulting to 1 and 20.
Answer newsList(PortalStore& store, const Call& call) {
  Json entries = Json::array();
  for (const auto& item : store.news.value("index", Json::array())) {
    if (item.is_string()) {
      if (const Json* a = store.article(item.get<std::string>())) entries.push_back(listEntry(store, *a));
    } else if (const std::string topic = item.value("topic", ""); store.topics.contains(topic)) {
      entries.push_back(topicEntry(topic, store.topics[topic]));
    }
  }
  // The headlines come with every page: the news tab replaces its strip on each answer.
  return sysParam({{"focus_list", expandArticles(store, store.news.value("headlines", Json::array()), headlineEntry)},
                   {"list", pageOf(entries, call.positiveQuery("pageno", 1), call.positiveQuery("num", 20))}},
                  call.base);
}

// A non-empty id takes precedence; only when it is empty is the article looked up by articleid. If
// neither finds one, the answer is failure code 2 with a message that the news does not exist or
// was deleted.
Answer newsDetail(PortalStore& store, const Call& call) {
  const std::string id = call.query("id");
  const Json* a = id.empty() ? store.articleByArticleId(call.query("articleid")) : store.article(id);
  if (!a) return sysParamFailure(2, "新闻不存在或已删除");
  return sysParam(detailOf(store, *a), call.base);
}

Answer subject(PortalStore& store, const Call& call) {
  const std::string id = call.query("id");
  // An unknown topic id answers failure code 2.
  if (!store.topics.contains(id)) return sysParamFailure(2, "专题不存在");
  const Json& topic = store.topics[id];
  Json sections = Json::array();
  // Each section keeps its column name and lists its articles in the given order, dropping ids the
  // store lacks.
  for (const auto& section : topic.value("sections", Json::array())) {
    sections.push_back({{"column_name", section["column_name"]},
                        {"list", expandArticles(store, section.value("news", Json::array()), sectionEntry)}});
  }
  return sysParam({{"title", topic["title"]},
                   {"desc", topic["desc"]},
                   {"pubtime", topic["pubtime"]},
                   {"iphone_head_pic", topic["iphone_head_pic"]},
                   {"focus_pic", topic["focus_pic"]},
                   {"articles", sections}},
                  call.base);
}

// Answers the store's focus sections as a bare array, each with its articles expanded through
// focusEntry; unlike newsList, it reads no query parameters.
Answer focusList(PortalStore& store, const Call& call) {
  Json sections = Json::array();
  for (const auto& section : store.focus) {
    sections.push_back({{"id", section["id"]},
                        {"title", section["title"]},
                        {"style", section["style"]},
                        {"articles", expandArticles(store, section.value("news", Json::array()), focusEntry)}});
  }
  return sysParam(sections, call.base);
}

// Stand-ins for the six city services' pages, as the app's settings point at
// them under /city/<service>/.
Answer cityService(PortalStore&, const Call& call) {
  // Keys are the whole capture of "/city/{*}", so the rest of the path must match exactly,
  // trailing slash included: "site/tianqi/" is found but "site/tianqi" is not.
  static const std::map<std::string, std::string> titles{
      {"traffic/inspection", "车辆年审"},     {"traffic/citylife/weihaopc", "交通限行"},
      {"portal-web/murmel/web/index", "教育考试"}, {"maker/balance/index", "城市公交"},
      {"site/tianqi/", "天气气象"},           {"site/huanbao/pm25/", "环保查询"},
  };
  const auto found = titles.find(call.captures.at(0));
  // Any other service path answers not found.
  if (found == titles.end()) return notFound();
  // The page shows only the service's title and one fixed line of text.
  return htmlAnswer("<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"UTF-8\"><title>" + found->second +
                        "</title></head><body><h1>" + found->second + "</h1><p>岚州市民生服务（模拟页面）</p></body></html>",
                    call.base);
}

}  // namespace portalsim::routes
