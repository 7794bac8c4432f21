/*
 * Tests the list caches in MtSqlInterFace: the news pages, the tip (disclose) pages and the focus
 * sections. A write flagged as page one replaces a cache, and other writes append to it in order.
 * Each test runs on a fresh database from the StoreTest fixture, and the fixture's column() reads
 * raw rows on its own connection to check what was written. newsPage builds runs of news with
 * consecutive ids, and focusFlags pulls out the isFocus text of each item.
 */
#include <algorithm>

#include "model/SrvFeaturesData.h"
#include "StoreFixture.h"

namespace {

// Ids run from first to first + count - 1, so newsPage(21, 3) gives "21", "22" and "23", each
// titled by the fixture's news().
MtSqlInterFace::NewsItems newsPage(int first, int count) {
  MtSqlInterFace::NewsItems page;
  for (int i = first; i < first + count; ++i) page.push_back(StoreTest::news(std::to_string(i)));
  return page;
}

std::vector<std::string> focusFlags(const MtSqlInterFace::NewsItems& list) {
  std::vector<std::string> out;
  for (const auto& n : list) out.push_back(n->isFocus);
  return out;
}

}  // namespace

TEST_F(StoreTest, NewsPageOneReplacesTheCacheAndLaterPagesFollowInOrder) {
  // These five ids, 900 to 904, are stored as a later page; the page-one write below must drop
  // them.
  ASSERT_TRUE(store.insertDataToNewsData(newsPage(900, 5), false));

  auto pageOne = MtSqlInterFace::NewsItems{news("h1", "1"), news("h2", "1")};
  auto listOne = newsPage(1, 20);
  pageOne.insert(pageOne.end(), listOne.begin(), listOne.end());
  // true marks page one: the cache is cleared and these 22 items are written first.
  ASSERT_TRUE(store.insertDataToNewsData(pageOne, true));
  ASSERT_TRUE(store.insertDataToNewsData(newsPage(21, 3), false));

  auto cached = store.getNewsData(0);
  ASSERT_TRUE(cached);
  std::vector<std::string> expectedIds = {"h1", "h2"};
  // The expected list is 25 ids: h1, h2 and then 1 to 23, with none of the 900s.
  for (int i = 1; i <= 23; ++i) expectedIds.push_back(std::to_string(i));
  EXPECT_EQ(ids(*cached), expectedIds);
  auto flags = focusFlags(*cached);
  // The two headlines keep "1" and all 23 list items keep "0", so isFocus is stored as given.
  EXPECT_EQ(std::count(flags.begin(), flags.begin() + 2, "1"), 2);
  EXPECT_EQ(std::count(flags.begin() + 2, flags.end(), "0"), 23);
}

TEST_F(StoreTest, NewsRowKeepsEveryCachedField) {
  // The empty isFocus given here reads back as "0".
  auto item = news("7", "");
  item->title = "It's 'quoted'";
  item->imgUrl = "http://x/p.jpg";
  item->content = "summary";
  item->type = "1";
  item->commentNum = "12";
  item->style = "1";
  item->targetId = "t7";
  item->featureId = "f7";
  // The empty entry is dropped on the way through, so four entries come back, one of them split by
  // the comma.
  item->imgs = {"a.jpg", "", "b,c.jpg", "d.jpg"};
  // picturesCount is not kept by the news cache and reads back as "".
  item->picturesCount = "4";
  ASSERT_TRUE(store.insertDataToNewsData({item}, true));

  auto back = store.getNewsData(0)->front();
  EXPECT_EQ(std::vector<std::string>({back->m_id, back->title, back->imgUrl, back->content, back->type,
                                      back->commentNum, back->style, back->targetId, back->featureId}),
            std::vector<std::string>({"7", "It's 'quoted'", "http://x/p.jpg", "summary", "1", "12", "1",
                                      "t7", "f7"}));
  // The list column is comma-joined, so a comma inside a URL splits it.
  EXPECT_EQ(back->imgs, (std::vector<std::string>{"a.jpg", "b", "c.jpg", "d.jpg"}));
  EXPECT_EQ(back->isFocus, "0");
  EXPECT_EQ(back->picturesCount, "");
  // The raw column shows the joined text, with the empty entry already gone.
  EXPECT_EQ(column("select slide_pics from news"), std::vector<std::string>{"a.jpg,b,c.jpg,d.jpg"});
}

TEST_F(StoreTest, EmptyPageOneEmptiesTheNewsCacheAndAnswersNo) {
  ASSERT_TRUE(store.insertDataToNewsData(newsPage(1, 3), true));
  // An empty page one still clears the cache but returns false.
  EXPECT_FALSE(store.insertDataToNewsData({}, true));
  EXPECT_EQ(store.getNewsData(0)->size(), 0u);
}

