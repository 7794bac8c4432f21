/*
 * Maps class names to fresh response messages. A table, built on first use and guarded by one
 * mutex, holds one factory per response class name. makePairedResponse derives that name from a
 * request class name by the Req-to-Resp rule, and makeResponse looks it up, giving null when no
 * entry matches. registerResponseClass adds or replaces entries at run time, and
 * responseClassNames lists them in the map's sorted order.
 */
#include "api/SrvMsgPairing.h"

#include "api/SrvGetArticleIdByTargetIdRespMsg.h"
#include "api/SrvGetCommentsListRespMsg.h"
#include "api/SrvGetDiscloseDetailRespMsg.h"
#include "api/SrvGetDisclosesListRespMsg.h"
#include "api/SrvGetFeaturesRespMsg.h"
#include "api/SrvGetFocusListRespMsg.h"
#include "api/SrvGetGuangGaoRespMsg.h"
#include "api/SrvGetMessageDetailRespMsg.h"
#include "api/SrvGetMessageRespMsg.h"
#include "api/SrvGetModifyInformationRespMsg.h"
#include "api/SrvGetMyReportsListRespMsg.h"
#include "api/SrvGetNewsDetailRespMsg.h"
#include "api/SrvGetNewsListRespMsg.h"
#include "api/SrvGetUserInformationRespMsg.h"
#include "api/SrvSubmitCommentRespMsg.h"

#include <map>
#include <mutex>

namespace {

using Factory = std::function<std::shared_ptr<SrvRespMsg>()>;

// Binds a class name to a factory that makes a new Resp on every call.
template <class Resp>
std::pair<const std::string, Factory> entry(const char* name) {
  return {name, [] { return std::make_shared<Resp>(); }};
}

struct Table {
  std::mutex mutex;
  std::map<std::string, Factory> factories;
};

Table& table() {
  // The table is built once, on first use, and never deleted, so it stays usable even while static
  // objects are being destroyed.
  static Table* t = [] {
    auto* built = new Table;
    built->factories = {
        // One entry per response class of the facade.
        entry<SrvGetNewsListRespMsg>("SrvGetNewsListRespMsg"),
        entry<SrvGetNewsDetailRespMsg>("SrvGetNewsDetailRespMsg"),
        entry<SrvGetFeaturesRespMsg>("SrvGetFeaturesRespMsg"),
        entry<SrvGetFocusListRespMsg>("SrvGetFocusListRespMsg"),
        entry<SrvGetCommentsListRespMsg>("SrvGetCommentsListRespMsg"),
        entry<SrvSubmitCommentRespMsg>("SrvSubmitCommentRespMsg"),
        entry<SrvGetMessageRespMsg>("SrvGetMessageRespMsg"),
        entry<SrvGetMessageDetailRespMsg>("SrvGetMessageDetailRespMsg"),
        entry<SrvGetArticleIdByTargetIdRespMsg>("SrvGetArticleIdByTargetIdRespMsg"),
        entry<SrvGetDisclosesListRespMsg>("SrvGetDisclosesListRespMsg"),
        entry<SrvGetMyReportsListRespMsg>("SrvGetMyReportsListRespMsg"),
        entry<SrvGetDiscloseDetailRespMsg>("SrvGetDiscloseDetailRespMsg"),
        entry<SrvGetUserInformationRespMsg>("SrvGetUserInformationRespMsg"),
        entry<SrvGetModifyInformationRespMsg>("SrvGetModifyInformationRespMsg"),
        entry<SrvGetGuangGaoRespMsg>("SrvGetGuangGaoRespMsg"),
    };
    return built;
  }();
  return *t;
}

}  // namespace

std::string pairedResponseName(const std::string& requestClassName) {
  std::string name = requestClassName;
  // The search resumes at at + 4, just past the inserted "Resp", so a replacement is never matched
  // again. For example, "SrvGetNewsListReqMsg" becomes "SrvGetNewsListRespMsg".
  for (std::size_t at = name.find("Req"); at != std::string::npos; at = name.find("Req", at + 4)) {
    name.replace(at, 3, "Resp");
  }
  return name;
}

std::shared_ptr<SrvRespMsg> makePairedResponse(const std::string& requestClassName) {
  return makeResponse(pairedResponseName(requestClassName));
}

std::shared_ptr<SrvRespMsg> makeResponse(const std::string& responseClassName) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  auto it = t.factories.find(responseClassName);
  // The factory runs while the lock is held, so building a message blocks other lookups and
  // registrations until it finishes.
  return it == t.factories.end() ? nullptr : it->second();
}

std::vector<std::string> responseClassNames() {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  std::vector<std::string> names;
  for (const auto& [name, make] : t.factories) names.push_back(name);
  return names;
}

void registerResponseClass(const std::string& responseClassName, Factory make) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  // The subscript operator overwrites an existing factory of the same name, so the later
  // registration wins.
  t.factories[responseClassName] = std::move(make);
}
