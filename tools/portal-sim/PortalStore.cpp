/*
 * Loads the sample JSON files of the data folder into the store at construction and answers
 * lookups on them. Each file that is missing or does not parse is replaced by an empty object or
 * array. Sample comments then have their relative "minutes_ago" turned into absolute times, and
 * the id counter is set past the largest sample comment id. Lookups scan a list for the first item
 * whose key equals the value and return pointers into the store's own JSON, so callers hold the
 * store's mutex while they use them.
 */
#include "portal-sim/PortalStore.h"

#include <ctime>
#include <fstream>
#include <sstream>

namespace portalsim {

namespace {

// A file that cannot be opened yields an empty string, which then fails to parse and takes the
// caller's fallback.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A missing or broken sample file leaves its part of the portal empty rather
// than stopping the simulator.
Json readJson(const std::string& dir, const char* name, Json fallback) {
  // With exceptions off, bad input gives a discarded value instead of throwing.
  Json value = Json::parse(readFile(dir + "/" + name), nullptr, false);
  return value.is_discarded() ? fallback : value;
}

// An empty value never matches, so items lacking the key (read as "") are never found; a non-array
// list finds nothing.
const Json* findIn(const Json& list, const char* key, const std::string& value) {
  if (!list.is_array() || value.empty()) return nullptr;
  for (const auto& item : list) {
    if (item.value(key, "") == value) return &item;
  }
  return nullptr;
}

}  // namespace

PortalStore::PortalStore(std::string dir) : dataDir(std::move(dir)) {
  news = readJson(dataDir, "news.json", Json::object());
  topics = readJson(dataDir, "topics.json", Json::object());
  focus = readJson(dataDir, "focus.json", Json::array());
  tips = readJson(dataDir, "tips.json", Json::object());
  comments = readJson(dataDir, "comments.json", Json::object());
  profiles = readJson(dataDir, "profiles.json", Json::object());
  splash = readJson(dataDir, "splash.json", Json::object());
  version = readJson(dataDir, "version.json", Json::object());
  activity = readJson(dataDir, "activity.json", Json::object());
  adbox = readJson(dataDir, "adbox.json", Json::object());
  places = readJson(dataDir, "places.json", Json::array());
  agreement = readFile(dataDir + "/agreement.html");
  // Guarantees an array under "tips", so tip lookups and appends need no check.
  if (!tips.contains("tips")) tips["tips"] = Json::array();
  if (!comments.is_object()) comments = Json::object();
  if (!profiles.is_object()) profiles = Json::object();
  // Sample comments are dated relative to the start, so their ages read
  // naturally; new ids follow the largest sample id, so they sort as newer.
  const long start = static_cast<long>(std::time(nullptr));
  // Starts at 6000000 unless a sample id is larger: a largest sample id "6000123" makes the first
  // new id 6000124.
  nextId = 6000000;
  for (auto& [target, list] : comments.items()) {
    for (auto& comment : list) {
      // A comment with minutes_ago 90 gets a time 5400 seconds before the start; one without it
      // gets the start itself.
      comment["time"] = start - 60L * comment.value("minutes_ago", 0L);
      comment.erase("minutes_ago");
      nextId = std::max(nextId, std::stol(comment.value("id", "0")) + 1);
    }
  }
}

// Age is clamped at 0 for times in the future; under 60 seconds keeps "刚刚", and 7200 seconds gives
// "2小时前". Only id, content, date, age, userinfo and address are carried over.
Json PortalStore::shownComment(const Json& comment) {
  const std::time_t time = comment.value("time", 0L);
  const long age = std::max(0L, static_cast<long>(std::time(nullptr) - time));
  std::string ago = "刚刚";
  if (age >= 86400) {
    ago = std::to_string(age / 86400) + "天前";
  } else if (age >= 3600) {
    ago = std::to_string(age / 3600) + "小时前";
  } else if (age >= 60) {
    ago = std::to_string(age / 60) + "分钟前";
  }
  std::tm local{};
  localtime_r(&time, &local);
  char date[32];
  const std::size_t length = std::strftime(date, sizeof date, "%m-%d %H:%M", &local);
  Json shown{{"id", comment["id"]}, {"content", comment["content"]}, {"date", std::string(date, length)},
             {"timeDifference", ago}};
  for (const char* key : {"userinfo", "address"}) {
    if (comment.contains(key)) shown[key] = comment[key];
  }
  return shown;
}

// Post-increment, so each call returns a fresh value, shared by comments, tips and uploads.
std::string PortalStore::newId() { return std::to_string(nextId++); }

const Json* PortalStore::article(const std::string& newsId) const {
  return news.contains("articles") ? findIn(news["articles"], "news_id", newsId) : nullptr;
}

const Json* PortalStore::articleByArticleId(const std::string& articleId) const {
  return news.contains("articles") ? findIn(news["articles"], "articleid", articleId) : nullptr;
}

const Json* PortalStore::articleByTarget(const std::string& target) const {
  return news.contains("articles") ? findIn(news["articles"], "targetid", target) : nullptr;
}

// Mutable, so handlers can change a tip in place, such as its review state.
Json* PortalStore::tip(const std::string& reportId) {
  for (auto& item : tips["tips"]) {
    if (item.value("report_id", "") == reportId) return &item;
  }
  return nullptr;
}

const Json* PortalStore::tipByTarget(const std::string& target) const {
  return findIn(tips["tips"], "targetid", target);
}

// An unknown target counts 0.
std::size_t PortalStore::commentCount(const std::string& target) const {
  const auto it = comments.find(target);
  return it == comments.end() ? 0 : it->size();
}

}  // namespace portalsim
