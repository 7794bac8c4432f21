/*
 * Drives the simulator's /__sim control endpoints and its in-process failure answers, checking
 * each kind of failure an endpoint can be made to give. The SimControl fixture starts one
 * PortalSim per test, posts JSON bodies to /__sim/fail or /__sim/reset through control(), and
 * reads endpoints back with client() or getJson(). A fail names an endpoint, either an exact path
 * or a pattern with {} or {*} placeholders, a kind, and optionally a count of times; without times
 * it holds until a reset. failureKinds() and failureAnswer() build the same answers for scripting
 * directly through PortalSim::script, and an exact path's script is consulted before a pattern's.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>

#include "portal-sim/PortalSim.h"
#include "portal-sim/SimControl.h"

using namespace portalsim;
using namespace std::chrono_literals;

namespace {

// kSearches is a pattern: each {} stands for a value in the path, so any page, count and keyword
// built by searchPath matches it.
constexpr const char* kVersion = "/api/version/getversion";
constexpr const char* kSearches = "/api/search/GetList_withimglink/pageno/{}/num/{}/title/{}";
constexpr const char* kTips = "/api/report/GetReportsListForMobile/of/json";

// Builds a concrete search path with num fixed at 20; the keyword goes in as already
// percent-encoded text.
std::string searchPath(int page, const std::string& keyword) {
  return "/api/search/GetList_withimglink/pageno/" + std::to_string(page) + "/num/20/title/" + keyword;
}

class SimControl : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_GT(sim.start(), 0); }

  httplib::Client client() const {
    httplib::Client c("127.0.0.1", sim.port());
    c.set_read_timeout(5, 0);
    return c;
  }
  // Parses without exceptions: no response gives a null json and unparsable text gives a discarded
  // value, so later lookups fail the expectations instead of throwing.
  nlohmann::json getJson(const std::string& path) {
    auto res = client().Get(path);
    return res ? nlohmann::json::parse(res->body, nullptr, false) : nlohmann::json();
  }
  // Posts a JSON body to /__sim/<what> and returns the HTTP status, or -1 when no response came.
  int control(const std::string& what, const std::string& body = "{}") {
    auto res = client().Post("/__sim/" + what, body, "application/json");
    return res ? res->status : -1;
  }

  PortalSim sim;
};

TEST_F(SimControl, EachKindOfFailureAnswersTheEndpointForItsTimesThenTheOwnAnswerReturns) {
  struct Row {
    const char* body;
    int status;          // -1: the connection is cut
    bool emptyBody;
  };
  // The endpoint's normal body is captured first so each row can check that, once its single use
  // is spent, the endpoint answers it again.
  const std::string own = client().Get(kVersion)->body;
  ASSERT_FALSE(own.empty());
  // Every row has times 1: status defaults to 500 with an empty body, an explicit status replaces
  // it, malformed answers 200 with a body that is not JSON, empty answers 200 with nothing, and
  // drop cuts the connection.
  for (const Row& row : {
           Row{R"({"endpoint": "/api/version/getversion", "kind": "status", "times": 1})", 500, true},
           Row{R"({"endpoint": "/api/version/getversion", "kind": "status", "status": 404, "times": 1})", 404, true},
           Row{R"({"endpoint": "/api/version/getversion", "kind": "malformed", "times": 1})", 200, false},
           Row{R"({"endpoint": "/api/version/getversion", "kind": "empty", "times": 1})", 200, true},
           Row{R"({"endpoint": "/api/version/getversion", "kind": "drop", "times": 1})", -1, true},
       }) {
    SCOPED_TRACE(row.body);
    ASSERT_EQ(control("fail", row.body), 200);
    auto res = client().Get(kVersion);
    ASSERT_EQ(res ? res->status : -1, row.status);
    if (res) {
      // Every failure that does answer must be something a JSON parser rejects, the empty body
      // included.
      EXPECT_FALSE(nlohmann::json::accept(res->body));
      EXPECT_EQ(res->body.empty(), row.emptyBody);
    }
    // The very next request already gets the endpoint's normal body again.
    EXPECT_EQ(client().Get(kVersion)->body, own);
  }
}

TEST_F(SimControl, HostileKindsAnswerWellFormedButNestedHugeOrSlow) {
  // nested answers a body holding a run of 100000 opening brackets and a final "b": 1 member,
  // depth rather than size being its point.
  ASSERT_EQ(control("fail", R"({"endpoint": "/api/version/getversion", "kind": "nested", "times": 1})"), 200);
  auto nested = client().Get(kVersion);
  ASSERT_TRUE(nested);
  EXPECT_NE(nested->body.find(std::string(100000, '[')), std::string::npos);
  EXPECT_NE(nested->body.find(R"("b": 1})"), std::string::npos);

  ASSERT_EQ(control("fail", R"({"endpoint": "/api/version/getversion", "kind": "huge", "times": 1})"), 200);
  auto huge = client().Get(kVersion);
  ASSERT_TRUE(huge);
  // huge must be larger than 9 MiB, 9 << 20 = 9437184 bytes, and still accepted as JSON.
  EXPECT_GT(huge->body.size(), 9u << 20);
  EXPECT_TRUE(nlohmann::json::accept(huge->body));

  // A trickle outlasts a reader who waits one second in all.
  ASSERT_EQ(control("fail", R"({"endpoint": "/api/version/getversion", "kind": "trickle", "times": 1})"), 200);
  auto impatient = client();
  impatient.set_read_timeout(1, 0);
  // With a one-second read timeout the client gets either no response or fewer than 40 bytes; the
  // reset afterwards clears the trickle before the next step.
  auto slow = impatient.Get(kVersion);
  EXPECT_TRUE(!slow || slow->body.size() < 40);
  ASSERT_EQ(control("reset"), 200);

  // The pictures of a page of many name the simulator's own address, and are there.
  ASSERT_EQ(control("fail", R"({"endpoint": "/api/mobile/agreement", "kind": "pictureshtml", "times": 1})"), 200);
  auto pictures = client().Get("/api/mobile/agreement");
  ASSERT_TRUE(pictures);
  // The body must carry image addresses built from the simulator's own host and port, numbered by
  // the n query from 0 up to 49, with no {base} placeholder left in it, and the media path must
  // serve them.
  const std::string own = "src=\"http://127.0.0.1:" + std::to_string(sim.port()) + "/media/focus_1.jpg?n=";
  EXPECT_NE(pictures->body.find(own + "0\""), std::string::npos);
  EXPECT_NE(pictures->body.find(own + "49\""), std::string::npos);
  EXPECT_EQ(pictures->body.find("{base}"), std::string::npos);
  EXPECT_EQ(client().Get("/media/focus_1.jpg?n=49")->status, 200);
}

// Without times a failure keeps answering; a hang holds the request open until the reset, which
// releases it with no response, and after that both endpoints answer 200 again.
TEST_F(SimControl, FailureHoldsUntilResetWhichAlsoLetsAHangGo) {
  ASSERT_EQ(control("fail", R"({"endpoint": "/api/version/getversion", "kind": "status", "status": 503})"), 200);
  EXPECT_EQ(client().Get(kVersion)->status, 503);
  EXPECT_EQ(client().Get(kVersion)->status, 503);
  ASSERT_EQ(control("fail", R"({"endpoint": "/api/news/Getnews", "kind": "hang"})"), 200);
  bool answered = true;
  // answered starts true, so the expectation below passes only if the thread's Get really returned
  // no result.
  std::thread waiting([&] { answered = static_cast<bool>(client().Get("/api/news/Getnews?id=610001")); });
  while (sim.requestsTo("/api/news/Getnews").empty()) std::this_thread::sleep_for(1ms);
  ASSERT_EQ(control("reset"), 200);
  waiting.join();
  EXPECT_FALSE(answered);  // let go without an answer
  EXPECT_EQ(client().Get(kVersion)->status, 200);
  EXPECT_EQ(client().Get("/api/news/Getnews?id=610001")->status, 200);
}

TEST_F(SimControl, BadControlRequestsAreRefusedAndNoneIsRecorded) {
  // Each body must be refused with 400: not JSON, not an object, no endpoint, an endpoint without
  // a leading slash, an endpoint under /__sim, an unknown kind, status 42, times of 0 or given as
  // a string, a retcode with code 0, and delay_ms given as a string.
  for (const char* body : {"not json", "[]", R"({"kind": "drop"})", R"({"endpoint": "api/x", "kind": "drop"})",
                           R"({"endpoint": "/__sim/reset", "kind": "drop"})", R"({"endpoint": "/x", "kind": "slow"})",
                           R"({"endpoint": "/x", "kind": "status", "status": 42})",
                           R"({"endpoint": "/x", "kind": "drop", "times": 0})",
                           R"({"endpoint": "/x", "kind": "drop", "times": "1"})",
                           R"({"endpoint": "/x", "kind": "retcode", "code": 0})",
                           R"({"endpoint": "/x", "kind": "delay", "delay_ms": "5"})"}) {
    SCOPED_TRACE(body);
    EXPECT_EQ(control("fail", body), 400);
  }
  // An unknown control name gives 404, and a GET on a control path gives 405.
  EXPECT_EQ(control("nothing"), 404);
  EXPECT_EQ(client().Get("/__sim/reset")->status, 405);
  EXPECT_TRUE(client().Get("/x"));  // nothing was scripted there
  // Control requests are not recorded: the only recorded request is the plain GET of /x.
  ASSERT_EQ(sim.requests().size(), 1u);
  EXPECT_EQ(sim.requests()[0].path, "/x");
}

// The driver's usage and the refusal name the kinds from one list, so
// every kind listed must be one the simulator answers.
TEST_F(SimControl, EveryKindListedIsTakenAndTheRefusalNamesThemAll) {
  const std::vector<std::string> kinds = failureKinds();
  // failureAnswer takes a spec built with designated initializers and returns an empty result for
  // a kind it does not know.
  for (const std::string& kind : kinds) EXPECT_TRUE(failureAnswer({.kind = kind})) << kind;
  EXPECT_FALSE(failureAnswer({.kind = "slow"}));
  const auto refusal = client().Post("/__sim/fail", R"({"endpoint": "/x", "kind": "slow"})", "application/json");
  ASSERT_TRUE(refusal);
  // The 400 body for an unknown kind must mention each listed kind.
  for (const std::string& kind : kinds) EXPECT_NE(refusal->body.find(kind), std::string::npos) << kind;
}

TEST_F(SimControl, APatternFailsEveryPathItMatchesAfterTheExactPathsScripts) {
  const std::string ownSearch = client().Get(searchPath(1, "%E8%B7%AF%E7%81%AF"))->body;
  ASSERT_EQ(control("fail", nlohmann::json{{"endpoint", kSearches}, {"kind", "retcode"}, {"code", 7}, {"times", 2}}.dump()),
            200);
  ASSERT_EQ(control("fail", nlohmann::json{{"endpoint", searchPath(2, "x")}, {"kind", "status"}, {"times", 1}}.dump()),
            200);
  // The exact path's script answers first, and its use spends none of the pattern's two times,
  // which go to the two page-1 searches that answer ret_code 7 inside sys_param.
  EXPECT_EQ(client().Get(searchPath(2, "x"))->status, 500);  // the exact path's own script first
  // The second keyword is an encoded slash and question mark, still matched as one keyword value.
  for (const char* keyword : {"%E5%B0%8F%E5%8C%BA", "a%2Fb%3F"}) {
    const auto answer = getJson(searchPath(1, keyword));
    EXPECT_EQ(answer["sys_param"]["ret_code"], 7) << keyword;
  }
  EXPECT_EQ(client().Get(searchPath(1, "%E8%B7%AF%E7%81%AF"))->body, ownSearch);  // both times used
  EXPECT_EQ(client().Get(kVersion)->status, 200);  // never matched

  // The same scripts in-process, by pattern: an empty list, then the own answer held until a reset.
  sim.script("/api/report/{*}", *failureAnswer({.kind = "emptylist", .times = 1}));
  const auto empty = getJson(std::string(kTips) + "?num=20&pageno=1");
  EXPECT_EQ(empty["sys_param"]["ret_code"], 0);
  EXPECT_TRUE(empty["data"]["list"].empty());
  EXPECT_FALSE(empty["data"].contains("focus"));
  // A delay kind without a delay of its own holds the request; clearScripts then lets it through
  // to the own answer rather than cutting it. The request count is read first so the thread's
  // request is seen arriving before scripts are cleared.
  sim.script(kSearches, *failureAnswer({.kind = "delay", .times = 1}));
  std::string held;
  const std::size_t before = sim.requests().size();
  std::thread waiting([&] { held = client().Get(searchPath(1, "%E8%B7%AF%E7%81%AF"))->body; });
  while (sim.requests().size() == before) std::this_thread::sleep_for(1ms);
  sim.clearScripts();
  waiting.join();
  EXPECT_EQ(held, ownSearch);
  // A delay of its own holds any kind first.
  sim.script(kSearches, *failureAnswer({.kind = "status", .status = 503, .delay = 20ms}));
  EXPECT_EQ(client().Get(searchPath(3, "x"))->status, 503);
}

}  // namespace

namespace {

// A picture's or a movie's path answers with a bomb: at most a few hundred
// KB whose header promises huge pictures, as a picture's or a movie's
// content type.
TEST_F(SimControl, PictureBombsAnswerAPicturesPath) {
  // Each row gives a kind, the Content-Type it must be served with and the bytes the body must
  // begin with; the explicit length 12 keeps the leading NUL bytes of the movie's start.
  const struct {
    const char* kind;
    const char* type;
    std::string start;
  } kinds[] = {{"bombpng", "image/png", "\x89PNG\r\n\x1a\n"},
               {"bombgif", "image/gif", "GIF89a"},
               {"bombjpeg", "image/jpeg", "\xff\xd8"},
               {"bombmovie", "video/mp4", std::string("\0\0\0\x20" "ftypisom", 12)}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.kind);
    // The pattern /media/{*} catches any media path, list_1.jpg included, and each answer must
    // stay under 1 MiB.
    ASSERT_EQ(control("fail", std::string(R"({"endpoint": "/media/{*}", "kind": ")") + kind.kind + R"("})"), 200);
    auto res = client().Get("/media/list_1.jpg");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), kind.type);
    EXPECT_TRUE(res->body.starts_with(kind.start));
    EXPECT_LT(res->body.size(), 1u << 20);
  }
  ASSERT_EQ(control("reset"), 200);
}

// Each row's picture at an address of its own, never given before, which
// answers a photo's megabyte: what a cache on the disk fills with.
TEST_F(SimControl, BigPicturesGiveEachRowAPictureOfItsOwnOfAMegabyte) {
  // bigpictures is set both on the news list and on /media/{}, so list rows name picture addresses
  // and those addresses answer.
  constexpr const char* kNews = "/api/news/getindexlist?pageno=1&num=20";
  for (const char* endpoint : {"/api/news/getindexlist", "/media/{}"})
    ASSERT_EQ(control("fail", nlohmann::json{{"endpoint", endpoint}, {"kind", "bigpictures"}}.dump()), 200);
  std::set<std::string> addresses;
  std::size_t pictures = 0;
  // Two fetches of 20 rows each; rows without a media address are skipped, at least 30 of the 40
  // must carry one, and the set size equal to the count shows none repeats across both fetches.
  for (int answer = 0; answer < 2; ++answer) {
    const auto list = getJson(kNews)["data"]["list"];
    ASSERT_EQ(list.size(), 20u);
    for (const auto& row : list) {
      const std::string address = row["list_pic"].get<std::string>();
      if (address.find("/media/") == std::string::npos) continue;  // a row without a picture
      ++pictures;
      addresses.insert(address);
    }
  }
  EXPECT_GE(pictures, 30u);
  EXPECT_EQ(addresses.size(), pictures);
  const std::string address = *addresses.begin();
  // Addresses are absolute, so only the part from /media/ on is requested from the same simulator;
  // it must be a JPEG of roughly a megabyte.
  const auto picture = client().Get(address.substr(address.find("/media/")));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->get_header_value("Content-Type"), "image/jpeg");
  EXPECT_TRUE(picture->body.starts_with("\xff\xd8"));
  EXPECT_GT(picture->body.size(), 900'000u);
  EXPECT_LT(picture->body.size(), 1'200'000u);
  ASSERT_EQ(control("reset"), 200);
}

}  // namespace
