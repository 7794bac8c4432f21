/*
 * Handles the POST-only control path under /__sim/ and turns a named failure kind into a
 * ScriptedAnswer that the simulator replays for an endpoint. controlAnswer dispatches on the name
 * after the prefix. fail validates a JSON body into a Failure, asks failureAnswer for its answer
 * and hands that to sim.script; review switches the holding of new tips, and reset clears every
 * script. failureAnswer tries picture bombs first, then the plain kinds, then the hostile kinds,
 * and applies the failure's times and optional delay to the answer it builds.
 */
#include "portal-sim/SimControl.h"

#include <chrono>
#include <type_traits>

#include "portal-sim/Envelopes.h"
#include "portal-sim/HostileAnswers.h"
#include "portal-sim/PictureBombs.h"
#include "portal-sim/PortalStore.h"

namespace portalsim {

namespace {

constexpr const char* kPrefix = "/__sim/";

// Long enough that the client gives up first; a reset or a stop ends it.
constexpr std::chrono::hours kHang{1};
// Well inside any idle time-out, far past any total deadline.
constexpr std::chrono::seconds kTrickleGap{2};

Answer ok() { return {200, R"({"ok":true})"}; }

Answer refused(const std::string& why) { return {400, Json{{"error", why}}.dump()}; }

// A missing key gives the fallback, and a key of the wrong JSON type gives nullopt so the caller
// can refuse it. int is checked as an integer; every other T goes through the string check.
template <class T>
std::optional<T> member(const Json& body, const char* name, T fallback) {
  if (!body.contains(name)) return fallback;
  const Json& value = body[name];
  if constexpr (std::is_same_v<T, int>) {
    if (!value.is_number_integer()) return std::nullopt;
  } else {
    if (!value.is_string()) return std::nullopt;
  }
  return value.get<T>();
}

Answer fail(PortalSim& sim, const std::string& text) {
  // Parsing without exceptions turns bad JSON into a discarded value, which is_object rejects.
  const Json body = Json::parse(text, nullptr, false);
  if (!body.is_object()) return refused("expected a JSON object");
  const auto endpoint = member<std::string>(body, "endpoint", "");
  const auto kind = member<std::string>(body, "kind", "");
  const auto status = member<int>(body, "status", 500);
  const auto code = member<int>(body, "code", 1);
  const auto delay = member<int>(body, "delay_ms", -1);
  const auto times = member<int>(body, "times", -1);
  // The endpoint must start with / and must not lie under /__sim/, so the control path itself can
  // never be scripted to fail.
  if (!endpoint || endpoint->empty() || endpoint->front() != '/' || isControlPath(*endpoint))
    return refused("endpoint: a path or pattern of the simulator, from its first /");
  if (!status || *status < 100 || *status > 599) return refused("status: 100 to 599");
  if (!code || *code == 0) return refused("code: a non-zero ret_code");
  // The default -1 means no explicit delay; 0 is a valid, immediate one.
  if (!delay || *delay < -1) return refused("delay_ms: milliseconds");
  // times must be -1 (every request) or at least 1.
  if (!times || *times == 0 || *times < -1) return refused("times: a positive count");
  // An omitted kind becomes an empty string, which reaches the refusal below unless the
  // picture-bomb or hostile lookups accept it.
  Failure failure{kind.value_or(""), *status, *code, *times};
  if (*delay >= 0) failure.delay = std::chrono::milliseconds(*delay);
  auto answer = failureAnswer(failure);
  if (!answer) {
    std::string kinds;
    // Joins the names with commas, as in "status, malformed, retcode".
    for (const std::string& known : failureKinds()) kinds += (kinds.empty() ? "" : ", ") + known;
    return refused("kind: one of " + kinds);
  }
  sim.script(*endpoint, std::move(*answer));
  return ok();
}

Answer review(PortalSim& sim, const std::string& text) {
  const Json body = Json::parse(text, nullptr, false);
  if (!body.is_object() || !body.contains("hold") || !body["hold"].is_boolean())
    return refused("expected {\"hold\": true or false}");
  sim.holdNewTipsForReview(body["hold"].get<bool>());
  return ok();
}

}  // namespace

// rfind from position 0 tests only for the prefix.
bool isControlPath(const std::string& path) { return path.rfind(kPrefix, 0) == 0; }

std::vector<std::string> failureKinds() {
  std::vector<std::string> kinds = {"status", "malformed", "retcode", "emptylist", "empty", "delay",
                                    "hang",   "drop",      "nested",  "huge",      "trickle"};
  // The hostile kinds and then the picture bomb kinds follow the eleven plain ones.
  for (auto more : {hostileKinds(), pictureBombKinds()}) kinds.insert(kinds.end(), more.begin(), more.end());
  return kinds;
}

std::optional<ScriptedAnswer> failureAnswer(const Failure& failure) {
  const std::string& kind = failure.kind;
  // Picture bombs are checked before every plain kind. Their times always come from the failure,
  // but their delay is replaced only when the failure gives one.
  if (auto bomb = pictureBombAnswer(kind)) {
    bomb->times = failure.times;
    if (failure.delay) bomb->delay = *failure.delay;
    return bomb;
  }
  ScriptedAnswer answer;
  answer.times = failure.times;
  if (kind == "status") {
    answer.status = failure.status;
  } else if (kind == "malformed") {
    // Cut off inside the first array element, so the body is not valid JSON.
    answer.body = R"({"sys_param": {"ret_code": 0}, "data": [{"id": )";
  } else if (kind == "retcode") {
    answer.body = sysParamFailure(failure.code, "系统繁忙").body;
  } else if (kind == "emptylist") {
    // Sound and successful, with nothing in it: no hits, no tips, no headlines.
    answer.body = R"({"sys_param": {"ret_code": 0}, "data": {"page": {"count": 0}, "list": []}})";
  } else if (kind == "empty") {
    // Only the content type is cleared; body and status keep the ScriptedAnswer defaults.
    answer.contentType.clear();
  } else if (kind == "delay") {
    // delay gives the simulator's own answer after kHang, while hang waits as long and then drops
    // the connection without answering.
    answer.delay = kHang;
    answer.ownAnswer = true;
  } else if (kind == "hang") {
    answer.delay = kHang;
    answer.dropConnection = true;
  } else if (kind == "drop") {
    answer.dropConnection = true;
  } else if (kind == "nested") {
    // Deeper than any parser may follow, with a sound member after it.
    answer.body = R"({"sys_param": {"ret_code": 0}, "data": )" + std::string(100000, '[') +
                  std::string(100000, ']') + R"(, "b": 1})";
  } else if (kind == "huge") {
    // Past the size an answer may have, yet well-formed.
    answer.body = R"({"sys_param": {"ret_code": 0}, "data": [")" + std::string(9 << 20, 'x') + R"("]})";
  } else if (kind == "trickle") {
    // A sound answer, a byte at a time, so the idle time-out never fires.
    answer.body = R"({"sys_param": {"ret_code": 0}, "data": []})";
    // A 42-byte body: if each byte waits kTrickleGap, the whole answer takes about 82 seconds.
    answer.trickle = kTrickleGap;
  } else if (auto hostile = hostileAnswer(kind)) {
    // A hostile answer keeps its own fields except times, and its delay is replaced only by an
    // explicit delay_ms below.
    hostile->times = failure.times;
    answer = std::move(*hostile);
  } else {
    return std::nullopt;
  }
  // An explicit delay_ms overrides the delay of every kind, kHang included, so delay and hang then
  // end after it instead of waiting for a reset.
  if (failure.delay) answer.delay = *failure.delay;
  return answer;
}

Answer controlAnswer(PortalSim& sim, const ReceivedRequest& request) {
  // Any method but POST gets 405 with an empty body, whatever the name.
  if (request.method != "POST") return {405, ""};
  // Cuts the prefix that isControlPath tests for, so /__sim/reset gives "reset".
  const std::string what = request.path.substr(std::char_traits<char>::length(kPrefix));
  if (what == "fail") return fail(sim, request.body);
  if (what == "review") return review(sim, request.body);
  if (what == "reset") {
    sim.clearScripts();
    return ok();
  }
  // An unknown name under the prefix gets the ordinary not-found answer.
  return notFound();
}

}  // namespace portalsim
