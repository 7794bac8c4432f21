/*
 * Answers for outside services the client calls besides the portal: an account's login signatures,
 * a place search around given coordinates, a status post, push registration and an analytics
 * report. Each handler reads its parameters through param, which takes a form field and falls back
 * to the query string. Each returns a JSON answer built by jsonAnswer with call.base. The handlers
 * keep no state of their own beyond the random engine randomText holds; placeSearch reads
 * store.places and the status post draws its id from store.newId.
 */
#include <cmath>
#include <random>
#include <sstream>

#include "portal-sim/Envelopes.h"
#include "portal-sim/Routes.h"

namespace portalsim::routes {

namespace {

// The outside services take their parameters as query or as form alike.
std::string param(const Call& call, const char* name) {
  // An empty form field counts as absent, so a field sent empty still lets a query value of the
  // same name win.
  const std::string value = call.field(name);
  return value.empty() ? call.query(name) : value;
}

std::string randomText(const char* alphabet, std::size_t length) {
  // Seeded once from random_device on first use and kept across calls, so successive keys differ.
  static std::mt19937 random{std::random_device{}()};
  const std::string letters(alphabet);
  // The alphabet must not be empty, since the upper bound is its size minus one.
  std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text += letters[pick(random)];
  return text;
}

std::optional<double> number(const std::string& text) {
  std::istringstream in(text);
  double value = 0;
  // Text that does not start with a number is rejected, and so are inf and nan. Trailing
  // characters after a number are ignored, so "30.5abc" gives 30.5.
  if (!(in >> value) || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

Answer accountSignatures(PortalStore& store, const Call& call) {
  const std::string account = param(call, "account");
  // Accepts 1 to 10 digits whose value lies from 1 to 4294967295, so "0" and "4294967296" both get
  // ret -1. The size check runs before stoull, so stoull never sees more than ten digits.
  if (account.empty() || account.find_first_not_of("0123456789") != std::string::npos || account.size() > 10 ||
      std::stoull(account) == 0 || std::stoull(account) > 0xFFFFFFFFull) {
    return jsonAnswer({{"ret", -1}, {"msg", "账号无效"}}, call.base);
  }
  // An unknown account gives an empty object, and the value() defaults below then supply nickname
  // and avatar.
  const Json profile = store.profiles.value(account, Json::object());
  const std::string key = "@" + randomText("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", 9);
  // The default nickname ends with the account's last four digits: 123456 ends in 3456, while an
  // account of four or fewer digits is used whole. Both key values are drawn fresh on each call
  // and nothing here stores them.
  return jsonAnswer({{"ret", 0},
                     {"account", std::stoul(account)},
                     {"nickname", profile.value("nick", "Vexo用户" + account.substr(account.size() > 4 ? account.size() - 4 : 0))},
                     {"avatar", profile.value("head", "{base}media/avatar_1.png")},
                     {"signatures",
                      {{{"name", "SKEY"}, {"desc", "login key"}, {"key", "skey"}, {"value", key}},
                       {{"name", "A2"}, {"desc", "session ticket"}, {"key", "a2"},
                        {"value", randomText("0123456789ABCDEF", 32)}}}}},
                    call.base);
}

Answer placeSearch(PortalStore& store, const Call& call) {
  const auto lat = number(param(call, "lat"));
  const auto lng = number(param(call, "lng"));
  // A missing or unparsable coordinate gives status 1 with an empty data array.
  if (!lat || !lng) return jsonAnswer({{"status", 1}, {"message", "缺少坐标"}, {"data", Json::array()}}, call.base);
  const std::string keyword = param(call, "keyword");
  // The page size caps the hits, and the loop stops as soon as that many are found.
  const int pageSize = call.positiveQuery("page_size", 20);
  Json found = Json::array();
  int index = 0;
  for (const auto& place : store.places) {
    // index counts every place in store order, matched or not, so a place's id and offset stay the
    // same whatever the keyword.
    ++index;
    // An empty keyword or "-1" matches every place.
    const bool any = keyword.empty() || keyword == "-1";
    if (!any && place.value("title", "").find(keyword) == std::string::npos &&
        place.value("address", "").find(keyword) == std::string::npos) {
      continue;
    }
    // Places lie around the asked point, nearer the earlier they are listed.
    const double offset = 0.0009 * index;
    Json entry = place;
    entry["id"] = "P" + std::to_string(1000 + index);
    entry["location"] = {{"lat", *lat + offset}, {"lng", *lng - offset / 2}};
    entry["_distance"] = static_cast<int>(std::lround(offset * 111000));
    found.push_back(entry);
    if (static_cast<int>(found.size()) == pageSize) break;
  }
  return jsonAnswer({{"status", 0}, {"count", found.size()}, {"data", found}}, call.base);
}

Answer weiboStatus(PortalStore& store, const Call& call) {
  if (param(call, "access_token").empty()) {
    return jsonAnswer({{"error_code", 21332}, {"error", "invalid_access_token"}}, call.base, 401);
  }
  const std::string text = param(call, "status");
  if (text.empty()) return jsonAnswer({{"error_code", 10016}, {"error", "missing status"}}, call.base, 400);
  bool picture = false;
  // picture becomes true when any multipart part is named pic; the part's content is not read.
  for (const auto& part : call.request.parts) picture = picture || part.name == "pic";
  return jsonAnswer({{"id", store.newId()}, {"text", text}, {"created_at", nowText("%Y-%m-%d %H:%M:%S")},
                     {"with_picture", picture}},
                    call.base);
}

// Echoes the token back as device_id; nothing is stored.
Answer pushRegister(PortalStore&, const Call& call) {
  const std::string token = param(call, "device_token");
  if (token.empty()) return jsonAnswer({{"ret", 1}, {"msg", "缺少设备标识"}}, call.base);
  return jsonAnswer({{"ret", 0}, {"device_id", token}}, call.base);
}

// Succeeds for every request and reads nothing from it.
Answer analyticsReport(PortalStore&, const Call& call) { return jsonAnswer({{"ret", 0}}, call.base); }

}  // namespace portalsim::routes
