/*
 * Checks how the two envelopes decide a response's return code and when records are read at all.
 * sys_param answers are parsed as a news list and errCode answers as a message list; in every case
 * the record count follows the code, one record on success and none otherwise. A last test hands
 * status and transport failures straight to parseJsonWithJsonString and checks the network codes
 * they map to.
 */
#include <gtest/gtest.h>

#include "api/MessagesParse.h"
#include "api/SrvGetMessageRespMsg.h"
#include "api/SrvGetNewsListRespMsg.h"
#include "platform/foundation/Json.h"

using foundation::Json;

namespace {

// A one-entry news list, so a successful read shows as exactly one record.
const Json kPage = {{"list", {{{"news_id", "n1"}}}}};

}  // namespace

// The portal's code reading is lenient: a missing code is success, and text
// counts by its leading digits.
TEST(MessagesEnvelope, SysParamCodes) {
  struct Case {
    std::string body;
    int returnCode;
  };
  // ret_code "abc" has no leading digits and counts as success, while " 12x" reads as 12 and
  // fails; a sys_param that is empty or not an object also counts as success.
  const Case cases[] = {
      {Json{{"sys_param", {{"ret_code", 0}}}, {"data", kPage}}.dump(), 0},
      {Json{{"sys_param", {{"ret_code", "0"}}}, {"data", kPage}}.dump(), 0},
      {Json{{"sys_param", {{"ret_code", "1"}}}, {"data", kPage}}.dump(), -1},
      {Json{{"sys_param", {{"ret_code", -3}}}, {"data", kPage}}.dump(), -1},
      {Json{{"sys_param", Json::object()}, {"data", kPage}}.dump(), 0},
      {Json{{"sys_param", {{"ret_code", "abc"}}}, {"data", kPage}}.dump(), 0},
      {Json{{"sys_param", {{"ret_code", " 12x"}}}, {"data", kPage}}.dump(), -1},
      {Json{{"data", kPage}}.dump(), 0},
      {Json{{"sys_param", "x"}, {"data", kPage}}.dump(), 0},
  };
  for (const auto& c : cases) {
    auto resp = parseAnswer<SrvGetNewsListRespMsg>(c.body);
    EXPECT_EQ(resp->m_NetWorkCode, 0);
    EXPECT_EQ(resp->m_returnCode, c.returnCode) << c.body;
    EXPECT_EQ(resp->m_data.size(), c.returnCode == 0 ? 1u : 0u) << c.body;
  }
}

TEST(MessagesEnvelope, ErrCodeCodes) {
  const Json data = {{"last", "c1"}, {"commentid", {{{"id", "c1"}}}}};
  // The errCode envelope follows the same rules: 0 or "0" accept, "1" and -3 refuse, and a missing
  // or non-numeric code is success.
  const std::pair<Json, int> cases[] = {
      {Json{{"errCode", 0}, {"data", data}}, 0},   {Json{{"errCode", "0"}, {"data", data}}, 0},
      {Json{{"errCode", "1"}, {"data", data}}, -1}, {Json{{"errCode", -3}, {"data", data}}, -1},
      {Json{{"data", data}}, 0},                    {Json{{"errCode", "abc"}, {"data", data}}, 0},
  };
  for (const auto& [answer, returnCode] : cases) {
    auto resp = parseAnswer<SrvGetMessageRespMsg>(answer.dump());
    EXPECT_EQ(resp->m_returnCode, returnCode) << answer.dump();
    EXPECT_EQ(resp->m_data.size(), returnCode == 0 ? 1u : 0u) << answer.dump();
  }
}

// Nothing is read from an answer that did not come back whole.
TEST(MessagesEnvelope, TransportAndEmptyAnswers) {
  const std::string good = Json{{"sys_param", {{"ret_code", 0}}}, {"data", kPage}}.dump();
  struct Case {
    std::string body;
    int status;
    int transport;
    int netWorkCode;
  };
  // Whatever the body, status 404 gives -4, 500 gives -5, another status such as 201 gives -1, a
  // timeout -2 and any other transport failure -1. With status 200, an empty body, an object
  // without data, an array or non-JSON text keeps network code 0 but still returns -1.
  const Case cases[] = {
      {good, 404, SrvRespMsg::kNoFailure, -4},
      {good, 500, SrvRespMsg::kNoFailure, -5},
      {good, 201, SrvRespMsg::kNoFailure, -1},
      {good, 0, SrvRespMsg::kTimedOut, -2},
      {good, 0, SrvRespMsg::kOtherFailure, -1},
      {"", 200, SrvRespMsg::kNoFailure, 0},
      {"{}", 200, SrvRespMsg::kNoFailure, 0},
      {"[]", 200, SrvRespMsg::kNoFailure, 0},
      {R"([{"data":1}])", 200, SrvRespMsg::kNoFailure, 0},
      {"<html>", 200, SrvRespMsg::kNoFailure, 0},
  };
  for (const auto& c : cases) {
    auto resp = std::make_shared<SrvGetNewsListRespMsg>();
    resp->parseJsonWithJsonString(c.body, c.status, c.transport);
    EXPECT_EQ(resp->m_NetWorkCode, c.netWorkCode) << c.body << " " << c.status;
    EXPECT_EQ(resp->m_returnCode, -1) << c.body << " " << c.status;
    EXPECT_TRUE(resp->m_data.empty());
  }
}
