/*
 * Tests the two request paths of the network layer against a scripted local server. One path is
 * the block-style GET and POST of LSNetManager, which hand back a success flag and an optional
 * JSON value. The other is RequestHandler objects that run on a RequestQueue and report JSON plus
 * an HttpError through a completion block. Each test scripts the server's answer, sends, and pumps
 * the main run loop until the callback has filled a result. It then checks what the server
 * recorded and what the log captured. The URL builders of RequestHandler and the queue binding of
 * BaseLogic are checked without the network.
 */
#include <gtest/gtest.h>

#include "api/BaseLogic.h"
#include "api/LSNetManager.h"
#include "api/RequestHandler.h"
#include "net/NetTestSupport.h"
#include "platform/foundation/Log.h"
#include "platform/net/RequestQueue.h"

using namespace nettest;
using foundation::Json;

namespace {

// One block call's outcome. Per the table below, json is filled only when the answer parsed to a
// non-empty JSON object or array and the status was a success.
struct BlockResult {
  bool success = false;
  std::optional<Json> json;
};

class BlockRequestTest : public SimTest {
 protected:
  // Sends a GET and runs the main loop until the block has fired. If pumpUntil gives up first, it
  // returns nullopt and records a test failure. The block writes into the local result by
  // reference, which is why this waits here until it has fired.
  std::optional<BlockResult> get(const std::string& target) {
    std::optional<BlockResult> result;
    LSNetManager::shareInstance().requestGetWithUrl(
        target, [&](bool success, std::optional<Json> json) {
          // Delivery must happen on the main run loop's thread, so callers can touch UI state from
          // the block.
          EXPECT_TRUE(foundation::RunLoop::main().isLoopThread());
          result = BlockResult{success, std::move(json)};
        });
    EXPECT_TRUE(pumpUntil([&] { return result.has_value(); }));
    return result;
  }

  // Same wait as get, but for a form POST. The delivery thread is not checked on this path.
  std::optional<BlockResult> post(const std::string& target, const ReqDic& params) {
    std::optional<BlockResult> result;
    LSNetManager::shareInstance().requestPostWithUrl(
        target, params, [&](bool success, std::optional<Json> json) {
          result = BlockResult{success, std::move(json)};
        });
    EXPECT_TRUE(pumpUntil([&] { return result.has_value(); }));
    return result;
  }

