#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "lanxi-drive/DriveApp.h"
#include "support/ReaderFixture.h"

namespace {

namespace fs = std::filesystem;

// The driver's app launched on a data folder that an earlier run left.
class DriveStart : public harness::ReaderFixture {
 protected:
  void TearDown() override { stopDriveApp(); }
};

TEST_F(DriveStart, TheCamerasCopiesThatACrashLeftGoAtLaunchAndNothingElse) {
  const fs::path tmp = fs::path(h.home()) / "tmp";
  fs::create_directories(tmp);
  for (const char* name : {"capture-Ab12Cd.mov", "capture-x9Y8z7.MP4", "capture-Qq11Ww", "notes.txt", "my-capture-1.mov"}) {
    std::ofstream(tmp / name) << "a movie";
  }
  startDriveApp(sim.baseUrl());
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(tmp)) left.insert(entry.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{"notes.txt", "my-capture-1.mov"}));
}

}  // namespace
