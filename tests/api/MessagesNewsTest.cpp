/*
 * Checks how news answers become records: summary cuts in lists and special topics, list and
 * headline entries, the special topic's sections, an article's rewritten content and time, the
 * picture each focus section chooses, and payloads of the wrong kind. Each body is wrapped by
 * sysParam, parsed with parseAnswer, and inspected through recordAt or the response's own fields.
 */
#include <gtest/gtest.h>

#include "api/SrvGetFeaturesRespMsg.h"
#include "api/SrvGetFocusListRespMsg.h"
#include "api/SrvGetNewsDetailRespMsg.h"
#include "api/SrvGetNewsListRespMsg.h"
#include "api/MessagesParse.h"
#include "model/SrvFeaturesData.h"
#include "model/SrvMediaData.h"
#include "platform/foundation/Json.h"

using foundation::Json;

namespace {

std::string sysParam(const Json& data) {
  return Json{{"sys_param", {{"ret_code", 0}}}, {"data", data}}.dump();
}

// Builds summaries of a known length in units by repeating one piece.
std::string repeat(const std::string& piece, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

}  // namespace

// The list cuts its summary at 32 units from 34 up; the special topic at 24
// from 26 up. Units are UTF-16, and a pair that would be cut in half goes.
TEST(MessagesNews, SummaryCutsCountUtf16Units) {
  const std::string emoji = "\xF0\x9F\x98\x80";  // one pair, two units
  struct Case {
    std::string desc;
    std::string listContent;
    std::string topicContent;
  };
  // Traced: 33 'a' stays whole in the list and 34 is cut to 32; the topic keeps 25 and cuts 26 to
  // 24. Each '报' counts as one unit. The sixth row is 31 + 2 + 1 = 34 units, so the list cuts at
  // 32, which would split the pair. The last row is 27 units, under the list's threshold but over
  // the topic's, whose cut at 24 falls inside the pair.
  const Case cases[] = {
      {repeat("a", 25), repeat("a", 25), repeat("a", 25)},
      {repeat("a", 26), repeat("a", 26), repeat("a", 24)},
      {repeat("a", 33), repeat("a", 33), repeat("a", 24)},
      {repeat("a", 34), repeat("a", 32), repeat("a", 24)},
      {repeat("报", 40), repeat("报", 32), repeat("报", 24)},
      // The pair sits on units 31 and 32: the list cut drops it whole.
      {repeat("a", 31) + emoji + "b", repeat("a", 31), repeat("a", 24)},
      {repeat("a", 23) + emoji + "bb", repeat("a", 23) + emoji + "bb", repeat("a", 23)},
  };
  for (const auto& c : cases) {
    auto list = parseAnswer<SrvGetNewsListRespMsg>(sysParam({{"list", {{{"desc", c.desc}}}}}));
    auto topic = parseAnswer<SrvGetFeaturesRespMsg>(
        sysParam({{"articles", {{{"column_name", "c"}, {"list", {{{"desc", c.desc}}}}}}}}));
    ASSERT_EQ(list->m_data.size(), 1u);
    EXPECT_EQ(recordAt<SrvNewsData>(list, 0)->content, c.listContent) << c.desc;
    auto section = recordAt<SrvFeaturesData>(topic, 0);
    ASSERT_TRUE(section);
    ASSERT_EQ(section->list.size(), 1u);
    EXPECT_EQ(section->list[0]->content, c.topicContent) << c.desc;
  }
}

TEST(MessagesNews, ListAndHeadlineEntries) {
  // The headline comes from focus_list into focusArr with isFocus "1", news_id as m_id, id as
  // featureId and focus_pic, not list_pic, as its picture. The gallery's slide_pics mix an empty
  // text and a number among its addresses.
  Json data = {
      {"focus_list", {{{"id", "3"}, {"news_id", "n1"}, {"title", "头条"}, {"type", 1}, {"style", 2},
                       {"targetid", "t1"}, {"comment_num", "5"}, {"focus_pic", "f.jpg"}, {"list_pic", "l.jpg"}}}},
      {"list",
       {{{"id", "8"}, {"news_id", "n2"}, {"title", "图集"}, {"style", 1}, {"targetid", "t2"}, {"comment_num", "0"},
         {"list_pic", "l2.jpg"}, {"media_count", 4}, {"slide_pics", {"a.jpg", "", 5, "b.jpg"}}},
        {{"news_id", "n3"}, {"style", "0"}, {"slide_pics", {"c.jpg"}}}}}};
  auto resp = parseAnswer<SrvGetNewsListRespMsg>(sysParam(data));
  EXPECT_EQ(resp->m_returnCode, 0);
  ASSERT_EQ(resp->focusArr.size(), 1u);
  const auto& head = *resp->focusArr[0];
  EXPECT_EQ(head.m_id, "n1");
  EXPECT_EQ(head.featureId, "3");
  EXPECT_EQ(head.type, "1");
  EXPECT_EQ(head.style, "2");
  EXPECT_EQ(head.imgUrl, "f.jpg");
  EXPECT_EQ(head.isFocus, "1");
  EXPECT_EQ(head.commentNum, "5");

  ASSERT_EQ(resp->m_data.size(), 2u);
  auto gallery = recordAt<SrvNewsData>(resp, 0);
  EXPECT_EQ(gallery->style, "1");  // a numeric style becomes its text
  EXPECT_EQ(gallery->imgs, (std::vector<std::string>{"a.jpg", "b.jpg"}));  // only non-empty texts
  EXPECT_EQ(gallery->picturesCount, "4");
  EXPECT_EQ(gallery->imgUrl, "l2.jpg");
  EXPECT_EQ(gallery->isFocus, "0");
  // Style "0" is not a gallery, so its slide_pics are ignored.
  auto plain = recordAt<SrvNewsData>(resp, 1);
  EXPECT_EQ(plain->type, "0");           // missing type
  EXPECT_EQ(plain->picturesCount, "0");  // missing media_count
  EXPECT_TRUE(plain->imgs.empty());      // not a gallery
}

// In a special topic only the text "1" marks a gallery.
TEST(MessagesNews, TopicKeepsNumericStyleWithoutPictures) {
  // Here the number 1 as style does not mark a gallery, unlike in the news list, so the first
  // entry's slide_pics are dropped; its id comes from newsid. The second section has no list and
  // gives an empty one.
  Json entry = {{"id", "9"}, {"newsid", "n9"}, {"style", 1}, {"type", "1"}, {"slide_pics", {"a.jpg"}}};
  Json textEntry = {{"newsid", "n10"}, {"style", "1"}, {"slide_pics", {"b.jpg"}}};
  auto resp = parseAnswer<SrvGetFeaturesRespMsg>(
      sysParam({{"title", "专题"}, {"desc", "说明"}, {"iphone_head_pic", "h.jpg"},
                {"articles", {{{"column_name", "栏目"}, {"list", {entry, textEntry}}}, {{"column_name", "空"}}}}}));
  EXPECT_EQ(resp->title, "专题");
  EXPECT_EQ(resp->content, "说明");
  EXPECT_EQ(resp->iphone_head_pic, "h.jpg");
  ASSERT_EQ(resp->m_data.size(), 2u);
  auto section = recordAt<SrvFeaturesData>(resp, 0);
  EXPECT_EQ(section->column_name, "栏目");
  ASSERT_EQ(section->list.size(), 2u);
  EXPECT_EQ(section->list[0]->m_id, "n9");
  EXPECT_EQ(section->list[0]->featureId, "9");
  EXPECT_EQ(section->list[0]->type, "1");
  EXPECT_TRUE(section->list[0]->imgs.empty());
  EXPECT_EQ(section->list[1]->imgs, std::vector<std::string>{"b.jpg"});
  EXPECT_TRUE(recordAt<SrvFeaturesData>(resp, 1)->list.empty());
}

TEST(MessagesNews, ArticleRewritesContentCaptionsAndTime) {
  // Center tags are removed and their text kept, "2024-03-05 14:22:10" becomes "03-05 14:22",
  // commentNum comes from targetid_num, and &nbsp; entities vanish from captions.
  Json data = {{"id", "77"},
               {"title", "标题"},
               {"style", "1"},
               {"content", "<center>图</center>正文<center>二</center>"},
               {"pubtime", "2024-03-05 14:22:10"},
               {"targetid", "t77"},
               {"targetid_num", "12"},
               {"url", "https://x/77"},
               {"media", {{{"desc", "第一&nbsp;张&nbsp;"}, {"bimg", "1.jpg"}}, {{"bimg", "2.jpg"}}}}};
  auto resp = parseAnswer<SrvGetNewsDetailRespMsg>(sysParam(data));
  ASSERT_TRUE(resp->detailData);
  const auto& article = *resp->detailData;
  EXPECT_EQ(article.m_id, "77");
  EXPECT_EQ(article.content, "图正文二");
  EXPECT_EQ(article.create_time, "03-05 14:22");
  EXPECT_EQ(article.style, "1");
  EXPECT_EQ(article.commentNum, "12");
  EXPECT_EQ(article.targetId, "t77");
  EXPECT_TRUE(article.type.empty());
  ASSERT_EQ(article.mediaArr.size(), 2u);
  EXPECT_EQ(article.mediaArr[0]->introduceString, "第一张");
  EXPECT_EQ(article.mediaArr[0]->imgUrl, "1.jpg");
  EXPECT_TRUE(article.mediaArr[0]->m_id.empty());
}

TEST(MessagesNews, ArticleTimeNeedsAWholeTimestamp) {
  // Only text as long as "2024-03-05 14:22" gives a time; a one-digit minute, empty text, a number
  // or null all give an empty time.
  const Json cases[] = {"2024-03-05 14:22", "2024-03-05 14:2", "", 20240305, nullptr};
  const char* expected[] = {"03-05 14:22", "", "", "", ""};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    auto resp = parseAnswer<SrvGetNewsDetailRespMsg>(sysParam({{"id", "1"}, {"pubtime", cases[i]}}));
    ASSERT_TRUE(resp->detailData);
    EXPECT_EQ(resp->detailData->create_time, expected[i]) << cases[i].dump();
  }
}

