#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "FuzzTargets.h"
#include "platform/foundation/Files.h"
#include "support/TempHome.h"

namespace {

namespace fs = std::filesystem;

int run(const fuzz::Target& target, const std::string& input) {
  return target.entry(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

// An input that once broke a target, and every seed, goes through it again
// without the fuzzing engine; the sanitizer build reports what it finds.
TEST(FuzzRegressions, KeptInputsAndSeedsRunThroughEveryTarget) {
  TempHome home;
  for (const auto& target : fuzz::targets()) {
    SCOPED_TRACE(target.name);
    const auto seeds = fuzz::seeds(target.name);
    EXPECT_FALSE(seeds.empty());
    for (const auto& seed : seeds) EXPECT_EQ(run(target, seed), 0);
    const fs::path kept = fuzz::regressionsFolder(target.name);
    if (!fs::exists(kept)) continue;
    for (const auto& file : fs::directory_iterator(kept)) {
      SCOPED_TRACE(file.path().string());
      const auto input = foundation::readWholeFile(file.path().string());
      ASSERT_TRUE(input);
      EXPECT_EQ(run(target, *input), 0);
    }
  }
}

// A kept input under a name no target has would never run again.
TEST(FuzzRegressions, EveryKeptFolderNamesATarget) {
  const fs::path kept = fs::path(fuzz::regressionsFolder("x")).parent_path();
  if (!fs::exists(kept)) return;
  for (const auto& folder : fs::directory_iterator(kept)) {
    const std::string name = folder.path().filename().string();
    EXPECT_TRUE(std::any_of(fuzz::targets().begin(), fuzz::targets().end(),
                            [&](const fuzz::Target& t) { return name == t.name; }))
        << name;
  }
}

}  // namespace
