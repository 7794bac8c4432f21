/*
 * Tests `HttpRequest` end to end against the portal simulator. It covers what goes out (method,
 * headers, form and multipart bodies), what is refused before sending, how statuses, time-outs,
 * transport failures and charsets come back, and that one request leaves nothing behind for the
 * next. It also checks cancelling, the in-flight count and the order of delegate and completion.
 * The fixture's `run` sets the recorder as delegate and pumps the main loop until the recorder
 * holds any report. That is why every test that runs more than one request installs a fresh
 * recorder first.
 */
#include <thread>

#include "NetTestSupport.h"
#include "platform/net/RequestQueue.h"

using namespace nettest;
using net::FailureKind;
using net::HttpRequest;

namespace {

class HttpClientTest : public SimTest {
 protected:
  // Starts the request with the recorder as delegate and waits for its report.
  std::shared_ptr<HttpRequest> run(const std::shared_ptr<HttpRequest>& request) {
    request->setDelegate(recorder);
    request->start();
    // Any report counts, so with a recorder that already has one this returns at once.
    EXPECT_TRUE(pumpUntil([&] { return recorder->reports() > 0; }));
    return request;
  }

  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(HttpClientTest, GetCarriesItsHeadersAndReadsStatusHeadersAndBody) {
  sim.script("/t", {.status = 200, .body = "{\"a\":1}", .contentType = "application/json"});
  auto request = HttpRequest::make(url("t?x=1"));
  // The header must reach the simulator byte for byte.
  request->addHeader("Cookie", "uin=o0012345678");
  run(request);

  ASSERT_EQ(recorder->finished.size(), 1u);
  EXPECT_EQ(request->status(), 200);
  EXPECT_FALSE(request->failed());
  EXPECT_EQ(request->responseString(), "{\"a\":1}");
  EXPECT_EQ(std::string(request->responseData().begin(), request->responseData().end()),
            "{\"a\":1}");
  // The header the simulator sends for `contentType` is found under its lower-case name.
  EXPECT_EQ(request->responseHeader("content-type"), "application/json");
  const auto got = sim.requestsTo("/t");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].method, "GET");
  EXPECT_EQ(got[0].query, "x=1");
  EXPECT_EQ(got[0].header("Cookie"), "uin=o0012345678");
}

TEST_F(HttpClientTest, FormPostSendsItsFieldsUrlEncodedInOrder) {
  sim.script("/form", {.body = "ok"});
  auto request = HttpRequest::make(url("form"));
  // Adding fields makes the request a url-encoded POST. Non-ASCII text, `&`, `=`, spaces and `+`
  // must survive encoding, because the simulator decodes the fields and compares them, in order,
  // with the empty value kept.
  request->addField("title", "岚汐 a&b=c");
  request->addField("a", "1 + 1");
  request->addField("empty", "");
  run(request);

  const auto got = sim.requestsTo("/form");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].method, "POST");
  EXPECT_EQ(got[0].header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(got[0].formFields, (std::vector<std::pair<std::string, std::string>>{
                                   {"title", "岚汐 a&b=c"}, {"a", "1 + 1"}, {"empty", ""}}));
}

TEST_F(HttpClientTest, PostWithoutFieldsSendsAnEmptyForm) {
  auto request = HttpRequest::make(url("form"));
  // A POST with no fields still carries the form content type, with an empty body.
  request->setMethod("POST");
  run(request);

  const auto got = sim.requestsTo("/form");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].method, "POST");
  EXPECT_EQ(got[0].header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(got[0].body, "");
}

TEST_F(HttpClientTest, MultipartSendsFieldsFilePartsAndDataPartsInOrder) {
  // The length 8 is given so the embedded NUL byte is kept in the string.
  const std::string photo = writeFile("clip 1.JPG", std::string("\xff\xd8\xff\x00jpeg", 8));
  auto request = HttpRequest::make(url("upload"));
  // The caller's Content-Type does not stop the body from going out as parts the simulator can
  // split.
  request->addHeader("Content-Type", "application/x-www-form-urlencoded; charset=UTF-8");
  request->addField("token", "t1");
  request->addFile("Filedata", photo);
  request->addData("video", net::Bytes{0, 1, 2, 255});
  run(request);

  ASSERT_EQ(recorder->finished.size(), 1u);
  const auto got = sim.requestsTo("/upload");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].method, "POST");
  ASSERT_EQ(got[0].parts.size(), 3u);
  EXPECT_EQ(got[0].parts[0].name, "token");
  EXPECT_EQ(got[0].parts[0].content, "t1");
  EXPECT_EQ(got[0].parts[1].name, "Filedata");
  EXPECT_EQ(got[0].parts[1].filename, "clip 1.JPG");
  // The type comes from the upper-case `.JPG` extension, and the file name keeps its space.
  EXPECT_EQ(got[0].parts[1].contentType, "image/jpeg");
  EXPECT_EQ(got[0].parts[1].content, std::string("\xff\xd8\xff\x00jpeg", 8));
  EXPECT_EQ(got[0].parts[2].name, "video");
  // With no file name or type given, `addData` sends `file` and `application/octet-stream`.
  EXPECT_EQ(got[0].parts[2].filename, "file");
  EXPECT_EQ(got[0].parts[2].contentType, "application/octet-stream");
  EXPECT_EQ(got[0].parts[2].content, std::string("\x00\x01\x02\xff", 4));
}

