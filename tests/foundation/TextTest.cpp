/*
 * Tests foundation's text helpers: lengths and cuts counted in UTF-16 code units over UTF-8
 * strings, UTF-8 validation, trimming of blanks and tabs only, and replaceAll.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Text.h"

using namespace foundation;

namespace {
// U+1F600 takes two UTF-16 units; 新 and é one each.
const std::string kEmoji = "\xF0\x9F\x98\x80";
const std::string kText = "a" + kEmoji + "b新é";  // units: a=0, pair=1..2, b=3, 新=4, é=5
}  // namespace

TEST(TextTest, Utf16LengthAndCutsNeverSplitAPair) {
  EXPECT_EQ(utf16Length(""), 0u);
  EXPECT_EQ(utf16Length(kText), 6u);
  // A stray invalid byte still counts as one unit.
  EXPECT_EQ(utf16Length("\xFF"), 1u);

  struct Cut {
    std::size_t from, units;
    std::string expected;
  };
  // A cut that would end inside the surrogate pair drops the whole pair: 2 units give only "a",
  // because the emoji fills units 1 and 2.
  const Cut prefixes[] = {{0, 0, ""}, {0, 1, "a"}, {0, 2, "a"}, {0, 3, "a" + kEmoji},
                          {0, 5, "a" + kEmoji + "b新"}, {0, 99, kText}};
  for (const Cut& c : prefixes) {
    EXPECT_EQ(utf16Prefix(kText, c.units), c.expected) << c.units;
  }
  // A start inside the pair skips its second half, so {2, 2} gives only "b". One unit can't hold
  // the pair, so {1, 1} is empty. A start at or past the end, 6 or 99, is empty as well.
  const Cut substrings[] = {{1, 2, kEmoji}, {2, 2, "b"},  {1, 1, ""},       {3, 2, "b新"},
                            {4, 99, "新é"},  {6, 3, ""},   {99, 1, ""},      {0, 6, kText}};
  for (const Cut& c : substrings) {
    EXPECT_EQ(utf16Substring(kText, c.from, c.units), c.expected) << c.from << "+" << c.units;
  }
}

TEST(TextTest, Utf8Validation) {
  const std::pair<std::string, bool> cases[] = {
      {"", true},
      {kText, true},
      {"\xC0\xAF", false},          // overlong "/"
      {"\xED\xA0\x80", false},      // a lone surrogate
      {"\xE6\x96", false},          // cut short
      {"\xF4\x90\x80\x80", false},  // past U+10FFFF
      {"\x80", false},
      {std::string("a\0b", 3), true},
  };
  for (const auto& [text, valid] : cases) EXPECT_EQ(isValidUtf8(text), valid) << text;
}

TEST(TextTest, TrimAndReplace) {
  EXPECT_EQ(trimBlanksAndTabs(" \t 新闻 摘要\t "), "新闻 摘要");
  // Only spaces and tabs are trimmed, so surrounding newlines stay.
  EXPECT_EQ(trimBlanksAndTabs("\n line \n"), "\n line \n");
  EXPECT_EQ(trimBlanksAndTabs(" \t "), "");
  EXPECT_EQ(replaceAll("a,b,,c", ",", ", "), "a, b, , c");
  // Inserted text is not searched again, so "aaa" becomes six a's instead of looping.
  EXPECT_EQ(replaceAll("aaa", "a", "aa"), "aaaaaa");
  EXPECT_EQ(replaceAll(std::string("x\0y\0", 4), std::string_view("\0", 1), ""), "xy");
  // An empty pattern leaves the text unchanged.
  EXPECT_EQ(replaceAll("abc", "", "-"), "abc");
}
