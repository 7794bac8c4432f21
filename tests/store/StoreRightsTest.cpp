/*
 * Tests that the store file is owner read/write only and its Documents folder owner-only, and that
 * a later write tightens a file left at 0644.
 */
#include <sys/stat.h>

#include "StoreFixture.h"

namespace {

unsigned modeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  // The mask keeps the permission bits, including setuid, setgid and sticky, and drops the
  // file-type bits.
  return info.st_mode & 07777;
}

using StoreRightsTest = StoreTest;

TEST_F(StoreRightsTest, TheStoreAndItsFolderAreOwnerOnly) {
  ASSERT_TRUE(store.addFavoriteData(tip("1")));
  EXPECT_EQ(modeOf(databasePath()), 0600u);
  EXPECT_EQ(modeOf(home.path() + "/Documents"), 0700u);

  // A store an older run left readable by all.
  ::chmod(databasePath().c_str(), 0644);
  // The next write sets 0600 on the file again.
  ASSERT_TRUE(store.addFavoriteData(tip("2")));
  EXPECT_EQ(modeOf(databasePath()), 0600u);
}

}  // namespace
