#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/FontSet.h"
#include "platform/graphics/MeasuredTexts.h"
#include "platform/graphics/Text.h"
#include "platform/graphics/TextLayout.h"

using namespace graphics;

namespace {

struct Measure {
  AttributedText text;
  Size constraint;
  TextOptions options;
};

Size laidOut(const Measure& m) {
  detail::TextLock lock;
  return detail::layoutText(lock.layout(), m.text, m.constraint, m.options).size;
}

}  // namespace

// A kept size is the one the text engine gives, asked first or again; texts
// that differ only in a run's font, the width, the line spacing, the
// options or the face get their own.
TEST(MeasuredTextsTest, KeptSizesAreTheLaidOutOnesForEachMeasure) {
  const std::string line = "岚汐报事 news of the day, 2025年";
  AttributedText boldRun = AttributedText::plain(line, Font::systemFont(15));
  boldRun.runs.push_back({0, 4, std::nullopt, Font::boldSystemFont(22)});
  AttributedText spaced = AttributedText::plain(line, Font::systemFont(15));
  spaced.lineSpacing = 6;
  const std::vector<Measure> measures = {
      {AttributedText::plain(line, Font::systemFont(15)), {kUnlimited, kUnlimited}, {}},
      {AttributedText::plain(line, Font::systemFont(15)), {80, kUnlimited}, {}},
      {AttributedText::plain(line, Font::systemFont(15)), {80, kUnlimited}, {TextAlignment::Left, LineBreakMode::TruncateTail, 1}},
      {AttributedText::plain(line, Font::systemFont(15)), {80, kUnlimited}, {TextAlignment::Left, LineBreakMode::WordWrap, 2}},
      {AttributedText::plain(line, Font::boldSystemFont(15)), {80, kUnlimited}, {}},
      {boldRun, {80, kUnlimited}, {}},
      {spaced, {80, kUnlimited}, {}},
      {AttributedText::plain(std::string(600, 'x'), Font::systemFont(15)), {80, kUnlimited}, {}},
  };
  for (int again = 0; again < 2; ++again) {
    for (std::size_t i = 0; i < measures.size(); ++i) {
      const Measure& m = measures[i];
      EXPECT_EQ(measureText(m.text, m.constraint, m.options), laidOut(m)) << i;
    }
  }
}

// However many texts are measured, the kept sizes stay within their bound.
TEST(MeasuredTextsTest, KeptSizesStayWithinTheirBound) {
  for (std::size_t i = 0; i <= detail::kMostMeasuredTexts; ++i) {
    measureText(std::to_string(i), Font::systemFont(12), {kUnlimited, kUnlimited});
    ASSERT_LE(detail::keptMeasuredSizes(), detail::kMostMeasuredTexts);
  }
}

// A long text's size is kept under the part of it the layout could ever
// shape, so a text alike in that part is not laid out again; however many
// long texts are measured, the kept ones stay within their bytes.
TEST(MeasuredTextsTest, LongTextsAreKeptByWhatCouldShowWithinTheirBytes) {
  const Font font = Font::systemFont(12);
  const Size box{100, kUnlimited};
  const TextOptions oneLine{TextAlignment::Left, LineBreakMode::TruncateTail, 1};
  const std::string longText(200000, 'x');
  const AttributedText plain = AttributedText::plain(longText, font);
  AttributedText whole = plain;
  whole.text = longText + "岚汐";
  const std::size_t made = textLayoutsMade();
  EXPECT_EQ(measureText(whole, box, oneLine), laidOut({plain, box, oneLine}));
  EXPECT_EQ(measureText(plain, box, oneLine), measureText(whole, box, oneLine));
  EXPECT_EQ(textLayoutsMade() - made, 2u);  // the first measure and the check's own

  // Besides the short texts kept before.
  const std::size_t mostLong = detail::kMostMeasuredBytes / plain.text.size();
  const std::size_t mostKept = detail::keptMeasuredSizes() + mostLong;
  for (std::size_t i = 0; i <= mostLong + 10; ++i) {
    measureText(std::to_string(i) + longText, font, box, oneLine);
    ASSERT_LE(detail::keptMeasuredSizes(), mostKept);
  }
}
