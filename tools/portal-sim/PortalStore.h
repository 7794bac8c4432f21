#pragma once
#include <map>
#include <mutex>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace portalsim {

using Json = nlohmann::ordered_json;

// A file received by the upload endpoint, served back under /media/upload/.
struct Upload {
  std::string type;  // "image", "video", "audio" or "file"
  std::string aid;
  std::string extension;
  std::string contentType;
  std::string bytes;
};

// The sample data of the data folder and everything readers have written
// since the start (comments, tips, uploads, profiles). The answer
// handlers hold `mutex` for the whole of one answer.
struct PortalStore {
  explicit PortalStore(std::string dataDir);

  std::mutex mutex;
  std::string dataDir;
  Json news;      // {"headlines": [ids], "index": [ids or {"topic": id}], "articles": [...]}
  Json topics;    // id -> topic
  Json focus;     // sections
  Json tips;      // {"headlines": [ids], "tips": [...]}, newest first
  Json comments;  // target id -> comments, newest first; "time" in seconds since the epoch
  Json profiles;  // account -> {"name", "phone", "address", "nick", "head"}
  Json splash, version, activity, adbox;
  Json places;    // the place search's places
  std::string agreement;

  // Saved tips wait under review instead of being published at once.
  bool holdNewTips = false;
  std::set<std::string> uploadTokens;
  std::map<std::string, Upload> uploads;  // by "type_aid"
  long nextId = 0;  // comments, tips and uploads draw their ids from here

  std::string newId();
  const Json* article(const std::string& newsId) const;
  const Json* articleByArticleId(const std::string& articleId) const;
  const Json* articleByTarget(const std::string& target) const;
  Json* tip(const std::string& reportId);
  const Json* tipByTarget(const std::string& target) const;
  std::size_t commentCount(const std::string& target) const;
  // A comment as the service shows it: date and age from its time, the
  // author's account left out.
  static Json shownComment(const Json& comment);
};

}  // namespace portalsim
