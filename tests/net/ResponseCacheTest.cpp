#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/net/ResponseCache.h"
#include "support/RequestRoad.h"
#include "support/TempHome.h"

namespace {

namespace fs = std::filesystem;

// Every answer the same size: the same body under addresses of one length.
const std::string kBody(1000, 'x');
std::string address(int n) { return "http://portal.example/answer/" + std::to_string(10000 + n); }

class ResponseCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { foundation::RunLoop::main().reset(); }
  void TearDown() override { foundation::RunLoop::main().reset(); }

  // The bytes of one stored answer, measured on a cache of its own.
  static std::uint64_t entryBytes() {
    net::ResponseCache measure("Measure");
    EXPECT_TRUE(measure.store(address(0), "text/plain", kBody));
    return fs::file_size(measure.folder() + "/" + net::ResponseCache::fileNameFor(address(0)));
  }
  static bool holds(const net::ResponseCache& cache, int n) {
    return fs::exists(cache.folder() + "/" + net::ResponseCache::fileNameFor(address(n)));
  }

  TempHome home;
};

// The folder is listed on a worker the first time the cache is used on the
// main loop; from then on every store and lookup keeps the account.
TEST_F(ResponseCacheTest, StoresPastTheBoundRemoveTheLeastRecentlyUsedFirst) {
  const std::uint64_t entry = entryBytes();
  net::ResponseCache cache("Bounded", net::ResponseCache::kDefaultMaxBodyBytes, entry * 4 + entry / 2);
  ASSERT_TRUE(cache.store(address(0), "text/plain", kBody));
  ASSERT_TRUE(harness::runUntilAllIdle());
  for (int n = 1; n < 4; ++n) ASSERT_TRUE(cache.store(address(n), "text/plain", kBody));
  ASSERT_TRUE(cache.lookup(address(0)));  // the oldest stored, used again
  ASSERT_TRUE(cache.store(address(4), "text/plain", kBody));
  ASSERT_TRUE(cache.store(address(5), "text/plain", kBody));
  for (const int kept : {0, 3, 4, 5}) EXPECT_TRUE(holds(cache, kept)) << kept;
  for (const int gone : {1, 2}) EXPECT_FALSE(holds(cache, gone)) << gone;
  EXPECT_EQ(cache.diskSize(), entry * 4);
  EXPECT_EQ(cache.lookup(address(0))->body, kBody);

  // Emptied, it counts from nothing again: four fit.
  cache.removeAll();
  EXPECT_EQ(cache.diskSize(), 0u);
  for (int n = 10; n < 14; ++n) ASSERT_TRUE(cache.store(address(n), "text/plain", kBody));
  for (int n = 10; n < 14; ++n) EXPECT_TRUE(holds(cache, n)) << n;
  // A store over an answer replaces its bytes rather than adding them.
  ASSERT_TRUE(cache.store(address(10), "text/plain", kBody));
  for (int n = 10; n < 14; ++n) EXPECT_TRUE(holds(cache, n)) << n;
}

// A run finds the answers an earlier one left, in the order their files'
// times say they were used, and a folder already past the bound (kept by
// a version without one) is brought within it on its first use.
TEST_F(ResponseCacheTest, AnEarlierRunsAnswersGoInTheOrderTheyWereLastUsed) {
  const std::uint64_t entry = entryBytes();
  {
    net::ResponseCache earlier("Bounded", net::ResponseCache::kDefaultMaxBodyBytes, entry * 100);
    for (int n = 0; n < 6; ++n) {
      ASSERT_TRUE(earlier.store(address(n), "text/plain", kBody));
      // An hour apart, the first the oldest.
      const timespec times[2] = {{1'700'000'000 + n * 3600, 0}, {1'700'000'000 + n * 3600, 0}};
      const std::string path = earlier.folder() + "/" + net::ResponseCache::fileNameFor(address(n));
      ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
    ASSERT_TRUE(harness::runUntilAllIdle());
  }
  net::ResponseCache cache("Bounded", net::ResponseCache::kDefaultMaxBodyBytes, entry * 4 + entry / 2);
  // Looked up before the folder is listed: its time says it was used last.
  ASSERT_TRUE(cache.lookup(address(0)));
  ASSERT_TRUE(harness::runUntilAllIdle());
  for (const int kept : {0, 3, 4, 5}) EXPECT_TRUE(holds(cache, kept)) << kept;
  for (const int gone : {1, 2}) EXPECT_FALSE(holds(cache, gone)) << gone;
  EXPECT_EQ(cache.diskSize(), entry * 4);
}

// Stores from several workers at once keep one account.
TEST_F(ResponseCacheTest, StoresFromManyThreadsStayWithinTheBound) {
  const std::uint64_t entry = entryBytes();
  net::ResponseCache cache("Bounded", net::ResponseCache::kDefaultMaxBodyBytes, entry * 10);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&cache, t] {
      for (int n = 0; n < 40; ++n) cache.store(address(t * 1000 + n), "text/plain", kBody);
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(cache.diskSize(), entry * 10);
}

}  // namespace