TEST_F(StoreTest, NullColumnsWrittenByAnotherVersionReadAsEmptyText) {
  ASSERT_TRUE(store.insertDataToNewsData(newsPage(1, 1), true));
  ASSERT_TRUE(store.insertDataToDiscloseData({tip("1")}, true));
  // column() is used here to write a row with only its id, so every other column is NULL.
  column("insert into news (newsId) values ('2')");
  column("insert into disclose (discloseId) values ('2')");

  auto newsBack = store.getNewsData(0)->back();
  EXPECT_EQ(newsBack->title, "");
  EXPECT_EQ(newsBack->isFocus, "");
  // A NULL list column reads back as an empty list, not as one empty entry.
  EXPECT_TRUE(newsBack->imgs.empty());
  auto tipBack = store.getDiscloseData(0)->back();
  EXPECT_EQ(tipBack->m_id, "2");
  EXPECT_EQ(tipBack->flag, "");
  EXPECT_TRUE(tipBack->audioArr.empty());
}

TEST_F(StoreTest, TipsCacheKeepsOrderListsAndFocusFlags) {
  auto headline = tip("h", "It's a headline");
  headline->isFocus = "1";
  headline->imgsArr = {"a.jpg", "b.jpg"};
  headline->videoArr = {"v.mp4"};
  headline->disCloseType = "2";
  headline->comentCount = "3";
  headline->flag = "1";
  headline->targetId = "t";
  headline->imgUrl = "thumb.jpg";
  headline->content = "text";
  auto unmarked = tip("2");
  // "old" is written as a later page so that the page-one write after it must remove it.
  ASSERT_TRUE(store.insertDataToDiscloseData({tip("old")}, false));
  ASSERT_TRUE(store.insertDataToDiscloseData({headline, tip("1")}, true));
  ASSERT_TRUE(store.insertDataToDiscloseData({unmarked}, false));

  auto cached = store.getDiscloseData(0);
  ASSERT_TRUE(cached);
  EXPECT_EQ(ids(*cached), (std::vector<std::string>{"h", "1", "2"}));
  const auto& back = *cached->front();
  EXPECT_EQ(std::vector<std::string>({back.title, back.content, back.disCloseType, back.imgUrl, back.targetId,
                                      back.comentCount, back.flag, back.isFocus}),
            std::vector<std::string>({"It's a headline", "text", "2", "thumb.jpg", "t", "3", "1", "1"}));
  EXPECT_EQ(back.imgsArr, (std::vector<std::string>{"a.jpg", "b.jpg"}));
  // An empty audio list is stored as "" in the audios column, as the raw query below shows.
  EXPECT_TRUE(back.audioArr.empty());
  EXPECT_EQ(back.videoArr, std::vector<std::string>{"v.mp4"});
  // tip("2") never sets isFocus, yet it reads back as "0".
  EXPECT_EQ(cached->back()->isFocus, "0");
  EXPECT_EQ(column("select audios from disclose where discloseId='h'"), std::vector<std::string>{""});
}

TEST_F(StoreTest, FocusSectionsAreReplacedAndSharedItemsUpsertedInPlace) {
  // Builds a section whose style is always "3", holding the given news items.
  auto section = [](const std::string& id, const std::string& title, MtSqlInterFace::NewsItems items) {
    auto s = std::make_shared<SrvFeaturesData>();
    s->m_id = id;
    s->column_name = title;
    s->style = "3";
    s->list = std::move(items);
    return s;
  };
  ASSERT_TRUE(store.saveFocusData({section("1", "First", {news("a"), news("shared")})}));
  // The row ID of "shared" is kept to show that the next save updates the row instead of replacing
  // it.
  auto sharedRowId = column("select ID from focusNews where newsId='shared'");

  auto updated = news("shared");
  updated->title = "It's updated";
  // "shared" moves from section 1 to section 2 with a new title; the sections are replaced, while
  // its row keeps the ID captured above.
  ASSERT_TRUE(store.saveFocusData({section("1", "First", {news("a")}), section("2", "Second", {updated})}));
  // An empty save returns false and leaves the two saved sections in place.
  EXPECT_FALSE(store.saveFocusData({}));

  EXPECT_EQ(column("select ID from focusNews where newsId='shared'"), sharedRowId);
  auto sections = store.getFocusListData();
  ASSERT_TRUE(sections);
  ASSERT_EQ(sections->size(), 2u);
  EXPECT_EQ((*sections)[0]->column_name, "First");
  EXPECT_EQ((*sections)[0]->style, "3");
  EXPECT_EQ(ids((*sections)[0]->list), std::vector<std::string>{"a"});
  ASSERT_EQ((*sections)[1]->list.size(), 1u);
  EXPECT_EQ((*sections)[1]->list[0]->title, "It's updated");
  // An item's featureId is taken from the id of the section it is saved under, here "2".
  EXPECT_EQ((*sections)[1]->list[0]->featureId, "2");
  EXPECT_EQ((*sections)[1]->list[0]->isFocus, "0");
}
