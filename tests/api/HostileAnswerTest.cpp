#include <gtest/gtest.h>

#include "api/AnswerFields.h"
#include "api/LSNetManager.h"
#include "api/SrvBasicMgr.h"
#include "api/SrvMsgPairing.h"
#include "net/NetTestSupport.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"

using namespace nettest;

namespace {

class SrvHostileProbeReqMsg : public SrvReqMsg {
 public:
  LANXI_MESSAGE_CLASS(SrvHostileProbeReqMsg)
};

class SrvHostileProbeRespMsg : public SrvRespMsg {
 public:
  LANXI_RESPONSE_CLASS(SrvHostileProbeRespMsg)
  std::optional<foundation::Json> parseJsonWithJsonString(const std::string& text,
                                                          std::int32_t statusCode,
                                                          std::int32_t errorCode) override {
    auto json = SrvRespMsg::parseJsonWithJsonString(text, statusCode, errorCode);
    if (const foundation::Json* data = readSysParamEnvelope(json)) payload = *data;
    return std::nullopt;
  }
  foundation::Json payload;
};

class Requester : public SrvResponseDelegate {
 public:
  void callUIDataCallBackWithReqMsg(const std::shared_ptr<SrvReqMsg>&,
                                    const std::shared_ptr<SrvRespMsg>& resp) override {
    answers.push_back(std::dynamic_pointer_cast<SrvHostileProbeRespMsg>(resp));
  }
  std::vector<std::shared_ptr<SrvHostileProbeRespMsg>> answers;
};

// What a screen sees of one answer, through the message road and through
// the block requests.
struct Seen {
  std::int32_t netWorkCode = 0;
  std::int32_t returnCode = 0;
  foundation::Json payload;
  bool blockSuccess = false;
  std::optional<foundation::Json> blockJson;
  bool operator==(const Seen&) const = default;
};

class HostileAnswerTest : public SimTest {
 protected:
  static void SetUpTestSuite() {
    registerResponseClass("SrvHostileProbeRespMsg",
                          [] { return std::make_shared<SrvHostileProbeRespMsg>(); });
  }

  Seen seen(const std::string& body) {
    sim.script("/api/probe", {.body = body});
    Seen result;
    auto req = std::make_shared<SrvHostileProbeReqMsg>();
    req->m_delegate = requester;
    requester->answers.clear();
    mgr.sendHttpRequestWithUrl(sim.apiBaseUrl() + "probe", "GET", {}, req);
    EXPECT_TRUE(pumpUntil([&] { return !requester->answers.empty(); }, 30s));
    if (requester->answers.empty() || !requester->answers[0]) return result;
    result.netWorkCode = requester->answers[0]->m_NetWorkCode;
    result.returnCode = requester->answers[0]->m_returnCode;
    result.payload = requester->answers[0]->payload;

    bool answered = false;
    LSNetManager::shareInstance().requestGetWithUrl(
        sim.apiBaseUrl() + "probe", [&](bool success, std::optional<foundation::Json> json) {
          answered = true;
          result.blockSuccess = success;
          result.blockJson = std::move(json);
        });
    EXPECT_TRUE(pumpUntil([&] { return answered; }, 30s));
    return result;
  }

  SrvBasicMgr mgr;
  std::shared_ptr<Requester> requester = std::make_shared<Requester>();
  foundation::LogCapture logs;
};

TEST_F(HostileAnswerTest, DeepAndHugeAnswersFailAsAMalformedAnswerDoes) {
  const std::string head = R"({"sys_param":{"ret_code":0},"data":{"n":1})";
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const auto padded = [&](std::size_t size) { return head + R"(,"pad":")" + std::string(size, 'x') + "\"}"; };

  const Seen whole = seen(head + "}");
  ASSERT_EQ(whole.returnCode, 0);  // the envelope itself reads
  const Seen malformed = seen(head);
  EXPECT_EQ(malformed.netWorkCode, 0);
  EXPECT_EQ(malformed.returnCode, -1);
  EXPECT_TRUE(malformed.blockSuccess);
  EXPECT_FALSE(malformed.blockJson.has_value());

  struct Row {
    const char* what;
    std::string body;
  };
  const std::vector<Row> rows = {
      {"100,000 levels first", R"({"x":)" + deep + "," + head.substr(1) + "}"},
      {"100,000 levels last", head + R"(,"x":)" + deep + "}"},
      {"9 MB", padded(9 * 1024 * 1024)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(seen(row.body), malformed);
  }
  // One the client does not keep whole fails as the transport did.
  const Seen cut = seen(padded(11 * 1024 * 1024));
  EXPECT_EQ(cut.netWorkCode, -1);
  EXPECT_EQ(cut.returnCode, -1);
  EXPECT_FALSE(cut.blockSuccess);
  EXPECT_FALSE(cut.blockJson.has_value());
}

TEST(HostileListTest, AListOfTenThousandEntriesGivesTheFirstTwoHundredRecords) {
  struct Row {
    const char* responseClass;
    const char* data;  // the list's place, "%s" for the list
  };
  std::string list = "[";
  for (int i = 0; i < 10000; ++i) list += (i ? "," : "") + std::string(R"({"id":")") + std::to_string(i + 1) + "\"}";
  list += "]";
  for (const Row& row : {Row{"SrvGetNewsListRespMsg", R"({"list": %s})"},
                         Row{"SrvGetDisclosesListRespMsg", R"({"list": %s})"},
                         Row{"SrvGetCommentsListRespMsg", R"({"commentid": %s})"},
                         Row{"SrvGetFocusListRespMsg", "%s"}}) {
    SCOPED_TRACE(row.responseClass);
    std::string data = row.data;
    data.replace(data.find("%s"), 2, list);
    auto resp = makeResponse(row.responseClass);
    ASSERT_TRUE(resp);
    resp->parseJsonWithJsonString(R"({"sys_param": {"ret_code": 0}, "data": )" + data + "}", 200,
                                  SrvRespMsg::kNoFailure);
    EXPECT_EQ(resp->m_data.size(), answer::kMaxListRecords);
  }
}

}  // namespace
