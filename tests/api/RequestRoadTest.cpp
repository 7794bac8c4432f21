/*
 * Drives SrvBasicMgr against the portal simulator from message to callback. A request message is
 * sent with a URL, method and parameters, and the manager holds one AMHttpService per exchange in
 * m_serviceArr until it answers or is cancelled. The answer is parsed into the response class
 * registered for the request class, off the test thread. The delegate is then called back on the
 * main loop. The probe response records its parse thread and the envelope's data so each test can
 * check both.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "api/AMHttpService.h"
#include "api/SrvBasicMgr.h"
#include "api/SrvMsgPairing.h"
#include "net/NetTestSupport.h"
#include "platform/foundation/Log.h"

using namespace nettest;

namespace {

// The suite registers SrvRoadProbeRespMsg under that name, which gives this request a response
// class to be answered with.
class SrvRoadProbeReqMsg : public SrvReqMsg {
 public:
  LANXI_MESSAGE_CLASS(SrvRoadProbeReqMsg)
};

// Reads the usual envelope and notes where and with what it was parsed.
class SrvRoadProbeRespMsg : public SrvRespMsg {
 public:
  LANXI_RESPONSE_CLASS(SrvRoadProbeRespMsg)
  std::optional<foundation::Json> parseJsonWithJsonString(const std::string& text,
                                                          std::int32_t statusCode,
                                                          std::int32_t errorCode) override {
    // Lets the tests check that parsing runs on a thread other than the test's own.
    parseThread = std::this_thread::get_id();
    auto json = SrvRespMsg::parseJsonWithJsonString(text, statusCode, errorCode);
    // payload is set only when the envelope reads; otherwise it stays null JSON, which the rows
    // compare against.
    if (const foundation::Json* data = readSysParamEnvelope(json)) payload = *data;
    return std::nullopt;
  }
  std::thread::id parseThread;
  foundation::Json payload;
};

// A request class whose paired response class does not exist.
class SrvRoadOrphanReqMsg : public SrvReqMsg {
 public:
  LANXI_MESSAGE_CLASS(SrvRoadOrphanReqMsg)
};

// Stands in for a screen: it records each request with its response, and each callback must arrive
// on the main run loop's thread.
class Requester : public SrvResponseDelegate {
 public:
  void callUIDataCallBackWithReqMsg(const std::shared_ptr<SrvReqMsg>& req,
                                    const std::shared_ptr<SrvRespMsg>& resp) override {
    EXPECT_TRUE(foundation::RunLoop::main().isLoopThread());
    answers.emplace_back(req, resp);
  }
  std::vector<std::pair<std::shared_ptr<SrvReqMsg>, std::shared_ptr<SrvRespMsg>>> answers;
};

class RequestRoadTest : public SimTest {
 protected:
  static void SetUpTestSuite() {
    // Done once before any test of the suite so that every exchange can create its probe response.
    registerResponseClass("SrvRoadProbeRespMsg",
                          [] { return std::make_shared<SrvRoadProbeRespMsg>(); });
  }

  std::shared_ptr<SrvRoadProbeReqMsg> message() {
    auto req = std::make_shared<SrvRoadProbeReqMsg>();
    // Every message gets the fixture's requester, since a message without a delegate is refused.
    req->m_delegate = requester;
    return req;
  }

  // Sends one message and waits until the manager has let its service go.
  std::shared_ptr<SrvRoadProbeRespMsg> exchange(const std::string& target,
                                                const std::string& method = "GET",
                                                const ReqDic& params = {}) {
    auto req = message();
    const std::size_t before = requester->answers.size();
    mgr.sendHttpRequestWithUrl(target, method, params, req);
    // While the exchange is in flight, the manager holds exactly one service.
    EXPECT_EQ(mgr.m_serviceArr.size(), 1u);
    EXPECT_TRUE(pumpUntil([&] { return requester->answers.size() > before; }));
    // The service must already be released once the callback has run.
    EXPECT_TRUE(mgr.m_serviceArr.empty());
    // Returns null when no answer came within the pump, so callers assert before using it.
    if (requester->answers.size() == before) return nullptr;
    // Checks that the callback pairs the answer with the request that was sent.
    EXPECT_EQ(requester->answers.back().first, req);
    return std::dynamic_pointer_cast<SrvRoadProbeRespMsg>(requester->answers.back().second);
  }

  SrvBasicMgr mgr;
  std::shared_ptr<Requester> requester = std::make_shared<Requester>();
  foundation::LogCapture logs;
};

// Status 200 gives 0 and 0; 201 and 302 give -1; 404 gives -4; 500 gives -5. A time-out gives -2,
// and a dropped or refused connection gives -1. Only 200 yields return code 0 and a payload.
TEST_F(RequestRoadTest, TransportOutcomesBecomeNetworkCodes) {
  const std::string envelope = R"({"sys_param":{"ret_code":0},"data":{"n":1}})";
  struct Row {
    const char* what;
    std::function<std::string()> prepare;  // returns the URL
    std::int32_t netWorkCode;
    std::int32_t returnCode;
  };
  // Each row's prepare scripts the simulator before the exchange and returns the URL to send to.
  auto scripted = [&](int status) {
    return [this, status, envelope] {
      sim.script("/api/probe", {.status = status, .body = envelope});
      return sim.apiBaseUrl() + "probe";
    };
  };
  const std::vector<Row> rows = {
      {"200", scripted(200), 0, 0},
      {"201", scripted(201), -1, -1},
      {"302", scripted(302), -1, -1},
      {"404", scripted(404), -4, -1},
      {"500", scripted(500), -5, -1},
      {"time-out",
       [&] {
         // A 300 ms time-out against a 2 s delay forces the time-out. The shared client keeps this
         // setting for the rows after it.
         net::HttpClient::shared().setDefaultTimeout(300ms);
         sim.script("/api/probe", {.body = envelope, .delay = 2s});
         return sim.apiBaseUrl() + "probe";
       },
       -2, -1},
      {"dropped",
       [&] {
         sim.script("/api/probe", droppedConnection());
         return sim.apiBaseUrl() + "probe";
       },
       -1, -1},
      {"refused", [&] { return "http://127.0.0.1:" + std::to_string(closedPort()) + "/api/probe"; },
       -1, -1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // Clears the simulator's request log so the count check below sees only this row.
    sim.clearRequests();
    auto resp = exchange(row.prepare());
    ASSERT_NE(resp, nullptr);
    EXPECT_EQ(resp->m_NetWorkCode, row.netWorkCode);
    EXPECT_EQ(resp->m_returnCode, row.returnCode);
    const foundation::Json payload =
        row.returnCode == 0 ? foundation::Json{{"n", 1}} : foundation::Json();
    EXPECT_EQ(resp->payload, payload);
    EXPECT_NE(resp->parseThread, std::this_thread::get_id());
    // 302 gives at most one request, so the redirect is not followed, and the refused row gives
    // none.
    EXPECT_LE(sim.requests().size(), 1u);  // a redirect is not followed
  }
}

// The lowercase "post" is still sent as GET. Parameters go out as headers, and the path and query
// are percent-escaped as UTF-8 bytes, with a space as %20.
TEST_F(RequestRoadTest, AGetSendsItsParametersAsHeadersAndEscapesTheUrl) {
  exchange(sim.apiBaseUrl() + "search/岚汐 报事?title=深 夜&pageno=1", "post",
           {{"Cookie", "uin=o0012345678; skey=@Lk93xQ"}, {"X-Page", "2"}});

  const auto got = sim.requests();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].method, "GET");
  EXPECT_EQ(got[0].path, "/api/search/%E5%B2%9A%E6%B1%90%20%E6%8A%A5%E4%BA%8B");
  EXPECT_EQ(got[0].query, "title=%E6%B7%B1%20%E5%A4%9C&pageno=1");
  EXPECT_EQ(got[0].header("Cookie"), "uin=o0012345678; skey=@Lk93xQ");
  EXPECT_EQ(got[0].header("X-Page"), "2");
  EXPECT_TRUE(got[0].formFields.empty());
  // The logged URL keeps the raw path but drops the query, and the header values are never logged.
  EXPECT_TRUE(logs.contains("the request url is " + sim.apiBaseUrl() + "search/岚汐 报事"));
  for (const auto& line : logs.lines()) {
    EXPECT_EQ(line.find("深"), std::string::npos) << line;
    EXPECT_EQ(line.find("@Lk93xQ"), std::string::npos) << line;
  }
}

// For POST the fields are sent byte for byte as form fields. Each one is logged as "key= " plus
// its name, never with its value.
TEST_F(RequestRoadTest, APostSendsItsFieldsAndLogsOnlyTheirNames) {
  exchange(sim.apiBaseUrl() + "comment/post", "POST",
           {{"content", "好 评&=%2B"}, {"key", "@Lk93xQ"}});

  const auto got = sim.requests();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].method, "POST");
  EXPECT_EQ(got[0].formFields, (std::vector<std::pair<std::string, std::string>>{
                                   {"content", "好 评&=%2B"}, {"key", "@Lk93xQ"}}));
  EXPECT_TRUE(logs.contains("key= content"));
  EXPECT_TRUE(logs.contains("key= key"));
  for (const auto& line : logs.lines()) {
    EXPECT_EQ(line.find("@Lk93xQ"), std::string::npos) << line;
  }
}

// The file part comes first, with the file's base name and the content type audio/mpeg for .mp3,
// and the token follows as a plain field.
TEST_F(RequestRoadTest, AFileSendIsAMultipartPost) {
  const std::string voice = writeFile("clip.mp3", "ID3-mp3");
  auto req = message();
  mgr.sendHttpRequestWithfile({{"Filedata", voice}}, sim.apiBaseUrl() + "upload", "POST",
                              {{"token", "t1"}}, req);
  ASSERT_TRUE(pumpUntil([&] { return requester->answers.size() == 1; }));

  const auto got = sim.requests();
  ASSERT_EQ(got.size(), 1u);
  ASSERT_EQ(got[0].parts.size(), 2u);
  EXPECT_EQ(got[0].parts[0].name, "Filedata");
  EXPECT_EQ(got[0].parts[0].filename, "clip.mp3");
  EXPECT_EQ(got[0].parts[0].contentType, "audio/mpeg");
  EXPECT_EQ(got[0].parts[0].content, "ID3-mp3");
  EXPECT_EQ(got[0].field("token"), "t1");
  EXPECT_TRUE(mgr.m_serviceArr.empty());
}

// Neither a message without a delegate nor a null message creates a service or reaches the
// network; both log the error.
TEST_F(RequestRoadTest, AMessageWithoutRequesterIsRefused) {
  auto req = std::make_shared<SrvRoadProbeReqMsg>();
  mgr.sendHttpRequestWithUrl(sim.apiBaseUrl() + "probe", "GET", {}, req);
  mgr.sendHttpRequestWithUrl(sim.apiBaseUrl() + "probe", "GET", {}, nullptr);
  EXPECT_TRUE(mgr.m_serviceArr.empty());
  EXPECT_TRUE(logs.contains("ERROR: reqMsg.m_delegate is nil!!!"));
  EXPECT_EQ(net::HttpClient::shared().requestsInFlight(), 0u);
  ASSERT_TRUE(runUntilRoadIdle());
  EXPECT_TRUE(sim.requests().empty());
}

// The first delegate is cleared after sending and the second requester is destroyed. Both requests
// still reach the simulator and both services are released, but no callback is made.
TEST_F(RequestRoadTest, ARequesterThatLeftGetsNoCallback) {
  sim.script("/api/probe", {.body = R"({"data":1})", .delay = 200ms});
  auto cleared = message();
  mgr.sendHttpRequestWithUrl(sim.apiBaseUrl() + "probe", "GET", {}, cleared);
  cleared->m_delegate.reset();
  // A requester that went away altogether.
  auto gone = std::make_shared<Requester>();
  auto orphaned = message();
  orphaned->m_delegate = gone;
  mgr.sendHttpRequestWithUrl(sim.apiBaseUrl() + "probe", "GET", {}, orphaned);
  gone.reset();
  EXPECT_EQ(mgr.m_serviceArr.size(), 2u);

  ASSERT_TRUE(pumpUntil([&] { return mgr.m_serviceArr.empty(); }));
  EXPECT_EQ(sim.requests().size(), 2u);
  EXPECT_TRUE(requester->answers.empty());
}

// Two messages of the same class in flight each get a response of their own, so answers are
// matched by request, not by class.
TEST_F(RequestRoadTest, TwoRequestsOfOneClassInFlightEachGetTheirOwnAnswer) {
  sim.script("/api/probe", {.body = R"({"data":{"n":2}})", .delay = 200ms});
  auto first = message();
  auto second = message();
  mgr.sendHttpRequestWithUrl(sim.apiBaseUrl() + "probe", "GET", {}, first);
  mgr.sendHttpRequestWithUrl(sim.apiBaseUrl() + "probe", "GET", {}, second);
  EXPECT_EQ(mgr.m_serviceArr.size(), 2u);
  ASSERT_TRUE(pumpUntil([&] { return requester->answers.size() == 2; }));

  std::set<std::shared_ptr<SrvReqMsg>> reqs;
  std::set<std::shared_ptr<SrvRespMsg>> resps;
  for (const auto& [req, resp] : requester->answers) {
    reqs.insert(req);
    resps.insert(resp);
    EXPECT_EQ(resp->m_returnCode, 0);
  }
  EXPECT_EQ(reqs, (std::set<std::shared_ptr<SrvReqMsg>>{first, second}));
  EXPECT_EQ(resps.size(), 2u);
  EXPECT_TRUE(mgr.m_serviceArr.empty());
}

TEST_F(RequestRoadTest, ACancelledExchangeDeliversNothing) {
  // The 200 ms delay keeps each request in flight when the cancel runs.
  sim.script("/api/probe", {.body = R"({"data":1})", .delay = 200ms});
  struct Way {
    const char* what;
    std::function<void(const std::shared_ptr<SrvReqMsg>&)> cancel;
  };
  const std::vector<Way> ways = {
      {"by message", [&](const auto& req) { mgr.cancelRequest(req); }},
      {"by requester", [&](const auto&) { mgr.cancelRequestByDelegate(requester.get()); }},
      {"all", [&](const auto&) { mgr.cancelAllRequest(); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.what);
    auto req = message();
    mgr.sendHttpRequestWithUrl(sim.apiBaseUrl() + "probe", "GET", {}, req);
    way.cancel(req);
    // Each of the three cancels removes the service at once, before any answer.
    EXPECT_TRUE(mgr.m_serviceArr.empty());
  }
  // The service is let go at once; nothing more reaches anybody.
  EXPECT_TRUE(logs.contains("AMHttpService dealloc"));
  EXPECT_EQ(net::HttpClient::shared().requestsInFlight(), 0u);
  ASSERT_TRUE(runUntilRoadIdle());
  EXPECT_TRUE(requester->answers.empty());
}

// Cancelling by one delegate removes only that delegate's exchange; the other runs on and is
// answered.
TEST_F(RequestRoadTest, OnlyTheCancelledRequestersExchangesStop) {
  sim.script("/api/probe", {.body = R"({"data":1})", .delay = 100ms});
  auto other = std::make_shared<Requester>();
  auto kept = message();
  kept->m_delegate = other;
  auto dropped = message();
  mgr.sendHttpRequestWithUrl(sim.apiBaseUrl() + "probe", "GET", {}, kept);
  mgr.sendHttpRequestWithUrl(sim.apiBaseUrl() + "probe", "GET", {}, dropped);
  // The delegate is passed as a raw pointer and matched against each message's delegate.
  mgr.cancelRequestByDelegate(requester.get());
  EXPECT_EQ(mgr.m_serviceArr.size(), 1u);
  ASSERT_TRUE(pumpUntil([&] { return other->answers.size() == 1; }));
  EXPECT_TRUE(requester->answers.empty());
}

// With no response class for the request, the delegate is called back with a null response, and
// the service is still released.
TEST_F(RequestRoadTest, ARequestClassWithoutPairIsCalledBackWithNothing) {
  auto req = std::make_shared<SrvRoadOrphanReqMsg>();
  req->m_delegate = requester;
  mgr.sendHttpRequestWithUrl(sim.apiBaseUrl() + "probe", "GET", {}, req);
  ASSERT_TRUE(pumpUntil([&] { return requester->answers.size() == 1; }));
  EXPECT_EQ(requester->answers[0].second, nullptr);
  EXPECT_TRUE(pumpUntil([&] { return mgr.m_serviceArr.empty(); }));
}

}  // namespace
