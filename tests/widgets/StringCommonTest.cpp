/*
 * Tests sizeWithFontt, the text-measuring helper. It checks that the size fits the box it is
 * given, that the line-break mode argument leaves the result unchanged, and that a label of that
 * size shows all of its text. It also checks that fractions of a point are kept. Expected heights
 * are counted in lines, where one line is the measured height of a single character.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/graphics/Font.h"
#include "platform/graphics/Text.h"
#include "platform/ui/Label.h"
#include "widgets/StringCommon.h"

namespace {

// The two values passed as the mode argument; the test expects both to give the same size.
constexpr int kWordWrap = 0;
constexpr int kCharWrap = 1;
const graphics::Size kUnlimited{graphics::kUnlimited, graphics::kUnlimited};

TEST(StringCommonTest, MeasuresTheTextAsItIsDrawn) {
  const graphics::Font font = graphics::Font::systemFont(15);
  // One character in an unlimited box gives the height of one line, the unit for every expected
  // height below.
  const double line = sizeWithFontt("王", font, kUnlimited, kWordWrap).height;
  ASSERT_GT(line, 0);
  const std::string comment = "今天早上在滨海路看到一辆公交车抛锚了，交通有点拥堵，大家出门注意绕行。";

  struct Case {
    const char* name;
    std::string text;
    graphics::Size box;
    int lines;  // expected lines of text; 0 for no room at all
  };
  const Case cases[] = {
      {"one line", "收藏成功", kUnlimited, 1},
      {"wraps within the width", comment, {120, 250}, 0},
      {"height limits the lines", comment, {120, 2 * line + 1}, 2},
      {"empty text", "", {120, 250}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const graphics::Size size = sizeWithFontt(c.text, font, c.box, kWordWrap);
    EXPECT_LE(size.width, c.box.width);
    if (c.lines > 0) {
      EXPECT_NEAR(size.height, c.lines * line, 0.5);
    }
    // The line-break mode is not part of the measure.
    EXPECT_EQ(sizeWithFontt(c.text, font, c.box, kCharWrap), size);
    // A label of the measured size shows every line of it.
    ui::Label label({0, 0, size.width, size.height});
    label.setFont(font);
    label.setNumberOfLines(0);
    label.setText(c.text);
    // Measuring what the label actually displays, within the measured size, must give that size
    // back; any cut text would change it.
    EXPECT_EQ(graphics::measureText(label.displayedText(), size, label.textOptions()), size);
  }
  EXPECT_EQ(sizeWithFontt("", font, {120, 250}, kWordWrap), (graphics::Size{0, 0}));
  const graphics::Size wrapped = sizeWithFontt(comment, font, {120, 250}, kWordWrap);
  // At 120 points wide the comment wraps to at least three lines; the loop above skipped this
  // height check because its case has 0 lines.
  EXPECT_GE(wrapped.height, 3 * line - 0.5);
  EXPECT_GT(wrapped.width, 100);
}

TEST(StringCommonTest, FractionsOfAPointStay) {
  // Cell heights add these up; rounding each would drift the rows apart.
  bool sawFraction = false;
  for (double points : {13.0, 14.0, 15.0, 16.0}) {
    const graphics::Size size =
        sizeWithFontt("岚汐报事 news 123", graphics::Font::systemFont(points), kUnlimited, kWordWrap);
    // One fractional width or height at any font size is enough to pass.
    sawFraction = sawFraction || size.width != std::floor(size.width) || size.height != std::floor(size.height);
  }
  EXPECT_TRUE(sawFraction);
}

}  // namespace
