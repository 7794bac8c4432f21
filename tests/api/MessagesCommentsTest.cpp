/*
 * Checks how comment answers are read: the comment list with its cursor and count, the verdict on
 * a posted comment, the reader's own comment ids, comment texts with their targets, and the
 * article a target leads to. Bodies are built as Json and dumped, parsed through parseAnswer, and
 * their records fetched with recordAt as the type each test names. The comment list comes in the
 * sys_param envelope built by sysParam; the other answers use the errCode envelope or none.
 */
#include <gtest/gtest.h>

#include "api/MessagesParse.h"
#include "api/SrvGetArticleIdByTargetIdRespMsg.h"
#include "api/SrvGetCommentsListRespMsg.h"
#include "api/SrvGetMessageDetailRespMsg.h"
#include "api/SrvGetMessageRespMsg.h"
#include "api/SrvSubmitCommentRespMsg.h"
#include "model/SrvAddressData.h"
#include "model/SrvMessageData.h"
#include "model/SrvUserInformationData.h"
#include "platform/foundation/Json.h"

using foundation::Json;

namespace {

// Wraps data in the sys_param envelope with ret_code 0, so only the shape of data is under test.
std::string sysParam(const Json& data) {
  return Json{{"sys_param", {{"ret_code", 0}}}, {"data", data}}.dump();
}

// One full comment record; it carries targetid so the tests can show which answers keep it and
// which drop it.
const Json kComment = {{"id", "c1"}, {"content", "说得好"}, {"date", "2024-06-01 10:00"},
                       {"timeDifference", "3分钟前"}, {"targetid", "t1"},
                       {"userinfo", {{"nick", "读者"}, {"head", "http://h/1.jpg"}}},
                       {"address", {{"locationname", "广场"}, {"locationaddress", "中山路1号"}}}};

}  // namespace

TEST(MessagesComments, PageWithCursorAndCount) {
  // userinfo is text instead of an object, and there is no address, so the second record must have
  // neither user information nor address data.
  Json bare = {{"id", "c2"}, {"userinfo", "text"}};
  auto resp = parseAnswer<SrvGetCommentsListRespMsg>(
      sysParam({{"last", "c2"}, {"total", 41}, {"commentid", {kComment, bare}}}));
  EXPECT_EQ(resp->m_returnCode, 0);
  EXPECT_EQ(resp->lastCommentId, "c2");
  EXPECT_EQ(resp->commentCount, 41);
  ASSERT_EQ(resp->m_data.size(), 2u);
  auto first = recordAt<SrvCommentData>(resp, 0);
  EXPECT_EQ(first->m_id, "c1");
  EXPECT_EQ(first->commentContent, "说得好");
  EXPECT_EQ(first->commentTime, "2024-06-01 10:00");
  // userAddress is filled from timeDifference, not from the address object.
  EXPECT_EQ(first->userAddress, "3分钟前");
  ASSERT_TRUE(first->userInformation);
  EXPECT_EQ(first->userInformation->nickName, "读者");
  EXPECT_EQ(first->userInformation->headUrl, "http://h/1.jpg");
  ASSERT_TRUE(first->addressData);
  EXPECT_EQ(first->addressData->locationName, "广场");
  EXPECT_EQ(first->addressData->locationAddress, "中山路1号");
  EXPECT_TRUE(first->targetId.empty());  // the list does not carry it
  auto second = recordAt<SrvCommentData>(resp, 1);
  EXPECT_FALSE(second->userInformation);
  EXPECT_FALSE(second->addressData);
}

// A numeric cursor keeps the paging going instead of restarting the list.
TEST(MessagesComments, CursorAndCountReadings) {
  struct Case {
    Json data;
    std::optional<std::string> last;
    int count;
  };
  // Cursor: a number becomes its text (123456 gives "123456"), an empty text stays empty, a
  // missing cursor or an array gives none. Count: the text "41" reads as 0, the whole float 7.0 as
  // 7.
  const Case cases[] = {
      {{{"last", 123456}, {"total", "41"}}, "123456", 0},
      {{{"last", ""}, {"total", 7.0}}, "", 7},
      {{{"total", 3}}, std::nullopt, 3},
      {{{"last", {1}}, {"commentid", Json::array()}}, std::nullopt, 0},
  };
  for (const auto& c : cases) {
    auto resp = parseAnswer<SrvGetCommentsListRespMsg>(sysParam(c.data));
    EXPECT_EQ(resp->m_returnCode, 0);
    EXPECT_EQ(resp->lastCommentId, c.last) << c.data.dump();
    EXPECT_EQ(resp->commentCount, c.count) << c.data.dump();
    EXPECT_TRUE(resp->m_data.empty());
  }
}

