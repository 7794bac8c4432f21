/*
 * Drives oversized, deeply nested and very long-list answers through the client's response parsing
 * and checks that they end as a malformed answer does, or are cut to the list cap. The fixture
 * scripts a body for a simulated path and sends one request through SrvBasicMgr, with a probe
 * response class registered by name. It pumps the loop until the delegate collects the answer,
 * then fetches the same path through LSNetManager's callback request, and records both outcomes in
 * one Seen value. The list tests skip the network: parsed() wraps a payload in an envelope and
 * hands it straight to a response class built by name.
 */
#include <gtest/gtest.h>

#include <functional>

#include "api/AnswerFields.h"
#include "api/LSNetManager.h"
#include "api/SrvBasicMgr.h"
#include "api/SrvGetCommentsListRespMsg.h"
#include "api/SrvGetDiscloseDetailRespMsg.h"
#include "api/SrvGetMessageRespMsg.h"
#include "api/SrvMsgPairing.h"
#include "model/SrvDisCloseData.h"
#include "model/SrvFeaturesData.h"
#include "model/SrvNewsData.h"
#include "net/NetTestSupport.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"

using namespace nettest;

namespace {

class SrvHostileProbeReqMsg : public SrvReqMsg {
 public:
  LANXI_MESSAGE_CLASS(SrvHostileProbeReqMsg)
};

// The base parse sets the network and return codes; the envelope's data, when readSysParamEnvelope
// finds one, is copied into payload, and nothing is handed back to the caller.
class SrvHostileProbeRespMsg : public SrvRespMsg {
 public:
  LANXI_RESPONSE_CLASS(SrvHostileProbeRespMsg)
  std::optional<foundation::Json> parseJsonWithJsonString(const std::string& text,
                                                          std::int32_t statusCode,
                                                          std::int32_t errorCode) override {
    auto json = SrvRespMsg::parseJsonWithJsonString(text, statusCode, errorCode);
    // payload stays a default Json when the envelope cannot be read, and that empty payload is
    // what the oversized answers must match.
    if (const foundation::Json* data = readSysParamEnvelope(json)) payload = *data;
    return std::nullopt;
  }
  foundation::Json payload;
};

// Collects each answer delivered to the delegate; a response of another class becomes a null
// pointer after the cast, which seen() treats as no answer.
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
  // Defaulted equality lets a whole outcome, codes, payload and block result together, be compared
  // against the malformed one in a single EXPECT_EQ.
  bool operator==(const Seen&) const = default;
};

class HostileAnswerTest : public SimTest {
 protected:
  // Runs once before the suite's tests, registering a factory under the name
  // "SrvHostileProbeRespMsg" so the probe response can be built by that name.
  static void SetUpTestSuite() {
    registerResponseClass("SrvHostileProbeRespMsg",
                          [] { return std::make_shared<SrvHostileProbeRespMsg>(); });
  }

  // Reads the scripted body twice, first through the manager and delegate, then through the
  // callback request; if no probe answer arrives within 30 s, the default Seen (codes 0, empty
  // payload, no block result) comes back after the failed expectation.
  Seen seen(const std::string& body) {
    sim.script("/api/probe", {.body = body});
    Seen result;
    auto req = std::make_shared<SrvHostileProbeReqMsg>();
    req->m_delegate = requester;
    // The requester is shared by every call in a test, so clearing first makes answers[0] belong
    // to this body and not to an earlier one.
    requester->answers.clear();
    mgr.sendHttpRequestWithUrl(sim.apiBaseUrl() + "probe", "GET", {}, req);
    EXPECT_TRUE(pumpUntil([&] { return !requester->answers.empty(); }, 30s));
    if (requester->answers.empty() || !requester->answers[0]) return result;
    result.netWorkCode = requester->answers[0]->m_NetWorkCode;
    result.returnCode = requester->answers[0]->m_returnCode;
    result.payload = requester->answers[0]->payload;

    // The callback captures result and answered by reference, so the pump below must see it fire
    // before result is returned.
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
  // 100,000 opening brackets followed by as many closing ones: well-formed JSON, nested far deeper
  // than any ordinary answer.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // padded(n) keeps the envelope whole and adds a "pad" text of n x's, so padded(9 * 1024 * 1024)
  // is a body of about 9 MB plus the head.
  const auto padded = [&](std::size_t size) { return head + R"(,"pad":")" + std::string(size, 'x') + "\"}"; };

