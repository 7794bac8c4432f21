/*
 * Tests the store under concurrent use and its write queue. Two threads share the store singleton,
 * and another sqlite connection polls the same file while page one is rewritten. The checks expect
 * no failed call, never a partial page and queued writes landing in the order they were enqueued.
 */
#include <atomic>
#include <thread>

#include "StoreFixture.h"

namespace {

// Ids are prefix0 up to prefix followed by count - 1, so page("w", 20) gives w0 to w19.
MtSqlInterFace::NewsItems page(const std::string& prefix, int count) {
  MtSqlInterFace::NewsItems items;
  for (int i = 0; i < count; ++i) items.push_back(StoreTest::news(prefix + std::to_string(i)));
  return items;
}

}  // namespace

TEST_F(StoreTest, TwoThreadsReadAndWriteAtOnce) {
  constexpr int kRounds = 40;
  std::atomic<int> failures{0};
  // The writer rewrites page one 40 times and adds 40 distinct read marks, while the other thread
  // adds favourites and reads page one.
  std::thread writer([&] {
    for (int round = 0; round < kRounds; ++round) {
      if (!store.insertDataToNewsData(page("w", 20), true)) ++failures;
      if (!store.addToReaded(news(std::to_string(round)))) ++failures;
    }
  });
  std::thread reader([&] {
    for (int round = 0; round < kRounds; ++round) {
      if (!store.addFavoriteData(tip(std::to_string(round)))) ++failures;
      // Page one is written whole or not at all: never a partial list.
      if (auto cached = store.getNewsData(0); cached && !cached->empty() && cached->size() != 20) ++failures;
    }
  });
  writer.join();
  reader.join();

  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(store.getNewsData(0)->size(), 20u);
  // Read marks 0 to 39 and favourites 0 to 39 each have distinct ids, so every call must have
  // added one row.
  EXPECT_EQ(store.getReadData()->size(), static_cast<std::size_t>(kRounds));
  EXPECT_EQ(store.getFavoriteData()->size(), static_cast<std::size_t>(kRounds));
}

TEST_F(StoreTest, AnotherConnectionNeverSeesAHalfWrittenPage) {
  ASSERT_TRUE(store.insertDataToNewsData(page("p", 20), true));
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int round = 0; round < 30; ++round) store.insertDataToNewsData(page("p", 20), true);
    done = true;
  });
  std::vector<std::string> seen;
  while (!done) {
    // column() opens its own connection, so it sees only what the writer's connection has
    // committed.
    auto count = column("select count(*) from news");
    // A locked file refuses the query; that is no partial view.
    if (count.size() == 1 && count[0] != "ERROR" && count[0] != "20") seen.push_back(count[0]);
  }
  writer.join();
  // gtest streams the message only when the check fails, so front() is not called on an empty
  // vector.
  EXPECT_TRUE(seen.empty()) << seen.front();
}

TEST_F(StoreTest, QueuedWritesLandInTheOrderTheyWereEnqueued) {
  for (int answer = 0; answer < 10; ++answer) {
    auto items = page("a" + std::to_string(answer) + "_", 2);
    bool first = answer == 0;
    // The first closure writes page one and clears the cache; the other nine append two items
    // each.
    store.enqueue([this, items, first] { store.insertDataToNewsData(items, first); });
  }
  store.waitUntilQueueIdle();
  auto cached = store.getNewsData(0);
  ASSERT_TRUE(cached);
  // Ten writes of two items give 20, ordered from a0_0 through a9_1.
  ASSERT_EQ(cached->size(), 20u);
  EXPECT_EQ(cached->front()->m_id, "a0_0");
  EXPECT_EQ(cached->back()->m_id, "a9_1");
}