// Only an answer that names the code 0 accepts the post.
TEST(MessagesComments, PostVerdicts) {
  struct Case {
    std::string body;
    int returnCode;
    std::string errorCode;
    std::string errorString;
  };
  // errCode 0 as a number or as the text "0" accepts; any other code fails, keeping the code as
  // text and errorMsg as errorString. A missing errCode fails here with errorCode "0", and a body
  // that is not an object, or not JSON, fails with both texts empty.
  const Case cases[] = {
      {R"({"errCode":0})", 0, "", ""},
      {R"({"errCode":"0","errorMsg":"ok"})", 0, "", ""},
      {R"({"errCode":14,"errorMsg":"重复评论"})", -1, "14", "重复评论"},
      {R"({"errCode":"8","errorMsg":"请登录"})", -1, "8", "请登录"},
      {R"({"errorMsg":"无代码"})", -1, "0", "无代码"},
      {R"([1])", -1, "", ""},
      {"not json", -1, "", ""},
  };
  for (const auto& c : cases) {
    auto resp = parseAnswer<SrvSubmitCommentRespMsg>(c.body);
    EXPECT_EQ(resp->m_returnCode, c.returnCode) << c.body;
    EXPECT_EQ(resp->errorCode, c.errorCode) << c.body;
    EXPECT_EQ(resp->errorString, c.errorString) << c.body;
  }
  // A timeout overrides the body: network code -2, return code -1, and the body's errCode is never
  // read into errorCode.
  auto timedOut = std::make_shared<SrvSubmitCommentRespMsg>();
  timedOut->parseJsonWithJsonString(R"({"errCode":14})", 0, SrvRespMsg::kTimedOut);
  EXPECT_EQ(timedOut->m_NetWorkCode, -2);
  EXPECT_EQ(timedOut->m_returnCode, -1);
  EXPECT_TRUE(timedOut->errorCode.empty());
}

TEST(MessagesComments, MyCommentIds) {
  // No code at all reads as success, and the numeric cursor 88 becomes the text "88".
  auto resp = parseAnswer<SrvGetMessageRespMsg>(
      Json{{"data", {{"last", 88}, {"commentid", {{{"targetid", "t1"}, {"id", "c1"}}, {{"targetid", "t2"}, {"id", "c2"}}}}}}}
          .dump());
  EXPECT_EQ(resp->m_returnCode, 0);  // no errCode reads as success
  EXPECT_EQ(resp->lastId, "88");
  ASSERT_EQ(resp->m_data.size(), 2u);
  EXPECT_EQ(recordAt<SrvMessageData>(resp, 1)->targetId, "t2");
  EXPECT_EQ(recordAt<SrvMessageData>(resp, 1)->commentId, "c2");

  auto empty = parseAnswer<SrvGetMessageRespMsg>(
      Json{{"errCode", 0}, {"data", {{"last", "c9"}, {"commentid", Json::array()}}}}.dump());
  EXPECT_EQ(empty->m_returnCode, 0);
  EXPECT_EQ(empty->lastId, "c9");
  EXPECT_TRUE(empty->m_data.empty());

  // A refusing code clears everything: no cursor and no records, although data carries both.
  auto refused = parseAnswer<SrvGetMessageRespMsg>(
      Json{{"errCode", 3}, {"data", {{"last", "c9"}, {"commentid", {{{"id", "c"}}}}}}}.dump());
  EXPECT_EQ(refused->m_returnCode, -1);
  EXPECT_TRUE(refused->lastId.empty());
  EXPECT_TRUE(refused->m_data.empty());
}

TEST(MessagesComments, CommentTextsCarryTheirTarget) {
  // Unlike the comment list, this answer keeps targetid on each comment.
  auto resp = parseAnswer<SrvGetMessageDetailRespMsg>(Json{{"errCode", 0}, {"data", {{"commentid", {kComment}}}}}.dump());
  EXPECT_EQ(resp->m_returnCode, 0);
  ASSERT_EQ(resp->m_data.size(), 1u);
  auto comment = recordAt<SrvCommentData>(resp, 0);
  EXPECT_EQ(comment->targetId, "t1");
  EXPECT_EQ(comment->commentContent, "说得好");
  ASSERT_TRUE(comment->userInformation);
  EXPECT_EQ(comment->userInformation->nickName, "读者");
}

TEST(MessagesComments, ArticleLookup) {
  // The single record takes the target id as both m_id and targetId.
  auto resp = parseAnswer<SrvGetArticleIdByTargetIdRespMsg>(
      Json{{"errCode", 0}, {"errorMsg", ""},
           {"data", {{"targetid", "t3"}, {"articleid", "a3"}, {"title", "文章"}, {"url", "https://x/baoliao/3"}}}}
          .dump());
  ASSERT_TRUE(resp->commentData);
  EXPECT_EQ(resp->commentData->m_id, "t3");
  EXPECT_EQ(resp->commentData->targetId, "t3");
  EXPECT_EQ(resp->commentData->articleId, "a3");
  EXPECT_EQ(resp->commentData->articleTitle, "文章");
  EXPECT_EQ(resp->commentData->articleUrl, "https://x/baoliao/3");

  // Success without a data member leaves commentData null rather than an empty record.
  auto none = parseAnswer<SrvGetArticleIdByTargetIdRespMsg>(R"({"errCode":0,"errorMsg":"none"})");
  EXPECT_EQ(none->m_returnCode, 0);
  EXPECT_FALSE(none->commentData);
}
