/*
 * Tests the shared UserDefaults store inside a temporary home. Values reach the preferences file
 * only on synchronize, and reload rereads that file, so unsynchronized changes are lost. Strings
 * and dates are kept as separate kinds. The file is owner-only and no extra file stays beside it.
 * A corrupt file reads as empty and is replaced on the next write. The store follows the data root
 * when it changes. Concurrent writers each keep their last value.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <thread>
#include <vector>

#include "support/TempHome.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"

using foundation::UserDefaults;
using namespace std::chrono_literals;

namespace {

// Creates the parent folder first, so a corrupt file can be planted before the store has written
// one.
void writeRaw(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

class UserDefaultsTest : public ::testing::Test {
 protected:
  // standard() is one shared instance, so each test reloads to drop values an earlier test left in
  // memory.
  void SetUp() override { defaults.reload(); }
  TempHome home;
  UserDefaults& defaults = UserDefaults::standard();
};

TEST_F(UserDefaultsTest, ValuesSurviveReloadOnlyOnceSynchronized) {
  // The nanosecond part checks that a date comes back exact, not rounded.
  const auto when = std::chrono::system_clock::time_point(1700000000123456789ns);
  defaults.setString("vexoNum", "10086");
  // An empty string is a stored value, distinct from an absent key.
  defaults.setString("discloseTitleStr", "");
  defaults.setString("gone", "x");
  // Setting nullopt removes the key.
  defaults.setString("gone", std::nullopt);
  defaults.setDate("lastRefresh", when);
  ASSERT_TRUE(defaults.synchronize());
  // Written after the last synchronize, so the reload below drops it.
  defaults.setString("unsaved", "lost");

  defaults.reload();
  EXPECT_EQ(defaults.stringForKey("vexoNum"), "10086");
  EXPECT_EQ(defaults.stringForKey("discloseTitleStr"), "");
  EXPECT_EQ(defaults.stringForKey("gone"), std::nullopt);
  EXPECT_EQ(defaults.stringForKey("unsaved"), std::nullopt);
  EXPECT_EQ(defaults.stringForKey("never"), std::nullopt);
  EXPECT_EQ(defaults.dateForKey("lastRefresh"), when);
  // A value of the other kind reads as nothing.
  EXPECT_EQ(defaults.stringForKey("lastRefresh"), std::nullopt);
  EXPECT_EQ(defaults.dateForKey("vexoNum"), std::nullopt);

  // Removing a key and setting a date to nullopt both delete on the next synchronize.
  defaults.removeObjectForKey("vexoNum");
  defaults.setDate("lastRefresh", std::nullopt);
  ASSERT_TRUE(defaults.synchronize());
  defaults.reload();
  EXPECT_EQ(defaults.stringForKey("vexoNum"), std::nullopt);
  EXPECT_EQ(defaults.dateForKey("lastRefresh"), std::nullopt);
}

TEST_F(UserDefaultsTest, FileIsOwnerOnlyAndNoTemporaryIsLeft) {
  defaults.setString("vexosKey", "secret");
  ASSERT_TRUE(defaults.synchronize());
  // A second synchronize over an existing file must still leave a single file in the folder.
  ASSERT_TRUE(defaults.synchronize());
  struct stat st {};
  ASSERT_EQ(stat(foundation::preferencesFile().c_str(), &st), 0);
  // Only the permission bits are compared: read and write for the owner, nothing for others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  auto folder = std::filesystem::path(foundation::preferencesFile()).parent_path();
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(UserDefaultsTest, CorruptFileReadsAsEmptyAndIsReplacedOnWrite) {
  using namespace std::string_literals;
  // Empty, truncated JSON, top-level values that aren't objects, and invalid bytes with a NUL each
  // read as an empty store and are overwritten by a valid file.
  for (const std::string& bytes :
       {""s, "{\"a\": "s, "[1, 2]"s, "null"s, "\"text\""s, "\xff\xfe\x00garbage"s}) {
    SCOPED_TRACE(bytes);
    writeRaw(foundation::preferencesFile(), bytes);
    defaults.reload();
    EXPECT_EQ(defaults.stringForKey("a"), std::nullopt);
    defaults.setString("a", "1");
    ASSERT_TRUE(defaults.synchronize());
    defaults.reload();
    EXPECT_EQ(defaults.stringForKey("a"), "1");
  }
}

TEST_F(UserDefaultsTest, FollowsTheDataRootWhenItChanges) {
  defaults.setString("where", "first");
  ASSERT_TRUE(defaults.synchronize());
  {
    // A nested temporary home moves the data root. Without a reload the key reads as absent there,
    // and it reads again once this home ends.
    TempHome other;
    EXPECT_EQ(defaults.stringForKey("where"), std::nullopt);
  }
  EXPECT_EQ(defaults.stringForKey("where"), "first");
}

// Four threads each rewrite their own key 200 times, read a neighbour's key, and synchronize on
// every 50th pass. After a final synchronize and reload, each key must hold 199, the last value
// written.
TEST_F(UserDefaultsTest, ConcurrentWritersAndReaders) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([this, t] {
      for (int i = 0; i < 200; ++i) {
        std::string key = "k" + std::to_string(t);
        defaults.setString(key, std::to_string(i));
        (void)defaults.stringForKey("k" + std::to_string((t + 1) % 4));
        // The result is ignored here. Only the final synchronize after the joins is asserted.
        if (i % 50 == 0) defaults.synchronize();
      }
    });
  }
  for (auto& th : threads) th.join();
  ASSERT_TRUE(defaults.synchronize());
  defaults.reload();
  for (int t = 0; t < 4; ++t) EXPECT_EQ(defaults.stringForKey("k" + std::to_string(t)), "199");
}
