#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>

#include "platform/foundation/Files.h"
#include "platform/foundation/Paths.h"
#include "platform/graphics/LaunchTexts.h"
#include "platform/graphics/Text.h"
#include "support/TempHome.h"

using namespace graphics;
using detail::LaunchTexts;

namespace {

std::string launchFile() { return foundation::cachesDirectory() + "/launch-texts.json"; }

LaunchTexts::Measures readFile() {
  return LaunchTexts::parse(foundation::readWholeFile(launchFile()).value_or(""), LaunchTexts::currentStamp());
}

void writeFile(const LaunchTexts::Measures& measures) {
  ASSERT_TRUE(foundation::writeFileAtomically(launchFile(), LaunchTexts::serialize(measures, LaunchTexts::currentStamp()),
                                              0600));
}

// A text with a run of its own font and colour, as the screens make them.
// The file keeps no colour of the text's own: that is the ink, not the
// layout.
AttributedText titled() {
  AttributedText text = AttributedText::plain("报料 Cancel", Font::systemFont(15));
  text.runs.push_back({3, 6, Color::gray(), Font::boldSystemFont(15)});
  return text;
}

}  // namespace

TEST(LaunchTexts, TheNextLaunchLaysOutItsFirstFrameWithWhatThisOneMeasured) {
  TempHome home;
  const Size width{200, kUnlimited};
  const Font caption = Font::systemFont(13);

  // A first launch finds nothing and measures with the text engine.
  readLaunchTexts();
  const Size measured = measureText(titled(), width);
  const double lineHeight = caption.lineHeight();
  keepLaunchTexts();
  LaunchTexts::Measures kept = readFile();
  ASSERT_EQ(kept.texts.size(), 1u);
  EXPECT_EQ(kept.texts[0].text, titled());
  EXPECT_EQ(kept.texts[0].size, measured);
  ASSERT_EQ(kept.faces.size(), 1u);
  EXPECT_EQ(kept.faces[0].metrics.ascent + kept.faces[0].metrics.descent, lineHeight);

  // Sizes no engine would give show that the next launch answers from the
  // file: the same text in another colour lays out alike; another width
  // does not.
  kept.texts[0].size = {123, 45};
  kept.faces[0].metrics = {30, 10};
  writeFile(kept);
  readLaunchTexts();
  AttributedText recoloured = titled();
  recoloured.color = Color::white();
  EXPECT_EQ(measureText(recoloured, width), (Size{123, 45}));
  EXPECT_EQ(caption.lineHeight(), 40);
  EXPECT_EQ(measureText(titled(), {199, kUnlimited}), measureText(titled(), {199, kUnlimited}));
  EXPECT_NE(measureText(titled(), {199, kUnlimited}).width, 123);
  // Once the first frame is drawn the engine answers again.
  keepLaunchTexts();
  EXPECT_EQ(measureText(titled(), width), measured);
  EXPECT_EQ(caption.lineHeight(), lineHeight);
  // The launch measured something new: the file holds what it asked for.
  kept = readFile();
  ASSERT_EQ(kept.texts.size(), 2u);
  EXPECT_EQ(kept.texts[0].size, (Size{123, 45}));
  EXPECT_EQ(kept.texts[1].constraint, (Size{199, kUnlimited}));

  // A launch that asks only for what the file holds leaves it as it is.
  readLaunchTexts();
  measureText(titled(), width);
  std::filesystem::remove(launchFile());
  keepLaunchTexts();
  EXPECT_FALSE(std::filesystem::exists(launchFile()));
}

TEST(LaunchTexts, AFileOfAnotherBuildOrDamagedIsNotRead) {
  TempHome home;
  const std::string stamp = LaunchTexts::currentStamp();
  ASSERT_FALSE(stamp.empty());
  LaunchTexts::Measures measures;
  measures.texts.push_back({titled(), {200, kUnlimited}, {TextAlignment::Center, LineBreakMode::TruncateTail, 2}, {80, 36}});
  measures.faces.push_back({Font::named("Arial-BoldMT", 16), {14.5, 3.25}});
  const std::string file = LaunchTexts::serialize(measures, stamp);

  const LaunchTexts::Measures read = LaunchTexts::parse(file, stamp);
  ASSERT_EQ(read.texts.size(), 1u);
  EXPECT_EQ(read.texts[0].text, titled());
  EXPECT_EQ(read.texts[0].options, measures.texts[0].options);
  EXPECT_EQ(read.texts[0].size, (Size{80, 36}));
  ASSERT_EQ(read.faces.size(), 1u);
  EXPECT_EQ(read.faces[0].font, Font::named("Arial-BoldMT", 16));
  EXPECT_EQ(read.faces[0].metrics, (detail::FaceMetrics{14.5, 3.25}));

  ASSERT_NE(file.find(R"([1,4,2])"), std::string::npos);
  const auto replaced = [&file](std::string_view what, std::string_view with) {
    std::string damaged = file;
    return damaged.replace(damaged.find(what), what.size(), with);
  };
  for (const auto& [what, bytes, readWith, textsLeft, facesLeft] : {
           std::tuple{"another program or font set", file, stamp + " ", 0u, 0u},
           std::tuple{"no stamp: the app's fonts are missing", file, std::string(), 0u, 0u},
           std::tuple{"cut short", file.substr(0, file.size() / 2), stamp, 0u, 0u},
           std::tuple{"no faces", replaced(R"("faces")", R"("facet")"), stamp, 0u, 0u},
           std::tuple{"an alignment there is none of", replaced("[1,4,2]", "[9,4,2]"), stamp, 0u, 1u},
           std::tuple{"a size that is a text", replaced("[80.0,36.0]", R"(["80",36])"), stamp, 0u, 1u},
           std::tuple{"a size without end, written as null", replaced("[80.0,36.0]", "[null,36.0]"), stamp, 0u, 1u},
           std::tuple{"a face's metric missing", replaced(",3.25]", "]"), stamp, 1u, 0u},
       }) {
    const LaunchTexts::Measures damaged = LaunchTexts::parse(bytes, readWith);
    EXPECT_EQ(damaged.texts.size(), textsLeft) << what;
    EXPECT_EQ(damaged.faces.size(), facesLeft) << what;
  }
}