TEST(MessagesNews, FocusSectionsChooseTheirPicture) {
  // Section 4 (style 3) takes focus_pic, and a focus_pic that is not text gives none; section 5
  // (style 2) takes list_pic and cuts its 30-unit summary to 24, as a topic does. The numeric id 4
  // becomes "4".
  Json data = Json::array(
      {{{"id", 4}, {"title", "焦点"}, {"style", 3},
        {"articles", {{{"news_id", "a"}, {"focus_pic", "f.jpg"}, {"list_pic", "l.jpg"}, {"url", "u"}},
                      {{"news_id", "b"}, {"focus_pic", 17}}}}},
       {{"id", "5"}, {"title", "列表"}, {"style", "2"},
        {"articles", {{{"news_id", "c"}, {"focus_pic", "f.jpg"}, {"list_pic", "l.jpg"}, {"desc", repeat("a", 30)}}}}}});
  auto resp = parseAnswer<SrvGetFocusListRespMsg>(sysParam(data));
  ASSERT_EQ(resp->m_data.size(), 2u);
  auto focus = recordAt<SrvFeaturesData>(resp, 0);
  EXPECT_EQ(focus->m_id, "4");
  EXPECT_EQ(focus->column_name, "焦点");
  EXPECT_EQ(focus->style, "3");
  ASSERT_EQ(focus->list.size(), 2u);
  EXPECT_EQ(focus->list[0]->imgUrl, "f.jpg");
  EXPECT_EQ(focus->list[0]->url, "u");
  EXPECT_TRUE(focus->list[1]->imgUrl.empty());  // a picture that is not text
  auto plain = recordAt<SrvFeaturesData>(resp, 1);
  EXPECT_EQ(plain->list[0]->imgUrl, "l.jpg");
  EXPECT_EQ(plain->list[0]->content, repeat("a", 24));
}

