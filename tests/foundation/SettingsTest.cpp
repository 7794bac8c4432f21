#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Paths.h"
#include "platform/foundation/Settings.h"
#include "support/ScopedSetting.h"

namespace {

// A change is the process's own: setting() sees it, the C environment (which
// libraries read on their own threads) keeps what the process started with.
TEST(Settings, AChangeIsSeenInProcessAndLeavesTheEnvironmentAlone) {
  const std::string path = std::getenv("PATH");
  ASSERT_FALSE(path.empty());
  ScopedSetting keepPath("PATH", path);
  ScopedSetting keepNew("LANXI_TEST_NEVER_IN_THE_ENVIRONMENT", "");

  foundation::changeSetting("PATH", "/nowhere");
  foundation::changeSetting("LANXI_TEST_NEVER_IN_THE_ENVIRONMENT", "given");
  EXPECT_EQ(foundation::setting("PATH", "default"), "/nowhere");
  EXPECT_EQ(foundation::setting("LANXI_TEST_NEVER_IN_THE_ENVIRONMENT", "default"), "given");
  EXPECT_EQ(std::getenv("PATH"), path);
  EXPECT_EQ(std::getenv("LANXI_TEST_NEVER_IN_THE_ENVIRONMENT"), nullptr);

  // An empty change unsets, even a variable the environment holds.
  foundation::changeSetting("PATH", "");
  EXPECT_EQ(foundation::setting("PATH", "default"), "default");
  EXPECT_EQ(std::getenv("PATH"), path);

  // Given only where unset.
  foundation::changeSettingIfUnset("PATH", "/first");
  foundation::changeSettingIfUnset("PATH", "/second");
  EXPECT_EQ(foundation::setting("PATH", "default"), "/first");
  EXPECT_EQ(std::getenv("PATH"), path);
}

// Workers read the settings, ours and the environment as a library does,
// while the main thread gives settings new names: nothing they read may be
// freed under them.
TEST(Settings, WorkersReadWhileTheMainThreadChangesThem) {
  std::atomic<bool> stop{false};
  std::atomic<int> reading{0};
  std::vector<std::thread> readers;
  for (int i = 0; i < 3; ++i) {
    readers.emplace_back([&] {
      for (bool first = true; !stop; first = false) {
        foundation::homeDirectory();
        (void)std::getenv("PATH");
        if (first) ++reading;
      }
    });
  }
  while (reading < 3) std::this_thread::yield();
  std::vector<std::string> names;
  for (int i = 0; i < 1000; ++i) names.push_back("LANXI_TEST_CHANGED_" + std::to_string(i));
  for (const std::string& name : names) foundation::changeSetting(name.c_str(), "1");
  for (const std::string& name : names) foundation::changeSetting(name.c_str(), "");
  stop = true;
  for (auto& reader : readers) reader.join();
  EXPECT_EQ(foundation::setting(names.front().c_str(), "unset"), "unset");
}

}  // namespace
