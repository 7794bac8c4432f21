/*
 * Checks the file helpers against a throwaway home folder that each test gets from TempHome:
 * atomic writes that leave only their target with the requested permission bits, clearing of
 * temporaries left by interrupted writes, owner-only data folders, whole-file reads, and renaming
 * to the next free name. The helpers at the top read a file's mode, list a folder's entries and
 * write bytes directly, without the code under test, so that leftovers and inputs can be planted.
 * Cases that use the shared UserDefaults::standard() call reload() first so it picks up the files
 * in this test's home.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"
#include "support/TempHome.h"

namespace fs = std::filesystem;

namespace {

// Masking st_mode with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
// file-type bits, so a regular file written with 0600 compares equal to 0600u. A failed stat is
// reported naming the path, and the zeroed struct then yields 0.
unsigned modeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// Only the top level is listed, as bare names, so a set comparison catches any stray temporary
// left beside a target.
std::set<std::string> namesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// Missing parent folders are made first; the ofstream temporary is closed at the end of the
// statement, so the file is complete before the next line runs.
void writeRaw(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

class AtomicWriteTest : public ::testing::Test {
 protected:
  TempHome home;
};

TEST_F(AtomicWriteTest, AWriteLeavesOnlyItsTargetWithTheGivenRights) {
  const std::string folder = home.path() + "/w";
  fs::create_directories(folder);
  ASSERT_TRUE(foundation::writeFileAtomically(folder + "/a.json", "{}", 0600));
  // Overwriting an existing target must also leave no temporary behind, and the read at the end
  // shows the second content won.
  ASSERT_TRUE(foundation::writeFileAtomically(folder + "/a.json", "{\"b\":1}", 0600));
  ASSERT_TRUE(foundation::writeFileAtomically(folder + "/p.png", "png", 0644));
  EXPECT_EQ(namesIn(folder), (std::set<std::string>{"a.json", "p.png"}));
  EXPECT_EQ(modeOf(folder + "/a.json"), 0600u);
  EXPECT_EQ(modeOf(folder + "/p.png"), 0644u);
  EXPECT_EQ(foundation::readWholeFile(folder + "/a.json"), "{\"b\":1}");
}

// What a write killed halfway leaves: its temporary beside the target.
TEST_F(AtomicWriteTest, LeftoversOfKilledWritesGoBeforeTheFolderIsFirstUsed) {
  const std::string folder = home.path() + "/Library/Preferences";
  writeRaw(folder + "/defaults.json", "{\"kept\":\"yes\"}");
  // This is the target's name, .tmp- and six characters; other.tmp-toolong1, with eight after the
  // dash, and notes.txt must be left alone.
  writeRaw(folder + "/defaults.json.tmp-a1B2c3", "{\"half");
  writeRaw(folder + "/other.tmp-toolong1", "not ours");
  writeRaw(folder + "/notes.txt", "not ours");

  // reload() is the first use of the Preferences folder here: after it the leftover must be gone
  // while the real file's value still reads back.
  foundation::UserDefaults::standard().reload();
  EXPECT_EQ(foundation::UserDefaults::standard().stringForKey("kept"), "yes");
  EXPECT_EQ(namesIn(folder), (std::set<std::string>{"defaults.json", "other.tmp-toolong1", "notes.txt"}));

  const std::string cache = home.path() + "/cache";
  // A plain atomic write into a folder also clears a leftover of that target there.
  writeRaw(cache + "/entry.tmp-zzzzzz", "half");
  ASSERT_TRUE(foundation::writeFileAtomically(cache + "/entry", "whole", 0600));
  EXPECT_EQ(namesIn(cache), (std::set<std::string>{"entry"}));
}

TEST_F(AtomicWriteTest, DataFoldersAreOwnerOnly) {
  ::mkdir((home.path() + "/Library").c_str(), 0755);  // as an older run left it
  // Asking for the folders must tighten the existing 0755 Library to 0700, not only make new
  // folders with 0700.
  const std::string documents = foundation::documentsDirectory();
  const std::string caches = foundation::cachesDirectory();
  for (const std::string& folder : {documents, caches, home.path() + "/Library"}) {
    EXPECT_EQ(modeOf(folder), 0700u) << folder;
  }
  foundation::UserDefaults::standard().reload();
  foundation::UserDefaults::standard().setString("k", "v");
  // synchronize() writes the preferences, which makes the Preferences folder and file; their modes
  // are checked only once it returns true.
  ASSERT_TRUE(foundation::UserDefaults::standard().synchronize());
  EXPECT_EQ(modeOf(home.path() + "/Library/Preferences"), 0700u);
  EXPECT_EQ(modeOf(foundation::preferencesFile()), 0600u);
}


// A file reads back byte for byte whatever its size; what is not a
// readable file reads as nothing, not as an empty file.
TEST_F(AtomicWriteTest, AWholeFileReadsBackAsWritten) {
  // Sizes 0, 1, 4096 and 1 MiB cover the empty file, one byte, a page-sized file and a large one.
  for (const std::size_t size : {std::size_t(0), std::size_t(1), std::size_t(4096), std::size_t(1) << 20}) {
    std::string bytes(size, '\0');
    // The pattern i*31 + i/7 cut to a char makes neighbouring bytes differ and includes zero
    // bytes, so a read that stopped at a NUL or dropped bytes would not match; i=0 gives 0, i=7
    // gives 218.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 31 + i / 7);
    const std::string path = home.path() + "/r/" + std::to_string(size);
    writeRaw(path, bytes);
    EXPECT_EQ(foundation::readWholeFile(path), bytes) << size;
  }
  // A missing path and a folder both read as nullopt, distinct from the empty string the size-0
  // file returns.
  EXPECT_EQ(foundation::readWholeFile(home.path() + "/r/missing"), std::nullopt);
  EXPECT_EQ(foundation::readWholeFile(home.path() + "/r"), std::nullopt);
}

// A whole file takes its own name, or the next free one: names made from
// the time repeat within a second, and no file is ever written over.
TEST_F(AtomicWriteTest, AWholeFileTakesItsNameOrTheNextFreeOne) {
  // The folder name holds non-ASCII characters and a space, so names must be handled as bytes as
  // given.
  const std::string folder = home.path() + "/语音 cache";
  fs::create_directories(folder);
  const std::string name = folder + "/20261212101010.pcm";
  std::vector<std::string> named;
  for (const char* bytes : {"first", "second", "third"}) {
    // temporaryNameFor gives the name to write before the rename; writeRaw fills it directly.
    const std::string temporary = foundation::temporaryNameFor(name);
    writeRaw(temporary, bytes);
    // renameToFreeName returns the name actually taken, and value_or("") shows a failure as an
    // empty entry. The first rename takes the name as given, the second finds it taken and puts -1
    // before the extension, the third -2.
    named.push_back(foundation::renameToFreeName(temporary, name).value_or(""));
  }
  EXPECT_EQ(named, (std::vector<std::string>{name, folder + "/20261212101010-1.pcm", folder + "/20261212101010-2.pcm"}));
  EXPECT_EQ(foundation::readWholeFile(name), "first");
  EXPECT_EQ(namesIn(folder), (std::set<std::string>{"20261212101010.pcm", "20261212101010-1.pcm", "20261212101010-2.pcm"}));
  // A temporary that does not exist yields an empty optional rather than a name.
  EXPECT_FALSE(foundation::renameToFreeName(folder + "/missing", name));
}

}  // namespace