// A payload part of the wrong kind is skipped; the answer still succeeds.
TEST(MessagesNews, PayloadOfTheWrongKindIsSkipped) {
  // data as an array, list as an object, data as text, and focus data as an object of the wrong
  // shape: each is skipped while the return code stays 0.
  auto noObject = parseAnswer<SrvGetNewsListRespMsg>(sysParam(Json::array({1, 2})));
  EXPECT_EQ(noObject->m_returnCode, 0);
  EXPECT_TRUE(noObject->m_data.empty());

  auto listAsObject = parseAnswer<SrvGetNewsListRespMsg>(
      sysParam({{"list", {{"news_id", "x"}}}, {"focus_list", Json::array()}}));
  EXPECT_EQ(listAsObject->m_returnCode, 0);
  EXPECT_TRUE(listAsObject->m_data.empty());
  EXPECT_TRUE(listAsObject->focusArr.empty());

  auto article = parseAnswer<SrvGetNewsDetailRespMsg>(sysParam("text"));
  EXPECT_EQ(article->m_returnCode, 0);
  EXPECT_FALSE(article->detailData);

  auto focus = parseAnswer<SrvGetFocusListRespMsg>(sysParam({{"a", 1}}));
  EXPECT_EQ(focus->m_returnCode, 0);
  EXPECT_TRUE(focus->m_data.empty());
}