  // Collects every log line written while the test runs, so tests can assert both what was and
  // what was not logged.
  foundation::LogCapture logs;
};

TEST_F(BlockRequestTest, AnswersGiveTheBlockSuccessAndJson) {
  struct Row {
    const char* what;
    std::function<std::string()> prepare;  // returns the URL
    bool success;
    std::optional<Json> json;
  };
  // Defers scripting to the row's prepare call, so each row re-scripts /api/box just before its
  // own request instead of the last row's script winning.
  auto answering = [this](int status, std::string body) {
    return [this, status, body] {
      sim.script("/api/box", {.status = status, .body = body});
      return sim.apiBaseUrl() + "box";
    };
  };
  // Any 2xx answer succeeds, but json is set only for a non-empty object or array; empty, null,
  // {}, [], a bare number and non-JSON all give nullopt. Any other status fails even with a valid
  // body, and a dropped connection or a refused port fails as well.
  const std::vector<Row> rows = {
      {"empty", answering(200, ""), true, std::nullopt},
      {"null", answering(200, "null"), true, std::nullopt},
      {"{}", answering(200, "{}"), true, std::nullopt},
      {"[]", answering(200, "[]"), true, std::nullopt},
      {"bare number", answering(200, "3"), true, std::nullopt},
      {"not JSON", answering(200, "<html>"), true, std::nullopt},
      {"object", answering(200, R"({"a":1})"), true, Json{{"a", 1}}},
      {"list", answering(201, R"([1])"), true, Json::array({1})},
      {"500 with an object", answering(500, R"({"a":1})"), false, std::nullopt},
      {"404", answering(404, R"({"a":1})"), false, std::nullopt},
      {"dropped",
       [this] {
         sim.script("/api/box", droppedConnection());
         return sim.apiBaseUrl() + "box";
       },
       false, std::nullopt},
      {"no network", [] { return "http://127.0.0.1:" + std::to_string(closedPort()) + "/api/box"; },
       false, std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    auto result = get(row.prepare());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->success, row.success);
    EXPECT_EQ(result->json, row.json);
  }
  // rfind with position 0 is a prefix test: no log line may start with "response:", so answer
  // bodies stay out of the log.
  for (const auto& line : logs.lines()) EXPECT_EQ(line.rfind("response:", 0), std::string::npos);
}

TEST_F(BlockRequestTest, AGetEscapesTheUrlAndLogsItWithoutItsQuery) {
  get(sim.apiBaseUrl() + "search/GetList_withimglink/pageno/1/num/20/title/岚 汐?uin=12345&a=b");

  // Exactly one request must reach the server; the GET is not retried or split.
  const auto got = sim.requests();
  ASSERT_EQ(got.size(), 1u);
  // Only the non-ASCII title and its space are percent-escaped, as UTF-8 bytes. The slashes of the
  // path stay as they are.
  EXPECT_EQ(got[0].path,
            "/api/search/GetList_withimglink/pageno/1/num/20/title/%E5%B2%9A%20%E6%B1%90");
  // The query after '?' goes out untouched.
  EXPECT_EQ(got[0].query, "uin=12345&a=b");
  // The logged URL is the unescaped one, cut before the '?'.
  EXPECT_TRUE(logs.contains("request URL:" + sim.apiBaseUrl() +
                            "search/GetList_withimglink/pageno/1/num/20/title/岚 汐"));
  // No log line carries the uin value that sat in the query.
  for (const auto& line : logs.lines()) EXPECT_EQ(line.find("12345"), std::string::npos) << line;
}

TEST_F(BlockRequestTest, AGetAnswerWithoutCharsetIsReadAsGb18030WhenNotUtf8) {
  // The answer names no charset, and the test expects its body bytes to be decoded as GB18030
  // rather than failing as UTF-8.
  sim.script("/api/box",
             {.body = "{\"t\":\"\xe1\xb0\xcf\xab\"}", .contentType = "application/json"});
  auto result = get(sim.apiBaseUrl() + "box");
  ASSERT_TRUE(result && result->json);
  EXPECT_EQ((*result->json)["t"], "岚汐");
}

TEST_F(BlockRequestTest, APostSendsItsFieldsUrlEncodedAndLogsOnlyTheirNames) {
  sim.script("/api/guestbook/saveios", {.body = R"({"state":1})"});
  // The values contain a space, '&' and non-ASCII text, which must all round-trip through the
  // URL-encoded form as whole values.
  auto result = post(sim.apiBaseUrl() + "guestbook/saveios",
                     {{"content", "反馈 a&b"}, {"tel", "13800000000"}});
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->success);
  // An empty field map still produces a POST, with the same Content-Type and an empty body, and it
  // still reports through the block.
  auto empty = post(sim.apiBaseUrl() + "guestbook/saveios", {});
  ASSERT_TRUE(empty);

  const auto got = sim.requestsTo("/api/guestbook/saveios");
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].method, "POST");
  EXPECT_EQ(got[0].formFields, (std::vector<std::pair<std::string, std::string>>{
                                   {"content", "反馈 a&b"}, {"tel", "13800000000"}}));
  // The block path sends the form type without a charset; compare the queue path below, which adds
  // charset=UTF-8.
  EXPECT_EQ(got[1].header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(got[1].body, "");
  // Field names are logged in the form "key= name"; the loop after this checks that field values
  // never are.
  EXPECT_TRUE(logs.contains("key= tel"));
  for (const auto& line : logs.lines())
    EXPECT_EQ(line.find("13800000000"), std::string::npos) << line;
}

