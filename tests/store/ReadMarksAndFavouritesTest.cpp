/*
 * Tests read marks, favourite tips, favourite news and how the store answers null arguments, empty
 * input and a file it cannot open. Read marks are keyed by the kind of item and its id, and a
 * repeated write of a mark or favourite keeps one row while still returning true. Each test starts
 * from the fixture's fresh data root.
 */
#include <filesystem>
#include <fstream>

#include "model/SrvFeaturesData.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "StoreFixture.h"

// Every getter returns an empty (false) result while nothing has been written.
TEST_F(StoreTest, ReadersBeforeAnyWriteAnswerNothing) {
  EXPECT_FALSE(store.getReadData());
  EXPECT_FALSE(store.getFavoriteData());
  EXPECT_FALSE(store.getFavoriteNewsData());
  EXPECT_FALSE(store.getNewsData(0));
  EXPECT_FALSE(store.getDiscloseData(0));
  EXPECT_FALSE(store.getFocusListData());
}

TEST_F(StoreTest, ReadMarkIsStoredOnceUnderItsKey) {
  auto topic = news("1");
  topic->featureId = "12";
  // The same id 7 appears as news and as a tip, and the topic carries a featureId; each is
  // expected under a different key.
  std::shared_ptr<SrvData> items[] = {topic, news("7"), tip("7")};
  for (int round = 0; round < 2; ++round)
    for (const auto& item : items) EXPECT_TRUE(store.addToReaded(item));

  auto marks = store.getReadData();
  ASSERT_TRUE(marks);
  // A news item with a featureId is keyed by "featureid_" and that id; other news uses "news_" and
  // tips use "disclose_". The second round adds no rows.
  EXPECT_EQ(ids(*marks), (std::vector<std::string>{"featureid_12", "news_7", "disclose_7"}));
  EXPECT_FALSE(store.addToReaded(nullptr));
}

TEST_F(StoreTest, FavouriteTipRoundTripsAnyTextAndIsStoredOnce) {
  // Quotes and SQL text in the title must come back exactly as written.
  auto first = tip("5", "It's 'quoted'; DROP TABLE favorited; --");
  first->content = "line\nbreak, comma \"and\" 汉字";
  first->imgUrl = "http://x/a.jpg";
  first->time = "2024-01-02";
  EXPECT_TRUE(store.addFavoriteData(first));
  // Adding the same id again returns true but keeps the first row, so the stored title is still
  // the first one.
  EXPECT_TRUE(store.addFavoriteData(tip("5", "another title")));

  auto stored = store.getFavoriteData();
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->size(), 1u);
  const auto& back = *stored->front();
  EXPECT_EQ(back.m_id, "5");
  EXPECT_EQ(back.title, first->title);
  EXPECT_EQ(back.content, first->content);
  EXPECT_EQ(back.imgUrl, first->imgUrl);
  EXPECT_EQ(back.time, first->time);

  // Removing an id that was never stored still returns true.
  EXPECT_TRUE(store.removeFavoriteData(tip("unknown")));
  EXPECT_TRUE(store.removeFavoriteData(first));
  EXPECT_EQ(store.getFavoriteData()->size(), 0u);
}

TEST_F(StoreTest, FavouriteNewsKeepsItsFiveFields) {
  // After this remove, the getter returns an empty list rather than nothing.
  EXPECT_TRUE(store.removeFavoriteNewsData(news("never stored")));
  EXPECT_EQ(store.getFavoriteNewsData()->size(), 0u);

  auto item = news("8");
  item->title = "It's";
  item->imgUrl = "u";
  item->content = "c";
  item->featureId = "f";
  item->style = "1";
  EXPECT_TRUE(store.addFavoriteToNewsData(item));
  EXPECT_TRUE(store.addFavoriteToNewsData(item));
  auto stored = store.getFavoriteNewsData();
  ASSERT_EQ(stored->size(), 1u);
  const auto& back = *stored->front();
  EXPECT_EQ(std::vector<std::string>({back.m_id, back.title, back.imgUrl, back.content, back.featureId}),
            std::vector<std::string>({"8", "It's", "u", "c", "f"}));
  // Style is not among the five fields kept and reads back as "".
  EXPECT_EQ(back.style, "");
  EXPECT_TRUE(store.removeFavoriteNewsData(item));
  EXPECT_EQ(store.getFavoriteNewsData()->size(), 0u);
}

TEST_F(StoreTest, MissingArgumentsAnswerNoWithoutTouchingTheFile) {
  EXPECT_FALSE(store.addFavoriteData(nullptr));
  EXPECT_FALSE(store.removeFavoriteData(nullptr));
  EXPECT_FALSE(store.addFavoriteToNewsData(nullptr));
  EXPECT_FALSE(store.removeFavoriteNewsData(nullptr));
  EXPECT_FALSE(store.saveFocusData({}));
  // None of these calls created the database file.
  EXPECT_FALSE(std::filesystem::exists(databasePath()));
}

TEST_F(StoreTest, AnUnopenableFileFailsEveryOperationAndLogs) {
  // Documents cannot be made when the data root is a plain file.
  std::string root = home.path() + "/root-is-a-file";
  std::ofstream(root) << "x";
  // The data root now points at a plain file, so the Documents folder and the store under it
  // cannot be made.
  foundation::changeSetting("LANXI_HOME", root);
  foundation::LogCapture logs;

  EXPECT_FALSE(store.addToReaded(tip("1")));
  EXPECT_FALSE(store.addFavoriteData(tip("1")));
  EXPECT_FALSE(store.insertDataToNewsData({news("1")}, true));
  EXPECT_FALSE(store.getReadData());
  EXPECT_FALSE(store.getNewsData(0));
  EXPECT_TRUE(logs.contains("open sql failed"));
}
