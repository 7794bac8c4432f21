/*
 * Tests how records are filled from JSON and what facts they derive. `initWithMyDictionary`
 * returns null unless given an object, and `setPropertysWithDictionary` leaves a field as it was
 * when its value is missing or of the wrong shape. Property lists run from the direct base's
 * `m_id` to the class's own fields. `NidRecord` is a record used only here, whose `nid` is filled
 * from the key `id`. `names` reduces a property list to its names so lists compare as plain string
 * vectors.
 */
#include <gtest/gtest.h>

#include "model/ReadMarkKey.h"
#include "model/SrvDisCloseData.h"
#include "model/SrvFeaturesData.h"
#include "model/SrvNewsData.h"
#include "model/SrvUserData.h"

using foundation::Json;

namespace {

// A record with a field named "nid", which the filler reads from "id".
class NidRecord : public SrvData {
 public:
  std::string nid;
  std::string title;

 protected:
  const Fields& ownFields() const override {
    // Built once as a static, so each call returns the same list; its order is the order that
    // comes after the base's `m_id` in `getPropertyList`.
    static const Fields fields = {text("nid", &NidRecord::nid), text("title", &NidRecord::title)};
    return fields;
  }
};

// Keeps each `propertyName` in list order, so the test also checks the order of properties.
std::vector<std::string> names(const std::vector<SrvData::Property>& list) {
  std::vector<std::string> out;
  for (const auto& p : list) out.push_back(p.propertyName);
  return out;
}

}  // namespace

TEST(SrvData, InitWithMyDictionaryRefusesAnythingButAnObject) {
  // An array, a string, a number and a null JSON value all give `nullptr`; `dump()` names the
  // failing value.
  for (const auto& value : {Json::array({1, 2}), Json("text"), Json(7), Json()})
    EXPECT_EQ(SrvData::initWithMyDictionary<NidRecord>(value), nullptr) << value.dump();
}

TEST(SrvData, NidTakesTheValueUnderId) {
  auto record = SrvData::initWithMyDictionary<NidRecord>(Json{{"id", "7"}, {"title", "T"}});
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->nid, "7");
  EXPECT_EQ(record->title, "T");
  // A numeric `id` still fills the text field, as the string `"7"`.
  EXPECT_EQ(SrvData::initWithMyDictionary<NidRecord>(Json{{"id", 7}})->nid, "7");
}

TEST(SrvData, FieldsWithoutAUsableValueKeepTheirs) {
  NidRecord record;
  record.title = "kept";
  record.nid = "kept";
  // The `nid` key is ignored because `nid` reads from `id`. A null `title` is not usable, and the
  // unknown key `other` is skipped.
  record.setPropertysWithDictionary(Json{{"title", nullptr}, {"nid", "not read"}, {"other", "x"}});
  EXPECT_EQ(record.title, "kept");
  EXPECT_EQ(record.nid, "kept");
  // An array is not a usable value for a text field either, so the field keeps its value.
  record.setPropertysWithDictionary(Json{{"title", Json::array({"a"})}});
  EXPECT_EQ(record.title, "kept");
}

TEST(SrvData, PropertyListIsTheDirectBaseThenTheOwnFields) {
  EXPECT_EQ(names(SrvData().getPropertyList()), std::vector<std::string>{"m_id"});
  EXPECT_EQ(names(NidRecord().getPropertyList()), (std::vector<std::string>{"m_id", "nid", "title"}));
  auto news = names(SrvNewsData().getPropertyList());
  // `SrvNewsData` has 20 properties: `m_id` from the base first, then its own fields from
  // `featureId` to `html`.
  ASSERT_EQ(news.size(), 20u);
  EXPECT_EQ(news.front(), "m_id");
  EXPECT_EQ(news[1], "featureId");
  EXPECT_EQ(news.back(), "html");
}

TEST(SrvData, FillsListsAndNestedRecords) {
  Json section = {{"m_id", "3"},
                  {"column_name", "Column"},
                  {"list", Json::array({Json{{"m_id", "9"}, {"imgs", Json::array({"a.jpg", "", 4, "b.jpg"})}},
                                        "not an object"})}};
  auto filled = SrvData::initWithMyDictionary<SrvFeaturesData>(section);
  ASSERT_NE(filled, nullptr);
  EXPECT_EQ(filled->m_id, "3");
  ASSERT_EQ(filled->list.size(), 1u);
  EXPECT_EQ(filled->list[0]->m_id, "9");
  EXPECT_EQ(filled->list[0]->imgs, (std::vector<std::string>{"a.jpg", "b.jpg"}));
}

TEST(ReadMarkKey, KeysByKindOfItem) {
  SrvNewsData topic;
  topic.m_id = "7";
  topic.featureId = "12";
  SrvNewsData news;
  news.m_id = "7";
  SrvDisCloseData tip;
  tip.m_id = "7";
  // A news record with a `featureId` is keyed by that id. One without it is keyed by `m_id` as
  // news, and a `SrvDisCloseData` is keyed by `m_id` as disclose.
  EXPECT_EQ(ReadMarkKey(topic), "featureid_12");
  EXPECT_EQ(ReadMarkKey(news), "news_7");
  EXPECT_EQ(ReadMarkKey(tip), "disclose_7");
}

TEST(SrvUserData, SexStrFollowsTheCode) {
  // Only `"1"` and `"2"` give their own words; an empty or any other code gives the third word.
  const std::pair<const char*, const char*> cases[] = {{"1", "男"}, {"2", "女"}, {"", "未知"}, {"3", "未知"}};
  for (const auto& [code, word] : cases) {
    SrvUserData user;
    user.sex = code;
    EXPECT_EQ(user.sexStr(), word) << code;
  }
}

// The facts every screen asks of a record are decided here once: the rows,
// the tip page and the comment bar all read them.
TEST(RecordFacts, CommentCountsSolvedAndPictureTips) {
  struct Row {
    std::string count;
    int value;
  };
  // Each count parses as shown: a leading space or plus is accepted, digits stop at the first
  // non-digit (`"7评"` gives 7), no digits gives 0, a negative value is kept, and an out-of-range
  // number gives 0. `hasComments` is true only above zero, so `"-2"` has none.
  for (const Row& row : {Row{"", 0}, Row{"0", 0}, Row{"12", 12}, Row{" 12", 12}, Row{"+3", 3}, Row{"7评", 7},
                         Row{"abc", 0}, Row{"-2", -2}, Row{"99999999999", 0}}) {
    SCOPED_TRACE(row.count);
    SrvDisCloseData tip;
    tip.comentCount = row.count;
    SrvNewsData item;
    item.commentNum = row.count;
    EXPECT_EQ(tip.commentCount(), row.value);
    EXPECT_EQ(item.commentCount(), row.value);
    EXPECT_EQ(tip.hasComments(), row.value > 0);
    EXPECT_EQ(item.hasComments(), row.value > 0);
  }
  SrvDisCloseData tip;
  for (const char* flag : {"", "0", "1", "2", "3"}) {
    tip.flag = flag;
    // Only the flag `"2"` counts as solved.
    EXPECT_EQ(tip.isSolved(), std::string(flag) == "2") << flag;
  }
  for (const char* type : {"", "1", "2", "3"}) {
    tip.disCloseType = type;
    // Only the type `"2"` counts as a picture tip.
    EXPECT_EQ(tip.isPictureTip(), std::string(type) == "2") << type;
  }
}
