#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "portal-sim/Answer.h"

namespace portalsim {

// One part of a multipart form as the simulator received it.
struct ReceivedPart {
  std::string name;
  std::string filename;
  std::string contentType;
  std::string content;
};

// One request as the simulator received it, for tests to inspect.
struct ReceivedRequest {
  std::string method;
  std::string path;                                          // without the query
  std::string query;                                         // raw, as sent
  std::vector<std::pair<std::string, std::string>> queryFields;  // decoded, in order
  std::multimap<std::string, std::string> headers;           // names as sent
  std::string body;                                          // raw bytes
  std::vector<std::pair<std::string, std::string>> formFields;   // decoded url-encoded or multipart fields, in order
  std::vector<ReceivedPart> parts;                           // multipart file/data parts

  std::string header(const std::string& name) const;        // case-insensitive; "" when absent
  std::string field(const std::string& name) const;         // first form field of that name; "" when absent
  std::string queryField(const std::string& name) const;
};

// A scripted answer for one path or pattern: replaces the simulator's own
// answer, or holds it back for its delay.
struct ScriptedAnswer {
  int status = 200;
  std::string body;
  std::string contentType = "application/json; charset=utf-8";
  std::chrono::milliseconds delay{0};
  bool dropConnection = false;  // close the connection without an answer
  bool ownAnswer = false;       // after the delay, the simulator's own answer instead of this one
  std::chrono::milliseconds trickle{0};  // send the body a byte at a time, this far apart
  std::vector<std::pair<std::string, std::string>> headers{};  // extra answer headers
  int times = -1;               // how many requests it answers; -1 for all
  std::function<void(Answer&)> reshape{};  // bends the own answer (with ownAnswer)
};

// The portal, the comment service, the splash feed and the outside services
// on loopback, answering from the sample data in its data folder.
class PortalSim {
 public:
  // The sample data that ships beside the simulator's sources.
  static std::string sampleDataDir();

  explicit PortalSim(std::string dataDir = sampleDataDir());
  ~PortalSim();
  PortalSim(const PortalSim&) = delete;
  PortalSim& operator=(const PortalSim&) = delete;

  // Listens on 127.0.0.1; port 0 picks a free port. Returns the port, or -1
  // with errno saying why (EADDRINUSE for a port that another listener holds,
  // which is never shared).
  int start(int port = 0);
  void stop();
  int port() const;
  std::string baseUrl() const;     // "http://127.0.0.1:PORT/"
  std::string apiBaseUrl() const;  // baseUrl() + "api/"
  std::string commentBaseUrl() const;  // baseUrl() + "comment/": the article lookup's base
  std::string adFeedUrl() const;       // the splash feed, a static file
  std::string servicesUrl() const;     // baseUrl() + "services/": the outside services

  // path is matched exactly against the request path (no query), or is a
  // pattern as the routes write them ("/api/search/GetList_withimglink/pageno/{}/num/{}/title/{}")
  // that answers every path it matches. A script for the exact path comes
  // before a pattern. Times 0 takes the script of that path or pattern away.
  void script(const std::string& path, ScriptedAnswer answer);
  // Also lets go of the scripted delays under way.
  void clearScripts();

  // Tips saved from now on stay under review (true) or are published at
  // once (false, the start).
  void holdNewTipsForReview(bool hold);
  // The most file uploads that were under way at one time since the start
  // or the last clearRequests.
  std::size_t mostUploadsAtOnce() const;

  std::vector<ReceivedRequest> requests() const;
  std::vector<ReceivedRequest> requestsTo(const std::string& path) const;
  void clearRequests();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace portalsim
