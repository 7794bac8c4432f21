/*
 * Checks that SecretStore, forced onto its file backend, leaves a value nowhere but in its one
 * file. That must hold after an overwrite, after remove, and when a temporary file from an
 * interrupted write is left behind. filesHolding scans the raw bytes of every regular file under
 * the temporary data root, and modeOf reads permission bits.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/foundation/Settings.h"
#include "platform/kits/SecretStore.h"
#include "support/TempHome.h"

namespace fs = std::filesystem;
using kits::SecretStore;

namespace {

// Every file under the data root that holds the text.
std::vector<std::string> filesHolding(const std::string& root, const std::string& text) {
  // Reads each file whole and in binary, so a value is found whatever surrounds it. Directories
  // and other non-regular entries are skipped.
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (bytes.find(text) != std::string::npos) found.push_back(entry.path().string());
  }
  return found;
}

unsigned modeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  // Masking with 07777 keeps the permission, setuid, setgid and sticky bits, so a result of 0600
  // also shows that no special bit is set. If stat fails, the EXPECT reports the path and the
  // zeroed struct gives 0.
  return info.st_mode & 07777;
}

class SecretStoreLeftoversTest : public ::testing::Test {
 protected:
  void SetUp() override { foundation::changeSetting("LANXI_SECRET_STORE", "file"); }
  void TearDown() override { foundation::changeSetting("LANXI_SECRET_STORE", ""); }
  TempHome home;
};

TEST_F(SecretStoreLeftoversTest, AKeyLivesInTheOneOwnerOnlyFileAndGoesWithTheLogout) {
  ASSERT_TRUE(SecretStore::store("loginKey", "@FirstKey1"));
  ASSERT_TRUE(SecretStore::store("loginKey", "@SecondKey2"));
  // After the overwrite, the first value must be gone from every file, not just from what the
  // store returns.
  EXPECT_TRUE(filesHolding(home.path(), "@FirstKey1").empty());
  EXPECT_EQ(filesHolding(home.path(), "@SecondKey2"), std::vector<std::string>{SecretStore::filePath()});
  EXPECT_EQ(modeOf(SecretStore::filePath()), 0600u);
  EXPECT_EQ(modeOf(fs::path(SecretStore::filePath()).parent_path().string()), 0700u);

  // Removing the only key also deletes the file.
  ASSERT_TRUE(SecretStore::remove("loginKey"));
  EXPECT_EQ(SecretStore::read("loginKey"), std::nullopt);
  EXPECT_TRUE(filesHolding(home.path(), "@SecondKey2").empty());
  EXPECT_FALSE(fs::exists(SecretStore::filePath()));
}

TEST_F(SecretStoreLeftoversTest, AWriteKilledHalfwayLeavesNoCopyOnceTheStoreIsRead) {
  const fs::path folder = fs::path(SecretStore::filePath()).parent_path();
  fs::create_directories(folder);
  // The file's name mimics a temporary file beside the store. The test expects read to remove it
  // without taking its value.
  std::ofstream(folder / "secrets.json.tmp-Qx81zK") << R"({"loginKey":"@KilledKey3"})";
  EXPECT_EQ(SecretStore::read("loginKey"), std::nullopt);
  EXPECT_TRUE(filesHolding(home.path(), "@KilledKey3").empty());
}

}  // namespace
