#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/foundation/Files.h"
#include "support/TempHome.h"
#include "support/TestMedia.h"

namespace {

std::string bytesOf(const std::string& path) { return foundation::readWholeFile(path).value_or(""); }

// What the tests make comes from the build's media cache once made: a
// caller's copy is its own, and another recipe gets a file of its own.
TEST(TestMedia, EachCallerGetsItsOwnCopyOfWhatItsRecipeMakes) {
  TempHome home;
  const std::string first = home.path() + "/first.wav", second = home.path() + "/second.wav";
  ASSERT_TRUE(testmedia::makeTone(first, 0.5));
  const std::string made = bytesOf(first);
  ASSERT_GT(made.size(), 8000u);
  std::ofstream(first, std::ios::trunc) << "changed by its test";
  ASSERT_TRUE(testmedia::makeTone(second, 0.5));
  EXPECT_EQ(bytesOf(second), made);
  ASSERT_TRUE(testmedia::makeTone(first, 0.25));
  EXPECT_LT(bytesOf(first).size(), made.size());
}

// A recipe whose program fails after writing part of its file is never
// served as made, neither then nor when asked again.
TEST(TestMedia, AFailedRecipeLeavesNothingToServe) {
  TempHome home;
  const std::string path = home.path() + "/half.wav";
  const std::vector<std::string> halfThenFail = {"sh", "-c", "printf half > \"$0\"; exit 1", testmedia::kOut};
  for (int ask = 0; ask < 2; ++ask) {
    EXPECT_FALSE(testmedia::make(path, {halfThenFail})) << ask;
    EXPECT_FALSE(std::filesystem::exists(path)) << ask;
  }
}

}  // namespace
