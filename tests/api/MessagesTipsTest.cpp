/*
 * Checks how the tips list, the user's own tips and the tip detail answers are parsed into
 * SrvDisCloseData records. Each body is wrapped by sysParam in the usual envelope before
 * parseAnswer feeds it to a fresh response. recordAt then downcasts the entries of m_data by
 * index. The tests pin down the field renames, the trimming and filtering rules, and the cases
 * where a shape that does not fit yields no records but no failure.
 */
#include <gtest/gtest.h>

#include "api/MessagesParse.h"
#include "api/SrvGetDiscloseDetailRespMsg.h"
#include "api/SrvGetDisclosesListRespMsg.h"
#include "api/SrvGetMyReportsListRespMsg.h"
#include "model/SrvDiscloseFollowData.h"
#include "platform/foundation/Json.h"

using foundation::Json;

namespace {

// ret_code is given as the string "0"; every test here expects return code 0 from it.
std::string sysParam(const Json& data) {
  return Json{{"sys_param", {{"ret_code", "0"}}}, {"data", data}}.dump();
}

}  // namespace

TEST(MessagesTips, ListEntries) {
  Json list = {
      {{"report_id", "r1"}, {"title", "积水"}, {"summary", "  路口积水\n严重\t"}, {"report_type", "2"},
       {"img_url", {"1.jpg", "", "2.jpg"}}, {"isaudio", "v.mp3"}, {"video", {"m.mp4"}}, {"description", "t.jpg"},
       {"targetid", "t1"}, {"targetid_num", "3"}, {"flag", "1"}},
      {{"report_id", "r2"}, {"summary", 42}, {"report_type", 2}, {"img_url", {"x.jpg"}}},
      {{"report_id", "r3"}, {"summary", "plain"}, {"isaudio", ""}}};
  auto resp = parseAnswer<SrvGetDisclosesListRespMsg>(sysParam({{"list", list}}));
  EXPECT_EQ(resp->m_returnCode, 0);
  ASSERT_EQ(resp->m_data.size(), 3u);
  auto first = recordAt<SrvDisCloseData>(resp, 0);
  EXPECT_EQ(first->m_id, "r1");
  // Spaces and tabs are trimmed at both ends, but the inner line break is kept.
  EXPECT_EQ(first->content, "路口积水\n严重");  // blanks and tabs go, the line break stays
  // The empty string in img_url is dropped, so three entries give two.
  EXPECT_EQ(first->imgsArr, (std::vector<std::string>{"1.jpg", "2.jpg"}));
  EXPECT_EQ(first->audioArr, std::vector<std::string>{"v.mp3"});
  EXPECT_EQ(first->videoArr, std::vector<std::string>{"m.mp4"});
  // The list's description value ends up in imgUrl, and targetid_num in comentCount.
  EXPECT_EQ(first->imgUrl, "t.jpg");
  EXPECT_EQ(first->comentCount, "3");
  // List entries get isFocus "0" even though this one has flag "1", so flag does not set it.
  EXPECT_EQ(first->isFocus, "0");
  auto second = recordAt<SrvDisCloseData>(resp, 1);
  EXPECT_TRUE(second->content.empty());  // a summary that is no text
  // Images are kept only when report_type is the string "2"; the number 2 gives none.
  EXPECT_TRUE(second->imgsArr.empty());  // report_type 2 as a number is no picture tip
  EXPECT_TRUE(second->audioArr.empty());
  // An empty isaudio string gives no audio entry rather than an empty one.
  EXPECT_TRUE(recordAt<SrvDisCloseData>(resp, 2)->audioArr.empty());
  // With no focus key, focusArr stays empty.
  EXPECT_TRUE(resp->focusArr.empty());
}

TEST(MessagesTips, EmptyListKeepsHeadlines) {
  Json focus = {{{"report_id", "h1"}, {"content", "  头条  "}, {"image", {"a.jpg"}}, {"audio", {"b.mp3"}},
                 {"report_type", "1"}}};
  // An empty list is not a failure; the headlines under focus are still parsed.
  auto resp = parseAnswer<SrvGetDisclosesListRespMsg>(sysParam({{"list", Json::array()}, {"focus", focus}}));
  EXPECT_EQ(resp->m_returnCode, 0);
  EXPECT_TRUE(resp->m_data.empty());
  ASSERT_EQ(resp->focusArr.size(), 1u);
  // Unlike list summaries, headline content keeps its blanks. Its pictures and audio come from the
  // image and audio keys instead of img_url and isaudio.
  EXPECT_EQ(resp->focusArr[0]->content, "  头条  ");  // headlines are not trimmed
  EXPECT_EQ(resp->focusArr[0]->imgsArr, std::vector<std::string>{"a.jpg"});
  EXPECT_EQ(resp->focusArr[0]->audioArr, std::vector<std::string>{"b.mp3"});
  EXPECT_EQ(resp->focusArr[0]->disCloseType, "1");
  // isFocus "1" is what marks a record as a headline.
  EXPECT_EQ(resp->focusArr[0]->isFocus, "1");
}

