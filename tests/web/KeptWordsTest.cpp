#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/graphics/Text.h"
#include "platform/pagewire/KeptWords.h"

namespace {

const graphics::TextOptions kOneLine{graphics::TextAlignment::Left, graphics::LineBreakMode::Clip, 1};

int measuredOnOneLine(const std::string& word, const graphics::Font& font) {
  return static_cast<int>(
      std::lround(graphics::measureText(word, font, {graphics::kUnlimited, graphics::kUnlimited}, kOneLine).width));
}

}  // namespace

// A kept width or layout is the measured one, asked again or first, for
// each face and size: the same word in a bolder or larger face is not given
// what was kept for another.
TEST(KeptWordsTest, KeptWidthsAndLayoutsAreTheMeasuredOnesForEachFontAndWord) {
  const std::string longWord(web::kLongestDrawnWord + 1, 'm');
  const graphics::Font fonts[] = {graphics::Font::named("sans", 16), graphics::Font::named("sans-Bold", 16),
                                  graphics::Font::named("sans", 26), graphics::Font::named("serif-Italic", 16)};
  for (const auto& font : fonts) {
    for (const std::string word : {"岚", "汐", "，", "2025", "news", "W", "", longWord.c_str()}) {
      const int expected = measuredOnOneLine(word, font);
      for (int again = 0; again < 2; ++again) {
        EXPECT_EQ(web::wordWidth(word, font), expected) << word << " " << font.family() << font.pointSize();
        const graphics::CachedTextLayout* drawn = web::drawnWord(word, font, graphics::Color::black());
        if (word.size() > web::kLongestDrawnWord) {
          EXPECT_EQ(drawn, nullptr);
        } else {
          ASSERT_NE(drawn, nullptr);
          EXPECT_EQ(drawn->size(), graphics::measureText(word, font, {graphics::kUnlimited, graphics::kUnlimited},
                                                         kOneLine));
        }
      }
    }
  }
  EXPECT_NE(web::wordWidth("W", fonts[0]), web::wordWidth("W", fonts[2]));
}

// However many words a hostile page holds, what is kept stays within its
// bound and the widths stay right.
TEST(KeptWordsTest, KeptWordsStayWithinTheirBounds) {
  const graphics::Font font = graphics::Font::named("sans", 12);
  for (std::size_t i = 0; i <= web::kMostDrawnWords; ++i) {
    web::drawnWord(std::to_string(i), font, graphics::Color::black());
    ASSERT_LE(web::keptDrawnWords(), web::kMostDrawnWords);
  }
  EXPECT_EQ(web::wordWidth("12345", font), measuredOnOneLine("12345", font));
}