// Requests of the upload path: they run on a queue and report through their block.
class UploadRequestTest : public SimTest {
 protected:
  // Everything a completion block receives. The request is kept so reports arriving in any order
  // can be matched to what was sent.
  struct Report {
    std::optional<Json> json;
    net::HttpError error;
    std::shared_ptr<RequestHandler> request;
  };

  // Installs a block that records each report, then adds the request to this test's queue. The
  // tests call go() only after everything has been enqueued.
  void enqueue(const std::shared_ptr<RequestHandler>& request) {
    request->setRequestCompletionBlock([this](const std::optional<Json>& json,
                                              const net::HttpError& error,
                                              const std::shared_ptr<RequestHandler>& done) {
      // Completion blocks must also arrive on the main run loop's thread.
      EXPECT_TRUE(foundation::RunLoop::main().isLoopThread());
      reports.push_back({json, error, done});
    });
    queue->addRequest(request);
  }

  std::shared_ptr<net::RequestQueue> queue = net::RequestQueue::make();
  std::vector<Report> reports;
};

TEST_F(UploadRequestTest, TheUploadFormCarriesFilePartsDataPartsAndFields) {
  sim.script("/api/upload/fileupload/of/json", {.body = R"({"data":{"type":"1","aid":"9"}})"});
  const std::string voice = writeFile("20240101120000.mp3", "mp3-bytes");
  // A string value that is a path to an existing file becomes a file part. It carries the file's
  // own name and, for this .mp3, an audio/mpeg type; the other string values become plain fields.
  auto byPath = RequestHandler::requestWithURL(
      sim.apiBaseUrl() + "upload/fileupload/of/json",
      {{"MOD_CSRF_TOKEN", std::string("tok")}, {"uin", std::string("1234")}, {"Filedata", voice}});
  // Byte values become parts under their key, with filename "file" and type
  // application/octet-stream.
  auto byData = RequestHandler::requestWithURL(sim.apiBaseUrl() + "upload/fileupload/of/json",
                                               {{"Filedata", net::Bytes{0xff, 0xd8}},
                                                {"thumb", net::Bytes{1, 2}},
                                                {"uin", std::string("1234")}});
  ASSERT_TRUE(byPath && byData);
  EXPECT_EQ(byPath->method(), "POST");
  // Upload requests get a 30-second timeout, unlike the 0 a plain target request keeps.
  EXPECT_EQ(byPath->timeout(), std::chrono::seconds(30));
  enqueue(byPath);
  enqueue(byData);
  queue->go();
  ASSERT_TRUE(pumpUntil([&] { return reports.size() == 2; }));

  for (const auto& report : reports) {
    EXPECT_EQ(report.error.kind, net::FailureKind::none);
    ASSERT_TRUE(report.json);
    EXPECT_EQ((*report.json)["data"]["aid"], "9");
  }
  const auto got = sim.requestsTo("/api/upload/fileupload/of/json");
  ASSERT_EQ(got.size(), 2u);
  // The two requests may reach the server in either order, so the file form is told apart by its
  // token field.
  const bool fileFirst = got[0].field("MOD_CSRF_TOKEN") == "tok";
  const auto& fileForm = fileFirst ? got[0] : got[1];
  const auto& dataForm = fileFirst ? got[1] : got[0];
  // Each form has three parts. In the path form the file is the third part after the two fields;
  // in the byte form the two byte parts come first.
  ASSERT_EQ(fileForm.parts.size(), 3u);
  EXPECT_EQ(fileForm.field("MOD_CSRF_TOKEN"), "tok");
  EXPECT_EQ(fileForm.field("uin"), "1234");
  EXPECT_EQ(fileForm.parts[2].filename, "20240101120000.mp3");
  EXPECT_EQ(fileForm.parts[2].contentType, "audio/mpeg");
  EXPECT_EQ(fileForm.parts[2].content, "mp3-bytes");
  ASSERT_EQ(dataForm.parts.size(), 3u);
  EXPECT_EQ(dataForm.parts[0].name, "Filedata");
  EXPECT_EQ(dataForm.parts[0].filename, "file");
  EXPECT_EQ(dataForm.parts[0].contentType, "application/octet-stream");
  EXPECT_EQ(dataForm.parts[0].content, "\xff\xd8");
  EXPECT_EQ(dataForm.parts[1].name, "thumb");
  EXPECT_EQ(dataForm.parts[1].filename, "file");
  EXPECT_EQ(dataForm.field("uin"), "1234");
}