  // A complete envelope must read with code 0, or the comparisons against the malformed answer
  // below would prove nothing.
  const Seen whole = seen(head + "}");
  ASSERT_EQ(whole.returnCode, 0);  // the envelope itself reads
  // head lacks its closing brace, so this is the malformed baseline: network code 0, return code
  // -1, and a block request that succeeds with no JSON.
  const Seen malformed = seen(head);
  EXPECT_EQ(malformed.netWorkCode, 0);
  EXPECT_EQ(malformed.returnCode, -1);
  EXPECT_TRUE(malformed.blockSuccess);
  EXPECT_FALSE(malformed.blockJson.has_value());

  struct Row {
    const char* what;
    std::string body;
  };
  // Each body is well-formed, yet it must end exactly as the baseline; head.substr(1) drops the
  // envelope's opening brace so its members follow the deep "x" inside one object.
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
  // Unlike the 9 MB row, whose network code stayed 0, this 11 MB body reads -1 on both roads.
  EXPECT_EQ(cut.netWorkCode, -1);
  EXPECT_EQ(cut.returnCode, -1);
  EXPECT_FALSE(cut.blockSuccess);
  EXPECT_FALSE(cut.blockJson.has_value());
}

// The entries of a JSON list: {"id":"1"}, … up to count, or "u1", … as texts.
std::string longList(int count, bool records) {
  std::string list = "[";
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i + 1);
    list += (i ? "," : "") + (records ? R"({"id":")" + n + "\"}" : "\"http://a.test/" + n + ".jpg\"");
  }
  return list + "]";
}

// The response class's reading of a successful answer with `data` (in the
// sys_param envelope, or the errCode one), "%s" in it standing for `list`.
std::shared_ptr<SrvRespMsg> parsed(const char* responseClass, std::string data, const std::string& list,
                                   bool errCodeEnvelope = false) {
  for (auto at = data.find("%s"); at != std::string::npos; at = data.find("%s", at)) data.replace(at, 2, list);
  // A null response is passed back unparsed, so the caller's ASSERT_TRUE reports an unknown class
  // name.
  auto resp = makeResponse(responseClass);
  if (resp) {
    const std::string head = errCodeEnvelope ? R"({"errCode": 0, "data": )" : R"({"sys_param": {"ret_code": 0}, "data": )";
    // Status 200 with no transport failure, so only the envelope code and the data decide the
    // reading.
    resp->parseJsonWithJsonString(head + data + "}", 200, SrvRespMsg::kNoFailure);
  }
  return resp;
}

TEST(HostileListTest, AListOfTenThousandEntriesGivesTheFirstTwoHundredRecords) {
  struct Row {
    const char* responseClass;
    const char* data;  // the list's place, "%s" for the list
  };
  // 10,000 records with ids "1" to "10000"; each class must keep kMaxListRecords of them, whether
  // the list sits under "list", under "commentid" or is the whole of data, as for the focus list.
  const std::string list = longList(10000, true);
  for (const Row& row : {Row{"SrvGetNewsListRespMsg", R"({"list": %s})"},
                         Row{"SrvGetDisclosesListRespMsg", R"({"list": %s})"},
                         Row{"SrvGetCommentsListRespMsg", R"({"commentid": %s})"},
                         Row{"SrvGetFocusListRespMsg", "%s"}}) {
    SCOPED_TRACE(row.responseClass);
    auto resp = parsed(row.responseClass, row.data, list);
    ASSERT_TRUE(resp);
    EXPECT_EQ(resp->m_data.size(), answer::kMaxListRecords);
  }
}

