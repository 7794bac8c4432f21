#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/TempHome.h"
#include "platform/foundation/Paths.h"
#include "widgets/Tools.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

class ToolsTest : public ::testing::Test {
 protected:
  TempHome home;
  std::string caches = foundation::cachesDirectory();
};

TEST_F(ToolsTest, TimeStringIsLocalTimeToTheSecond) {
  std::time_t before = std::time(nullptr);
  std::string stamp = Tools::getCurrentTimeString();
  std::time_t after = std::time(nullptr);
  ASSERT_EQ(stamp.size(), 14u);
  std::tm parsed{};
  ASSERT_NE(strptime(stamp.c_str(), "%Y%m%d%H%M%S", &parsed), nullptr);
  parsed.tm_isdst = -1;
  std::time_t at = std::mktime(&parsed);
  EXPECT_GE(at, before);
  EXPECT_LE(at, after);
}

TEST_F(ToolsTest, CreateDirectoryReportsOnlyANewFolder) {
  std::string nested = caches + "/voice/mp3";
  EXPECT_TRUE(Tools::createDirectoryWithPath(nested));
  EXPECT_TRUE(fs::is_directory(nested));
  EXPECT_FALSE(Tools::createDirectoryWithPath(nested));
  std::ofstream(caches + "/file") << "x";
  EXPECT_FALSE(Tools::createDirectoryWithPath(caches + "/file"));
}

TEST_F(ToolsTest, SavesWithTheSameNameNeverOverwriteEachOther) {
  std::string folder = caches + "/images";
  const std::pair<std::string, std::string> saves[] = {
      {"/20261212101010.jpg", folder + "/20261212101010.jpg"},
      {"/20261212101010.jpg", folder + "/20261212101010-1.jpg"},
      {"/20261212101010.jpg", folder + "/20261212101010-2.jpg"},
      {"/clip", folder + "/clip"},
      {"/clip", folder + "/clip-1"},
  };
  int n = 0;
  for (const auto& [name, expected] : saves) {
    EXPECT_EQ(Tools::saveFileWithFileData("data " + std::to_string(n++), folder, name), expected);
  }
  n = 0;
  for (const auto& [name, expected] : saves) EXPECT_EQ(readFile(expected), "data " + std::to_string(n++));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 5);
}

TEST_F(ToolsTest, FolderAndNameAreJoinedAsTheyAre) {
  auto path = Tools::saveFileWithFileData("x", caches + "/images", "photo.jpg");
  EXPECT_EQ(path, caches + "/imagesphoto.jpg");
  EXPECT_EQ(readFile(caches + "/imagesphoto.jpg"), "x");
  EXPECT_TRUE(fs::is_directory(caches + "/images"));
}

TEST_F(ToolsTest, SaveFailsCleanlyWhenTheFolderCannotExist) {
  std::ofstream(caches + "/blocker") << "x";
  EXPECT_EQ(Tools::saveFileWithFileData("x", caches + "/blocker/images", "/a.jpg"), std::nullopt);
}