// With no file or byte values, the request goes out URL-encoded, this time with an explicit UTF-8
// charset. The ?uin query in the URL does not stop requestsTo from matching the path.
TEST_F(UploadRequestTest, AFormOfFieldsOnlyGoesOutUrlEncoded) {
  auto save = RequestHandler::requestWithURL(
      sim.apiBaseUrl() + "report/saveReport/of/json?uin=12345",
      {{"MOD_CSRF_TOKEN", std::string("tok")}, {"title", std::string("标题 & 内容")}});
  ASSERT_TRUE(save);
  enqueue(save);
  queue->go();
  ASSERT_TRUE(pumpUntil([&] { return reports.size() == 1; }));

  const auto got = sim.requestsTo("/api/report/saveReport/of/json");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].header("Content-Type"), "application/x-www-form-urlencoded; charset=UTF-8");
  EXPECT_EQ(got[0].formFields, (std::vector<std::pair<std::string, std::string>>{
                                   {"MOD_CSRF_TOKEN", "tok"}, {"title", "标题 & 内容"}}));
}

TEST_F(UploadRequestTest, AnswersThatAreNoJsonGiveAParseError) {
  sim.script("/api/html", {.body = "<html>busy</html>", .contentType = "text/html"});
  sim.script("/api/latin", {.body = "{\"a\":\"\xe9\"}", .contentType = "text/plain"});
  sim.script("/api/empty", {.body = "{}"});
  // Three plain GETs on one queue. The two non-JSON answers must give no json and
  // FailureKind::other, while {} still parses to an empty object with no error, unlike the block
  // path, where {} gives nullopt.
  for (const char* path : {"html", "latin", "empty"})
    enqueue(RequestHandler::requestWithTargetURL(sim.apiBaseUrl() + path));
  queue->go();
  ASSERT_TRUE(pumpUntil([&] { return reports.size() == 3; }));
  for (const auto& report : reports) {
    SCOPED_TRACE(report.request->url());
    // Reports can come back in any order, so each one is matched to its request by URL.
    if (report.request->url().ends_with("empty")) {
      EXPECT_EQ(report.json, Json::object());
      EXPECT_EQ(report.error.kind, net::FailureKind::none);
    } else {
      EXPECT_FALSE(report.json);
      EXPECT_EQ(report.error.kind, net::FailureKind::other);
    }
  }
}

TEST_F(UploadRequestTest, AFailedUploadCancelsTheRestAndEachReportsOnce) {
  // The two-second delay keeps both GETs in flight while the upload fails.
  sim.script("/api/slow", {.body = "{}", .delay = 2s});
  // The file path does not exist, so this upload fails before sending anything; the last assertion
  // confirms the server never saw it.
  auto missing = RequestHandler::requestWithURL(sim.apiBaseUrl() + "upload",
                                                {{"Filedata", std::string("/nonexistent/v.mp3")}});
  enqueue(RequestHandler::requestWithTargetURL(sim.apiBaseUrl() + "slow"));
  enqueue(missing);
  enqueue(RequestHandler::requestWithTargetURL(sim.apiBaseUrl() + "slow"));
  queue->go();
  ASSERT_TRUE(pumpUntil([&] { return reports.size() == 3; }));
  // Running until idle after the third report gives any second report time to arrive before the
  // count is checked again.
  ASSERT_TRUE(runUntilRoadIdle());

  ASSERT_EQ(reports.size(), 3u);
  // The failed upload reports first, with FailureKind::other. Its failure cancels the two pending
  // GETs, and each of them reports once as cancelled with no json.
  EXPECT_EQ(reports[0].request, missing);
  EXPECT_EQ(reports[0].error.kind, net::FailureKind::other);
  for (std::size_t i = 1; i < reports.size(); ++i) {
    EXPECT_FALSE(reports[i].json);
    EXPECT_EQ(reports[i].error.kind, net::FailureKind::cancelled);
  }
  EXPECT_TRUE(sim.requestsTo("/api/upload").empty());
}

