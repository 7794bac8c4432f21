#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/graphics/Text.h"
#include "platform/web/WordWidths.h"

namespace {

int measuredOnOneLine(const std::string& word, const graphics::Font& font) {
  const graphics::TextOptions oneLine{graphics::TextAlignment::Left, graphics::LineBreakMode::Clip, 1};
  return static_cast<int>(
      std::lround(graphics::measureText(word, font, {graphics::kUnlimited, graphics::kUnlimited}, oneLine).width));
}

}  // namespace

// A kept width is the measured one, asked again or first, for each face
// and size: the same word in a bolder or larger face is not given the
// width kept for another.
TEST(WordWidthsTest, KeptWidthsAreTheMeasuredOnesForEachFontAndWord) {
  const std::string longWord(web::kLongestKeptWord + 1, 'm');
  const graphics::Font fonts[] = {graphics::Font::named("sans", 16), graphics::Font::named("sans-Bold", 16),
                                  graphics::Font::named("sans", 26), graphics::Font::named("serif-Italic", 16)};
  for (const auto& font : fonts) {
    for (const std::string word : {"岚", "汐", "，", "2025", "news", "W", "", longWord.c_str()}) {
      const int expected = measuredOnOneLine(word, font);
      EXPECT_EQ(web::wordWidth(word, font), expected) << word << " " << font.family() << font.pointSize();
      EXPECT_EQ(web::wordWidth(word, font), expected) << word << " " << font.family() << font.pointSize();
    }
  }
  EXPECT_NE(web::wordWidth("W", fonts[0]), web::wordWidth("W", fonts[2]));
}

// However many words a hostile page holds, the kept widths stay within
// their bound and the widths stay right.
TEST(WordWidthsTest, KeptWidthsStayWithinTheirBound) {
  const graphics::Font font = graphics::Font::named("sans", 12);
  for (std::size_t i = 0; i <= web::kMostWordWidths; ++i) {
    web::wordWidth(std::to_string(i), font);
    ASSERT_LE(web::keptWordWidths(), web::kMostWordWidths);
  }
  EXPECT_EQ(web::wordWidth("12345", font), measuredOnOneLine("12345", font));
}
