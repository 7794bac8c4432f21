#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>
#include <string>

#include "lanxi-drive/DriveApp.h"
#include "support/Programs.h"
#include "support/ReaderFixture.h"

namespace {

namespace fs = std::filesystem;

// The driver's app launched on a data folder that an earlier run left.
class DriveStart : public harness::ReaderFixture {
 protected:
  void TearDown() override { stopDriveApp(); }
};

// What a run killed during its media work left goes at the next launch:
// the camera's copies, and the files of the media folders, whether cut
// short under their temporary names (an MP3 cut, an export without its
// index) or whole, since no tip of that run is there to use them any more;
// what is not the app's stays.
TEST_F(DriveStart, WhatARunCutShortLeftGoesAtLaunchAndNothingElse) {
  const fs::path tmp = fs::path(h.home()) / "tmp";
  const fs::path media = fs::path(h.home()) / "Documents" / "quillon_cache_data";
  struct File {
    fs::path folder;
    const char* name;
    bool stays;
  };
  const std::vector<File> files = {
      {tmp, "capture-Ab12Cd.mov", false},
      {tmp, "capture-x9Y8z7.MP4", false},
      {tmp, "capture-Qq11Ww", false},
      {tmp, "notes.txt", true},
      {tmp, "my-capture-1.mov", true},
      {media / "audio_cache", "20261216120000.mp3.tmp-Ab12Cd", false},
      {media / "audio_cache", "20261216120000.pcm.tmp-x9Y8z7", false},
      {media / "audio_cache", "20261216110000.mp3", false},
      {media / "video_cache", "20261216120000.mp4.tmp-Qq11Ww", false},
      {media / "video_cache", "20261216120000.mov.tmp-Zz22Xx", false},
      {media / "video_cache", "20261216110000.mp4", false},
      {media / "image_cache", "20261216110000.jpg", false},
      {media, "notes.txt", true},
  };
  for (const File& file : files) {
    fs::create_directories(file.folder);
    std::ofstream(file.folder / file.name) << "cut short";
  }
  startDriveApp(sim.baseUrl());
  ASSERT_TRUE(h.runUntilAllIdle());
  for (const File& file : files) EXPECT_EQ(fs::exists(file.folder / file.name), file.stays) << file.name;
}

// Started with its standard output closed, the driver's run opens sockets
// that would take its place; a view tree asked for there then fails its
// step rather than pass unwritten.
TEST_F(DriveStart, ADumpToAClosedStandardOutputFails) {
  const auto ran = harness::runProgram({harness::builtProgram("lanxi-drive"), "--portal", sim.baseUrl(), "-"},
                                       "pan 300 300 40 300\nadvance 1\npan 300 300 40 300\nadvance 1\npan 300 300 40 300\nadvance 1\n"
                                       "open news\nwaitfor 聚焦2025岚州两会\ndump -\n", true);
  EXPECT_EQ(ran.exitStatus, 1);
  EXPECT_NE(ran.standardError.find("cannot write standard output"), std::string::npos) << ran.standardError;
}

}  // namespace