TEST_F(UploadRequestTest, AFinishedRequestWithoutBlockIsDropped) {
  auto request = RequestHandler::requestWithTargetURL(sim.apiBaseUrl() + "version/getversion");
  queue->addRequest(request);
  queue->go();
  // With no completion block set, the request must still end, and its block must stay unset
  // afterwards.
  ASSERT_TRUE(pumpUntil([&] { return request->isEnded(); }));
  ASSERT_TRUE(runUntilRoadIdle());
  EXPECT_FALSE(request->requestCompletionBlock());
}

TEST(RequestHandlerUrls, TargetUrlsAndQueryStrings) {
  // With empty params, the URL comes back unchanged, trailing '?' included.
  EXPECT_EQ(RequestHandler::getUrlStringWithUrl("http://h/p?", {}), "http://h/p?");
  EXPECT_EQ(RequestHandler::getUrlStringWithUrl("http://h/p?", {{"a", "1"}}), "http://h/p?a=1");
  // Params are joined with '&' and appended as they are: no '?' is added and values are not
  // escaped.
  EXPECT_EQ(RequestHandler::getUrlStringWithUrl("http://h/p", {{"a", "1"}, {"b", "x y"}}),
            "http://h/pa=1&b=x y");

  // An empty target URL yields nullptr, even when params are given.
  EXPECT_EQ(RequestHandler::requestWithTargetURL("", {{"a", "1"}}), nullptr);
  auto plain = RequestHandler::requestWithTargetURL("http://h/p");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->url(), "http://h/p");
  // A target request is a GET.
  EXPECT_EQ(plain->method(), "GET");
  EXPECT_EQ(plain->timeout(), std::chrono::milliseconds(0));  // the client's default
  EXPECT_EQ(RequestHandler::requestWithTargetURL("http://h/p", {{"a", "1"}})->url(),
            "http://h/pa=1");

  // requestWithURL rejects an empty string and a string that does not parse as a URL.
  EXPECT_EQ(RequestHandler::requestWithURL("", {}), nullptr);
  EXPECT_EQ(RequestHandler::requestWithURL("not a url", {}), nullptr);
}

class DiscloseLikeLogic : public BaseLogic {};

TEST(BaseLogicTest, LogicIsBoundToAQueueOrMakesItsOwn) {
  auto shared = net::RequestQueue::make();
  // logicWithNetQueue returns a shared_ptr of the derived type, bound to the queue it was given.
  auto bound = BaseLogic::logicWithNetQueue<DiscloseLikeLogic>(shared);
  static_assert(std::is_same_v<decltype(bound), std::shared_ptr<DiscloseLikeLogic>>);
  EXPECT_EQ(bound->netQueue(), shared);

  // A logic made without a queue creates one on the first netQueue() call and returns that same
  // queue after. The queue is not started, and the loading flag starts false.
  DiscloseLikeLogic own;
  auto made = own.netQueue();
  ASSERT_TRUE(made);
  EXPECT_EQ(own.netQueue(), made);
  EXPECT_FALSE(made->isGoing());
  EXPECT_FALSE(own.loading());
  own.setLoading(true);
  EXPECT_TRUE(own.loading());
}

}  // namespace
