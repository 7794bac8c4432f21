/*
 * Checks that makeHomeDirectoryAbsolute resolves a LANXI_HOME setting against the current folder,
 * removing . and .. and a trailing slash, and that an empty setting stays unset.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/foundation/Paths.h"
#include "platform/foundation/Settings.h"
#include "support/TempHome.h"

namespace fs = std::filesystem;

namespace {

TEST(DataFolderTest, ARelativeDataFolderIsMadeAbsoluteAgainstTheFolderTheProgramStartedIn) {
  TempHome home;
  const fs::path before = fs::current_path();
  // canonical resolves any symlink in the temporary path, so the expected paths compare equal
  // however the home is reached.
  const fs::path here = fs::canonical(home.path());
  fs::current_path(here);
  struct Row {
    const char* given;
    fs::path made;
  };
  for (const Row& row : {
           Row{"work/x", here / "work/x"},
           Row{"./work/../y/", here / "y"},
           Row{"..", here.parent_path()},
           Row{"/srv/lanxi/", "/srv/lanxi"},
       }) {
    SCOPED_TRACE(row.given);
    foundation::changeSetting("LANXI_HOME", row.given);
    foundation::makeHomeDirectoryAbsolute();
    EXPECT_EQ(foundation::homeDirectory(), row.made.string());
  }
  // Without the variable the data root stays the default one.
  foundation::changeSetting("LANXI_HOME", "");
  foundation::makeHomeDirectoryAbsolute();
  EXPECT_EQ(foundation::setting("LANXI_HOME", ""), "");
  // The process-wide current folder is restored last since later tests share it; a failed EXPECT
  // does not return, so this still runs.
  fs::current_path(before);
}

}  // namespace