TEST_F(HttpClientTest, RequestsThatMustNotGoOutFailBeforeSending) {
  struct Case {
    const char* what;
    std::function<void(HttpRequest&)> spoil;
  };
  // Each case must fail as `other` with nothing sent. A CR or LF in a header name, a header value
  // or the method would otherwise start a new header line.
  const std::vector<Case> cases = {
      {"missing file part", [](HttpRequest& r) { r.addFile("Filedata", "/nonexistent/a.mp3"); }},
      {"folder as file part", [this](HttpRequest& r) { r.addFile("Filedata", home.path()); }},
      {"CR in a header value", [](HttpRequest& r) { r.addHeader("Cookie", "a\r\nX-Evil: 1"); }},
      {"LF in a header value", [](HttpRequest& r) { r.addHeader("Cookie", "a\nX-Evil: 1"); }},
      {"LF in a header name", [](HttpRequest& r) { r.addHeader("X\nEvil", "1"); }},
      {"CR in the method", [](HttpRequest& r) { r.setMethod("GET\r\nX-Evil: 1"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    recorder = std::make_shared<Recorder>();
    auto request = HttpRequest::make(url("refused"));
    c.spoil(*request);
    run(request);
    ASSERT_EQ(recorder->failed.size(), 1u);
    EXPECT_EQ(request->error().kind, FailureKind::other);
  }
  // Waiting for idleness first means a request that went out late would still show in
  // `sim.requests()`.
  ASSERT_TRUE(runUntilRoadIdle());
  EXPECT_TRUE(sim.requests().empty());
}

TEST_F(HttpClientTest, StatusesAreDeliveredAsTheyCameAndRedirectsAreNotFollowed) {
  // A 3xx with a `Location` header comes back as it was, and the simulator sees exactly one
  // request, so the redirect target is never fetched; the 204 carries no body.
  for (int status : {200, 201, 204, 302, 404, 500}) {
    SCOPED_TRACE(status);
    sim.clearRequests();
    recorder = std::make_shared<Recorder>();
    sim.script("/status", {.status = status,
                           .body = status == 204 ? "" : "x",
                           .headers = {{"Location", url("elsewhere")}}});
    auto request = run(HttpRequest::make(url("status")));
    ASSERT_EQ(recorder->finished.size(), 1u);
    EXPECT_EQ(request->status(), status);
    ASSERT_TRUE(runUntilRoadIdle());
    EXPECT_EQ(sim.requests().size(), 1u);
  }
}

TEST_F(HttpClientTest, TimeOutsCountFromTheLastByteAndUseTheDefaultWhenUnset) {
  // The answer is held for 2 s, so the 200 ms time-out ends the wait first.
  sim.script("/slow", {.body = "late", .delay = 2s});
  auto own = HttpRequest::make(url("slow"));
  own->setTimeout(200ms);
  run(own);
  ASSERT_EQ(recorder->failed.size(), 1u);
  EXPECT_EQ(own->error().kind, FailureKind::timedOut);

  recorder = std::make_shared<Recorder>();
  // The default applies to a request with no time-out of its own; `TearDown` puts it back to 10 s.
  net::HttpClient::shared().setDefaultTimeout(200ms);
  auto byDefault = run(HttpRequest::make(url("slow")));
  ASSERT_EQ(recorder->failed.size(), 1u);
  EXPECT_EQ(byDefault->error().kind, FailureKind::timedOut);
}

TEST_F(HttpClientTest, TransportFailuresAreKindOther) {
  sim.script("/drop", droppedConnection());
  // A closed port, a dropped connection, two non-HTTP schemes and an unparsable URL must all fail
  // as `other`, each with a message and no body.
  const std::vector<std::string> urls = {
      "http://127.0.0.1:" + std::to_string(closedPort()) + "/refused",
      url("drop"),
      "file:///etc/hostname",
      "ftp://127.0.0.1:" + std::to_string(sim.port()) + "/",
      "not a url",
  };
  for (const auto& target : urls) {
    SCOPED_TRACE(target);
    recorder = std::make_shared<Recorder>();
    auto request = run(HttpRequest::make(target));
    ASSERT_EQ(recorder->failed.size(), 1u);
    EXPECT_EQ(request->error().kind, FailureKind::other);
    EXPECT_FALSE(request->error().message.empty());
    EXPECT_TRUE(request->responseData().empty());
  }
}

TEST_F(HttpClientTest, AnswerTextFollowsTheDeclaredCharsetElseUtf8ElseGb18030) {
  const std::string gb = "\xe1\xb0\xcf\xab";  // 岚汐 in GB 18030
  struct Case {
    std::string contentType;
    std::string body;
    std::string preferred;
    std::string text;
  };
  // A declared charset decides, quoted or in any case. Without one, text that is valid UTF-8 is
  // read as UTF-8 even when GB18030 is preferred, and other bytes are read as GB18030. The last
  // case reads Latin-1 `\xe9` as `é`.
  const std::vector<Case> cases = {
      {"text/plain; charset=GB18030", gb, "", "岚汐"},
      {"text/plain; charset=\"gbk\"", gb, "", "岚汐"},
      {"text/plain; charset=utf-8", "岚汐", "", "岚汐"},
      {"text/plain", "岚汐", "GB18030", "岚汐"},
      {"text/plain", gb, "", "岚汐"},
      {"text/plain", gb, "GB18030", "岚汐"},
      {"text/plain; charset=iso-8859-1", "caf\xe9", "", "café"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.contentType + " / " + c.preferred);
    recorder = std::make_shared<Recorder>();
    sim.script("/text", {.body = c.body, .contentType = c.contentType});
    auto request = HttpRequest::make(url("text"));
    if (!c.preferred.empty()) request->setPreferredEncoding(c.preferred);
    run(request);
    EXPECT_EQ(request->responseString(), c.text);
  }
}

// Transfers reuse their libcurl handles: nothing of one request may leak
// into the plain GET that follows it on the same handle.
TEST_F(HttpClientTest, ARequestAfterAnotherCarriesNothingOfIt) {
  const std::string file = writeFile("part.txt", "file bytes");
  sim.script("/before", {.body = "ok"});
  sim.script("/plain", {.body = "ok"});
  struct Before {
    const char* what;
    std::function<void(HttpRequest&)> shape;
  };
  // Each shape leaves something on the handle: a form body, a multipart body, the HEAD method, a
  // custom method, or a header and a time-out.
  const std::vector<Before> befores = {
      {"form post", [](HttpRequest& r) { r.addField("title", "t"); }},
      {"multipart", [&](HttpRequest& r) { r.addFile("photo", file); }},
      {"head", [](HttpRequest& r) { r.setMethod("HEAD"); }},
      {"custom method", [](HttpRequest& r) { r.setMethod("DELETE"); }},
      {"header and short time-out", [](HttpRequest& r) {
         r.addHeader("Cookie", "uin=o0012345678");
         r.setTimeout(2s);
       }},
  };
  for (const auto& before : befores) {
    SCOPED_TRACE(before.what);
    sim.clearRequests();
    recorder = std::make_shared<Recorder>();
    auto first = HttpRequest::make(url("before"));
    before.shape(*first);
    run(first);
    recorder = std::make_shared<Recorder>();
    // The fresh recorder makes `run` wait for the plain request's own report.
    auto plain = run(HttpRequest::make(url("plain")));
    ASSERT_EQ(recorder->finished.size(), 1u);
    EXPECT_EQ(plain->status(), 200);

    const auto got = sim.requestsTo("/plain");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "GET");
    EXPECT_EQ(got[0].body, "");
    EXPECT_EQ(got[0].header("Cookie"), "");
    EXPECT_EQ(got[0].header("Content-Type"), "");
  }
}

TEST_F(HttpClientTest, ACancelledRequestDeliversNothing) {
  sim.script("/slow", {.body = "late", .delay = 300ms});
  auto request = HttpRequest::make(url("slow"));
  request->setDelegate(recorder);
  bool completed = false;
  request->setCompletion([&](const auto&) { completed = true; });
  request->start();
  // Cancelling only after the simulator holds the request tests a cancel of a request already
  // sent.
  ASSERT_TRUE(pumpUntil([&] { return sim.requests().size() == 1; }));
  request->cancel();
  // The in-flight count drops as soon as `cancel` returns.
  EXPECT_EQ(net::HttpClient::shared().requestsInFlight(), 0u);
  ASSERT_TRUE(runUntilRoadIdle());
  EXPECT_EQ(recorder->reports(), 0u);
  // Neither the delegate nor the completion runs after a cancel.
  EXPECT_FALSE(completed);
}

TEST_F(HttpClientTest, ACancelThatRacesTheAnswerIsStillHonoured) {
  auto request = HttpRequest::make(url("fast"));
  request->setDelegate(recorder);
  request->start();
  // Without pumping, wait until the answer waits on the main loop.
  const auto until = std::chrono::steady_clock::now() + 10s;
  // The main loop is not pumped here, so the outcome stays queued on it and the cancel must stop a
  // delivery that is already posted.
  while (foundation::RunLoop::main().pendingTasks() == 0 &&
         std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_GT(foundation::RunLoop::main().pendingTasks(), 0u);
  request->cancel();
  ASSERT_TRUE(runUntilRoadIdle());
  EXPECT_EQ(recorder->reports(), 0u);
}

// A request is on its way from its start until its outcome is delivered on
// the main loop, the outcome waiting there included.
TEST_F(HttpClientTest, ARequestIsInFlightUntilItsOutcomeIsDelivered) {
  auto& client = net::HttpClient::shared();
  ASSERT_EQ(client.requestsInFlight(), 0u);
  sim.script("/held", {.body = "late", .delay = 60s});
  auto held = HttpRequest::make(url("held"));
  held->setDelegate(recorder);
  held->start();
  auto fast = HttpRequest::make(url("fast"));
  fast->setDelegate(recorder);
  fast->start();
  EXPECT_EQ(client.requestsInFlight(), 2u);
  const auto until = std::chrono::steady_clock::now() + 10s;
  while (foundation::RunLoop::main().pendingTasks() == 0 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_GT(foundation::RunLoop::main().pendingTasks(), 0u);
  // An outcome posted but not yet delivered still counts as in flight.
  EXPECT_EQ(client.requestsInFlight(), 2u);  // the answer waits on the main loop
  // Running until one request is left delivers `fast` while `held` stays on its 60 s delay.
  ASSERT_TRUE(runUntilRoadHolds(1));
  EXPECT_EQ(recorder->finished, std::vector<std::shared_ptr<HttpRequest>>{fast});
  // Once the scripts are cleared, `held` also gets its outcome, so both report.
  sim.clearScripts();
  ASSERT_TRUE(runUntilRoadIdle());
  EXPECT_EQ(recorder->reports(), 2u);
}

// Every request on its way ends as its own cancel would: nothing reports,
// and a queue lets each go, the ones it then starts included.
TEST_F(HttpClientTest, CancellingAllEndsEveryRequestOnItsWayWithoutAReport) {
  auto& client = net::HttpClient::shared();
  sim.script("/held", {.body = "late", .delay = 60s});
  // With a width of 2, two of the four queued requests run and two wait. With `alone` that makes
  // three at the simulator.
  auto queue = net::RequestQueue::make(2);
  for (int i = 0; i < 4; ++i) {
    auto request = HttpRequest::make(url("held"));
    request->setDelegate(recorder);
    queue->addRequest(request);
  }
  queue->go();
  auto alone = HttpRequest::make(url("held"));
  alone->setDelegate(recorder);
  alone->start();
  ASSERT_TRUE(harness::runUntilReceived(sim, 3, "/held"));
  EXPECT_EQ(client.requestsInFlight(), 3u);
  client.cancelAll();
  // `cancelAll` acts at once: nothing is left in flight, the waiting queued requests are dropped
  // too, and no report follows.
  EXPECT_EQ(client.requestsInFlight(), 0u);
  EXPECT_TRUE(alone->isEnded());
  EXPECT_EQ(queue->requestsCount(), 0u);
  ASSERT_TRUE(runUntilRoadIdle());
  EXPECT_EQ(recorder->reports(), 0u);
  sim.clearScripts();
}

TEST_F(HttpClientTest, TheCompletionRunsOnceAfterTheDelegateAndIsLetGo) {
  std::vector<std::string> order;
  struct Delegate : net::HttpRequestDelegate {
    std::vector<std::string>* order;
    void requestFinished(const std::shared_ptr<HttpRequest>&) override {
      order->push_back("delegate");
    }
    void requestFailed(const std::shared_ptr<HttpRequest>&) override { order->push_back("failed"); }
  };
  auto delegate = std::make_shared<Delegate>();
  delegate->order = &order;
  auto held = std::make_shared<int>(7);
  auto request = HttpRequest::make(url("once"));
  request->setDelegate(delegate);
  // The completion holds a copy of `held`. The use count back at 1 afterwards shows the request
  // let the completion go once it had run.
  request->setCompletion([&order, held](const auto&) { order.push_back("completion"); });
  request->start();
  request->start();  // a second start changes nothing
  ASSERT_TRUE(pumpUntil([&] { return order.size() >= 2; }));
  ASSERT_TRUE(runUntilRoadIdle());
  // The delegate reports first and the completion runs after it, once each.
  EXPECT_EQ(order, (std::vector<std::string>{"delegate", "completion"}));
  EXPECT_EQ(held.use_count(), 1);
  // The second `start` sends nothing more.
  EXPECT_EQ(sim.requests().size(), 1u);
}

}  // namespace