// My tips come as an object keyed by tip id, in the answer's order.
TEST(MessagesTips, MyTipsAreKeyedById) {
  // The list here is an object. Each key becomes m_id, so "905" wins over report_id "other".
  // Records follow the answer's order, 905 before 17, not the sorted order of the keys.
  Json list = {{"905", {{"report_id", "other"}, {"title", "二"}, {"desc", "内容"}, {"date", "2024-01-02"},
                        {"status", "3"}, {"vote", "2"}, {"flag", "0"}, {"location_label", "东街"},
                        {"image", {"p.jpg"}}}},
               {"17", {{"title", "一"}, {"status", "1"}}}};
  auto resp = parseAnswer<SrvGetMyReportsListRespMsg>(sysParam({{"list", list}}));
  EXPECT_EQ(resp->m_returnCode, 0);
  ASSERT_EQ(resp->m_data.size(), 2u);
  auto first = recordAt<SrvDisCloseData>(resp, 0);
  EXPECT_EQ(first->m_id, "905");
  EXPECT_EQ(first->content, "内容");
  EXPECT_EQ(first->time, "2024-01-02");
  EXPECT_EQ(first->status, "3");
  EXPECT_EQ(first->vote, "2");
  EXPECT_EQ(first->address, "东街");
  EXPECT_EQ(first->imgsArr, std::vector<std::string>{"p.jpg"});
  EXPECT_EQ(recordAt<SrvDisCloseData>(resp, 1)->m_id, "17");

  // An empty object, an array or a string as list gives return code 0 with no records, so callers
  // cannot tell a bad shape from an empty one.
  for (const Json& wrong : {Json::object(), Json::array({{{"title", "x"}}}), Json("x")}) {
    auto none = parseAnswer<SrvGetMyReportsListRespMsg>(sysParam({{"list", wrong}}));
    EXPECT_EQ(none->m_returnCode, 0) << wrong.dump();
    EXPECT_TRUE(none->m_data.empty()) << wrong.dump();
  }
}

// follow is an object keyed "9" then "2". followArr keeps that answer order, so the "9" entry
// comes first although "2" sorts lower.
TEST(MessagesTips, DetailWithFollowUpsInAnswerOrder) {
  Json data = {{"report_id", "r5"}, {"uid", "u"}, {"title", "t"}, {"content", "c"}, {"create_time", "2024-05-01"},
               {"status", "2"}, {"vote", "0"}, {"targetid_num", "9"}, {"informant_name", "王"},
               {"informant_tel", "138"}, {"targetid", "t5"}, {"flag", "2"}, {"user", {{{"n", 1}}}},
               {"image", {"i.jpg"}}, {"audio", {"a.mp3"}}, {"video", {"v.mp4"}}, {"url", "https://x/r5"},
               {"follow", {{"9", {{"admin_name", "编辑乙"}, {"create_time", "b"}, {"content", "二"}}},
                           {"2", {{"admin_name", "编辑甲"}, {"create_time", "a"}, {"content", "一"}}}}}};
  auto resp = parseAnswer<SrvGetDiscloseDetailRespMsg>(sysParam(data));
  ASSERT_TRUE(resp->detailData);
  const auto& tip = *resp->detailData;
  EXPECT_EQ(tip.m_id, "r5");
  EXPECT_EQ(tip.time, "2024-05-01");
  EXPECT_EQ(tip.comentCount, "9");
  EXPECT_EQ(tip.informant_tel, "138");
  // user is kept as the array it came as, here with one element.
  EXPECT_EQ(tip.user.size(), 1u);
  EXPECT_EQ(tip.url, "https://x/r5");
  // The detail does not fill imgUrl from image, unlike the list's description.
  EXPECT_TRUE(tip.imgUrl.empty());
  ASSERT_EQ(tip.followArr.size(), 2u);
  EXPECT_EQ(tip.followArr[0]->adminName, "编辑乙");
  EXPECT_EQ(tip.followArr[1]->content, "一");
}

TEST(MessagesTips, DetailWithoutFollowOrData) {
  auto noFollow = parseAnswer<SrvGetDiscloseDetailRespMsg>(sysParam({{"report_id", "r"}}));
  ASSERT_TRUE(noFollow->detailData);
  EXPECT_TRUE(noFollow->detailData->followArr.empty());
  // A follow given as an array is ignored and leaves followArr empty.
  auto followAsList = parseAnswer<SrvGetDiscloseDetailRespMsg>(
      sysParam({{"report_id", "r"}, {"follow", {{{"admin_name", "x"}}}}}));
  EXPECT_TRUE(followAsList->detailData->followArr.empty());
  // A string in place of the data object still gives 0 but no detailData, so a caller must test
  // detailData before use.
  auto noData = parseAnswer<SrvGetDiscloseDetailRespMsg>(sysParam("none"));
  EXPECT_EQ(noData->m_returnCode, 0);
  EXPECT_FALSE(noData->detailData);
}