TEST(HostileListTest, TenThousandPictureAddressesOfOneEntryGiveTheFirstTwoHundred) {
  using Urls = std::function<std::vector<std::string>(SrvRespMsg&)>;
  // Both helpers cast record 0; at(0) throws when the response built no record at all.
  const auto tip = [](SrvRespMsg& resp) { return std::dynamic_pointer_cast<SrvDisCloseData>(resp.m_data.at(0)); };
  const auto item = [](SrvRespMsg& resp) { return std::dynamic_pointer_cast<SrvNewsData>(resp.m_data.at(0)); };
  struct Row {
    const char* responseClass;
    const char* data;  // the entry's place, "%s" for its list of addresses
    Urls urls;
  };
  // The MyReports row gives its list as an object keyed by report id rather than as an array.
  const std::vector<Row> rows = {
      {"SrvGetNewsListRespMsg", R"({"list": [{"id": "1", "style": "1", "slide_pics": %s}]})",
       [&](SrvRespMsg& resp) { return item(resp)->imgs; }},
      {"SrvGetDisclosesListRespMsg", R"({"list": [{"report_id": "1", "report_type": "2", "img_url": %s}]})",
       [&](SrvRespMsg& resp) { return tip(resp)->imgsArr; }},
      {"SrvGetDisclosesListRespMsg", R"({"list": [{"report_id": "1", "video": %s}]})",
       [&](SrvRespMsg& resp) { return tip(resp)->videoArr; }},
      {"SrvGetMyReportsListRespMsg", R"({"list": {"91001": {"title": "t", "audio": %s}}})",
       [&](SrvRespMsg& resp) { return tip(resp)->audioArr; }},
      {"SrvGetDiscloseDetailRespMsg", R"({"report_id": "1", "image": %s})",
       [](SrvRespMsg& resp) { return dynamic_cast<SrvGetDiscloseDetailRespMsg&>(resp).detailData->imgsArr; }},
      {"SrvGetFeaturesRespMsg", R"({"articles": [{"column_name": "c", "list": [{"style": "1", "slide_pics": %s}]}]})",
       [](SrvRespMsg& resp) {
         return std::dynamic_pointer_cast<SrvFeaturesData>(resp.m_data.at(0))->list.at(0)->imgs;
       }},
  };
  const std::string list = longList(10000, false);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.data);
    auto resp = parsed(row.responseClass, row.data, list);
    ASSERT_TRUE(resp);
    const auto urls = row.urls(*resp);
    ASSERT_EQ(urls.size(), answer::kMaxListRecords);
    EXPECT_EQ(urls.back(), "http://a.test/200.jpg");
  }
}

// The next page goes on after the last comment the list shows: the
// portal's cursor, the last of all it sent, would skip those left out. A
// page within the cap keeps the portal's cursor as it is.
TEST(HostileListTest, TheNextPageGoesOnAfterTheLastCommentKept) {
  // 10,000 comments with cursor "10000": the kept 200 end at id "200", so the cursor becomes
  // "200"; three comments with the numeric cursor 7 keep it, read as the text "7".
  auto comments = std::dynamic_pointer_cast<SrvGetCommentsListRespMsg>(
      parsed("SrvGetCommentsListRespMsg", R"({"last": "10000", "commentid": %s})", longList(10000, true)));
  ASSERT_TRUE(comments);
  ASSERT_EQ(comments->m_data.size(), answer::kMaxListRecords);
  EXPECT_EQ(comments->lastCommentId, "200");
  comments = std::dynamic_pointer_cast<SrvGetCommentsListRespMsg>(
      parsed("SrvGetCommentsListRespMsg", R"({"last": 7, "commentid": %s})", longList(3, true)));
  EXPECT_EQ(comments->lastCommentId, "7");

  // The ids of the reader's own comments page the same way.
  auto mine = std::dynamic_pointer_cast<SrvGetMessageRespMsg>(
      parsed("SrvGetMessageRespMsg", R"({"last": "10000", "commentid": %s})", longList(10000, true), true));
  ASSERT_TRUE(mine);
  ASSERT_EQ(mine->m_data.size(), answer::kMaxListRecords);
  EXPECT_EQ(mine->lastId, "200");
  mine = std::dynamic_pointer_cast<SrvGetMessageRespMsg>(
      parsed("SrvGetMessageRespMsg", R"({"last": "7", "commentid": %s})", longList(3, true), true));
  EXPECT_EQ(mine->lastId, "7");
}

}  // namespace
