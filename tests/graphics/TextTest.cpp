#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Pixels.h"
#include "platform/graphics/CachedTextLayout.h"
#include "platform/graphics/Canvas.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/Text.h"

using namespace graphics;

namespace {

const char* const kLatin = "The quick brown fox jumps over the lazy dog";
// Twenty ideographs without punctuation, so every break is between two.
const char* const kIdeographs = "岚汐报事岚汐报事岚汐报事岚汐报事岚汐报事";
// A sentence of 36 Chinese characters, as a tip's text reads.
constexpr std::string_view kSentence = "岚汐报事是一个地方新闻阅读应用，读者可以在这里浏览报料、评论和分享新闻。";
const char* const kParagraph =
    "岚汐报事是一个地方新闻阅读应用，读者可以在这里浏览报料、评论和分享新闻。"
    "Readers can also send a tip with photos, 还能附上语音和视频。";

const Size kOpen{kUnlimited, kUnlimited};

struct Ink {
  int minX = INT32_MAX, minY = INT32_MAX, maxX = -1, maxY = -1;
  bool any() const { return maxX >= 0; }
};

// The box of pixels that are not clear, in pixels.
Ink inkOf(const Image& image) {
  Ink ink;
  for (int y = 0; y < image.pixelHeight(); ++y) {
    for (int x = 0; x < image.pixelWidth(); ++x) {
      if (image.pixelAt(x, y).alpha > 0.05) {
        ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
        ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
      }
    }
  }
  return ink;
}

}  // namespace

TEST(Text, EmptyTextNeedsNoRoom) {
  EXPECT_EQ(measureText("", Font::systemFont(16), {300, 100}), (Size{}));
}

TEST(Text, OneLineOrWrappedAtWords) {
  const Font font = Font::systemFont(16);
  const double line = font.lineHeight();
  const Size one = measureText(kLatin, font, kOpen);
  EXPECT_NEAR(one.height, line, 1e-9);
  EXPECT_GT(one.width, 200);
  EXPECT_NE(one.width, std::round(one.width));  // fractions are kept

  const Size wrapped = measureText(kLatin, font, {100, kUnlimited});
  EXPECT_LE(wrapped.width, 100);
  const double lines = wrapped.height / line;
  EXPECT_NEAR(lines, std::round(lines), 1e-6);
  EXPECT_GE(lines, 3);

  // Room for "aaaa bb": word wrapping moves "bbbb" down whole, character
  // wrapping fills the first line.
  const double room = measureText("aaaa bb", font, kOpen).width + 0.5;
  const Size byWord = measureText("aaaa bbbb", font, {room, kUnlimited});
  const Size byChar =
      measureText("aaaa bbbb", font, {room, kUnlimited}, {TextAlignment::Left, LineBreakMode::CharWrap, 0});
  EXPECT_NEAR(byWord.height, 2 * line, 1e-6);
  EXPECT_LT(byWord.width, measureText("aaaa b", font, kOpen).width);
  EXPECT_GE(byChar.width, measureText("aaaa bb", font, kOpen).width - 1e-6);

  EXPECT_EQ(measureText(kLatin, font, {0, 0}), one);  // 0 means unlimited
}

TEST(Text, IdeographsWrapPerCharacter) {
  const Font font = Font::systemFont(16);
  const double glyph = measureText("岚", font, kOpen).width;
  const Size size = measureText(kIdeographs, font, {glyph * 9 + 1, kUnlimited});
  EXPECT_NEAR(size.width, glyph * 9, 1e-6);
  EXPECT_NEAR(size.height, font.lineHeight() * 3, 1e-6);  // 9 + 9 + 2
  EXPECT_NEAR(measureText(kIdeographs, font, {glyph * 10 + 1, kUnlimited}).height, font.lineHeight() * 2, 1e-6);
}

TEST(Text, VisibleLinesBySpacingHeightAndCount) {
  const Font font = Font::systemFont(16);
  const double line = font.lineHeight();
  const double glyph = measureText("岚", font, kOpen).width;
  const Size box{glyph * 5 + 1, kUnlimited};  // four lines of five

  AttributedText spaced = AttributedText::plain(kIdeographs, font);
  spaced.lineSpacing = 8;
  EXPECT_NEAR(measureText(spaced, box).height, 4 * line + 3 * 8, 1e-6);

  struct Case {
    const char* name;
    double height;
    int numberOfLines;
    int expectedLines;
  } cases[] = {
      {"height for two and a half", line * 2.5, 0, 2},
      {"exact height for three", line * 3, 0, 3},
      {"number of lines", kUnlimited, 2, 2},
      {"the smaller of both", line * 3, 1, 1},
      {"less than a line still shows one", 4, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TextOptions options{TextAlignment::Left, LineBreakMode::WordWrap, c.numberOfLines};
    const Size size = measureText(kIdeographs, font, {box.width, c.height}, options);
    EXPECT_NEAR(size.height, line * c.expectedLines, 1e-6);
  }
}

TEST(Text, TruncationCutsTheLastVisibleLine) {
  const Font font = Font::systemFont(16);
  const double line = font.lineHeight();
  const double full = measureText(kLatin, font, kOpen).width;
  for (LineBreakMode mode : {LineBreakMode::TruncateHead, LineBreakMode::TruncateMiddle, LineBreakMode::TruncateTail}) {
    SCOPED_TRACE(static_cast<int>(mode));
    const Size one = measureText(kLatin, font, {120, kUnlimited}, {TextAlignment::Left, mode, 1});
    EXPECT_NEAR(one.height, line, 1e-6);
    EXPECT_LE(one.width, 120);
    EXPECT_GT(one.width, 80);  // filled up to the ellipsis, not just one word
    const Size two = measureText(kParagraph, font, {120, line * 2}, {TextAlignment::Left, mode, 0});
    EXPECT_NEAR(two.height, line * 2, 1e-6);
    // Text that fits is left whole.
    EXPECT_NEAR(measureText(kLatin, font, {full + 1, kUnlimited}, {TextAlignment::Left, mode, 1}).width, full, 1e-6);
  }
}

TEST(Text, FontsAtFractionalSizesAndByName) {
  const double at16 = measureText("Wide words", Font::systemFont(16), kOpen).width;
  const double at165 = measureText("Wide words", Font::systemFont(16.5), kOpen).width;
  EXPECT_NEAR(at165, at16 * 16.5 / 16, 0.01);  // unhinted: widths scale with the size

  const Font arialBold = Font::named("Arial-BoldMT", 18);
  EXPECT_EQ(arialBold.family(), "Arial");
  EXPECT_TRUE(arialBold.isBold());
  const Font arial = Font::named("ArialMT", 15);
  EXPECT_EQ(arial.family(), "Arial");
  EXPECT_FALSE(arial.isBold());
  EXPECT_NE(measureText("Hello", arial, kOpen).width, measureText("Hello", Font::systemFont(15), kOpen).width);
  EXPECT_GT(measureText("Hello", arialBold.withSize(15), kOpen).width, measureText("Hello", arial, kOpen).width);
  // The substitute has no ideographs; they still measure, from the system face.
  EXPECT_NEAR(measureText("岚汐", arial, kOpen).width, 30, 1e-6);
  // An unknown family falls back to the system face.
  EXPECT_EQ(measureText(kParagraph, Font::named("NoSuchFace", 15), {200, kUnlimited}),
            measureText(kParagraph, Font::systemFont(15), {200, kUnlimited}));
}

// The text engine is one for the process: threads laying out, measuring and
// drawing at the same time take turns with it and get what one thread alone
// gets, pixel for pixel.
TEST(Text, ThreadsAtOnceGetWhatOneThreadGets) {
  const Font font = Font::systemFont(15);
  const auto draw = [&](double width) {
    CachedTextLayout kept;
    const Size size = kept.layout(AttributedText::plain(kParagraph, font), {width, kUnlimited});
    Canvas canvas({width, size.height + 4}, 2);
    canvas.drawText(kept, {0, 2});
    canvas.drawText(kLatin, Font::boldSystemFont(13), Color::black(), {{0, 2}, {width, kUnlimited}});
    return std::pair{size, canvas.takeImage().pngData()};
  };
  const std::vector<double> widths{120, 180, 260};
  std::vector<std::pair<Size, std::string>> alone;
  for (double width : widths) alone.push_back(draw(width));

  std::vector<std::thread> threads;
  std::vector<int> mismatches(4, 0);
  for (std::size_t t = 0; t < mismatches.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 10; ++round) {
        for (std::size_t i = 0; i < widths.size(); ++i) {
          if (draw(widths[i]) != alone[i]) ++mismatches[t];
          if (measureText(kIdeographs, font, {widths[i], kUnlimited}) !=
              measureText(kIdeographs, font, {widths[i], kUnlimited}))
            ++mismatches[t];
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

TEST(Text, BrokenUtf8AndOtherThreadsMeasureTheSame) {
  const Font font = Font::systemFont(14);
  EXPECT_GT(measureText("abc\xff\xfe def \xe4\xb8", font, {100, kUnlimited}).width, 0);
  const Size here = measureText(kParagraph, font, {150, kUnlimited});
  Size there;
  std::thread([&] { there = measureText(kParagraph, font, {150, kUnlimited}); }).join();
  EXPECT_EQ(here, there);
}

// The drawn ink of a paragraph stays inside the measured box and reaches
// its last line, at two widths and two scales.
TEST(Text, DrawingStaysInsideTheMeasuredBox) {
  const Font font = Font::systemFont(16);
  for (double width : {150.0, 260.0}) {
    for (double scale : {2.0, 3.0}) {
      SCOPED_TRACE(testing::Message() << width << " @" << scale);
      AttributedText text = AttributedText::plain(kParagraph, font);
      text.lineSpacing = 6;
      const Size size = measureText(text, {width, kUnlimited});
      const Point at{10, 10};
      Canvas canvas({width + 20, size.height + 40}, scale);
      canvas.drawText(text, {at, {width, kUnlimited}});
      const Ink ink = inkOf(canvas.takeImage());
      ASSERT_TRUE(ink.any());
      const double slack = 1;  // antialiasing
      EXPECT_GE(ink.minX, (at.x - slack) * scale);
      EXPECT_GE(ink.minY, (at.y - slack) * scale);
      EXPECT_LE(ink.maxX, (at.x + size.width + slack) * scale);
      EXPECT_LE(ink.maxY, (at.y + size.height + slack) * scale);
      EXPECT_GE(ink.maxY, (at.y + size.height - font.lineHeight()) * scale);
    }
  }
}

TEST(Text, DrawsOnlyTheVisibleLinesAligned) {
  const Font font = Font::systemFont(16);
  const double line = font.lineHeight();
  Canvas canvas({200, 100}, 1);
  canvas.drawText(kIdeographs, font, Color::black(), {0, 0, 200, line * 2},
                  {TextAlignment::Right, LineBreakMode::WordWrap, 0});
  const Ink ink = inkOf(canvas.takeImage());
  EXPECT_LE(ink.maxY, line * 2 + 1);  // the third line is not drawn
  EXPECT_GE(ink.maxX, 197);           // pushed to the right edge
}

TEST(Text, ColouredRunKeepsItsColour) {
  const Font font = Font::systemFont(20);
  AttributedText text = AttributedText::plain("回复岚汐：好", font, Color::black());
  text.runs.push_back({2, 2, Color{1, 0, 0, 1}, std::nullopt});  // "岚汐", counted in UTF-16 units
  const double glyph = measureText("岚", font, kOpen).width;
  Canvas canvas({200, 40}, 1);
  canvas.drawText(text, {0, 0, 200, 40});
  const Image image = canvas.takeImage();
  const auto strongest = [&](double fromX, double toX) {
    Color best = Color::clear();
    for (int y = 0; y < 30; ++y) {
      for (int x = static_cast<int>(fromX); x < static_cast<int>(toX); ++x) {
        if (image.pixelAt(x, y).alpha > best.alpha) best = image.pixelAt(x, y);
      }
    }
    return best;
  };
  EXPECT_TRUE(colorNear(strongest(glyph * 2 + 1, glyph * 4 - 1), Color{1, 0, 0, 1}, 0.02));
  EXPECT_TRUE(colorNear(strongest(1, glyph * 2 - 1), Color::black(), 0.02));
  EXPECT_TRUE(colorNear(strongest(glyph * 4 + 1, glyph * 6 - 1), Color::black(), 0.02));

  // A run in a larger font makes its line taller.
  text.runs.push_back({4, 1, std::nullopt, Font::systemFont(30)});
  EXPECT_NEAR(measureText(text, kOpen).height, Font::systemFont(30).lineHeight(), 1e-6);
}

// A label limited in lines or height shapes no more than it could show, and
// still marks the cut; an unlimited box, or a head or middle cut, shapes
// all of a text whose work is within the bound.
TEST(Text, ShapesOnlyWhatTheLinesOrHeightCanShow) {
  const Font font = Font::systemFont(13);
  // Over 3,000 characters, within the work the engine takes whole.
  const std::string sentence(kSentence);
  std::string longText;
  for (int i = 0; i < 90; ++i) longText += sentence;
  const AttributedText text = AttributedText::plain(longText, font);
  ASSERT_EQ(shapedLength(text, {kUnlimited, kUnlimited}), longText.size());
  struct Row {
    Size box;
    TextOptions options;
    bool whole;
  };
  const TextOptions tail{TextAlignment::Left, LineBreakMode::TruncateTail, 2};
  for (const Row& row : {Row{{238, 60}, {TextAlignment::Center, LineBreakMode::WordWrap, 0}, false},
                         Row{{238, kUnlimited}, tail, false},
                         Row{{238, kUnlimited}, {TextAlignment::Left, LineBreakMode::WordWrap, 0}, true},
                         Row{{kUnlimited, 40}, tail, true},
                         Row{{238, 40}, {TextAlignment::Left, LineBreakMode::TruncateMiddle, 1}, true}}) {
    SCOPED_TRACE(testing::Message() << row.box.width << "x" << row.box.height);
    const std::size_t shaped = shapedLength(text, row.box, row.options);
    if (row.whole) {
      EXPECT_EQ(shaped, longText.size());
      continue;
    }
    EXPECT_LT(shaped, longText.size() / 2);
    EXPECT_TRUE(foundation::isValidUtf8(std::string_view(longText).substr(0, shaped)));
  }
  // Cut or not, what shows is the same.
  const std::string shortText = longText.substr(0, 38 * sentence.size());
  for (const Size box : {Size{238, 60}, Size{238, 600}}) {
    EXPECT_EQ(measureText(text, box, {TextAlignment::Center, LineBreakMode::WordWrap, 0}),
              measureText(shortText, font, box, {TextAlignment::Center, LineBreakMode::WordWrap, 0}));
  }
  const Size two = measureText(text, {238, kUnlimited}, tail);
  EXPECT_NEAR(two.height, font.lineHeight() * 2, 1e-6);
}

namespace {

std::string repeated(std::string_view unit, std::size_t times, std::string_view end = "") {
  std::string text;
  text.reserve(unit.size() * times + end.size());
  for (std::size_t i = 0; i < times; ++i) text += unit;
  return text.append(end);
}

std::size_t characters(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xc0) != 0x80; }));
}

}  // namespace

// However long a text and whatever box it is measured or drawn in, the
// engine shapes a bounded part of it, cut at a character and never after a
// joiner, and shows that it goes on: the text measures and draws as that
// part and an ellipsis. Ordinary text as long as a tip's is shaped whole.
TEST(Text, EveryTextIsShapedWithinABoundAndEndsInAnEllipsisWhereCut) {
  const Font font = Font::systemFont(16);
  struct Row {
    const char* name;
    std::string text;
  };
  const std::vector<Row> rows = {
      {"100,000 x", repeated("x", 100000)},
      {"2,000,000 x", repeated("x", 2000000)},
      {"100,000 ideographs", repeated("岚", 100000)},
      {"20,000 tags", repeated("<b>", 20000, "岚汐")},
      {"stacked accents", repeated("岚\u0301\u0302\u0303\u0304\u0305\u0306\u0307\u0308", 30000)},
      {"100,000 marks", repeated("\u0301", 100000, "岚汐")},
      {"joined emoji", repeated("\U0001F469\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466\u200D", 50000, "岚汐")},
      {"right-to-left overrides", repeated("\u202E", 100000, "岚汐")},
      {"100,000 spaces", repeated(" ", 100000, "岚汐")},
      {"3,000 short lines", repeated("行\n", 3000)},
  };
  const TextOptions wrapped{};
  const TextOptions oneLine{TextAlignment::Left, LineBreakMode::TruncateTail, 1};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const AttributedText text = AttributedText::plain(row.text, font);
    // A plain text keeps some kilobytes of it, which lay out as the whole.
    EXPECT_LE(text.text.size(), 64u * 1024);
    EXPECT_TRUE(row.text.starts_with(text.text));
    AttributedText whole = text;
    whole.text = row.text;
    for (const Size box : {Size{kUnlimited, kUnlimited}, Size{355, kUnlimited}}) {
      const std::size_t shaped = shapedLength(text, box, wrapped);
      EXPECT_EQ(shapedLength(whole, box, wrapped), shaped);
      EXPECT_EQ(measureText(whole, box, wrapped), measureText(text, box, wrapped));
      ASSERT_LT(shaped, row.text.size());
      EXPECT_LE(characters(std::string_view(row.text).substr(0, shaped)), 13000u);
      const std::string part = row.text.substr(0, shaped);
      EXPECT_TRUE(foundation::isValidUtf8(part));
      EXPECT_FALSE(part.ends_with("\u200D"));
      const std::string shown = part + std::string(kCutTextEnd);
      EXPECT_EQ(measureText(text, box, wrapped), measureText(shown, font, box, wrapped));
    }
    // A line cut with its own ellipsis shapes no more.
    EXPECT_LE(shapedLength(text, {355, kUnlimited}, oneLine), shapedLength(text, {355, kUnlimited}, wrapped));
  }
  // Ordinary text longer than the longest tip, Chinese, English or both, whole.
  const std::string sentence(kSentence);
  for (const std::string& ordinary :
       {repeated(sentence, 90), repeated("Readers can send a tip. ", 125), repeated(kParagraph, 24)}) {
    ASSERT_GT(characters(ordinary), 2000u);
    EXPECT_EQ(shapedLength(AttributedText::plain(ordinary, font), {355, kUnlimited}), ordinary.size());
  }
  // And a tip of sixty paragraphs, as long as the longest sample tip, with
  // a line end of either kind.
  for (const char* end : {"\n", "\r\n"}) {
    const std::string paragraphs = repeated(sentence + sentence.substr(0, 7 * 3) + end, 60);
    EXPECT_EQ(shapedLength(AttributedText::plain(paragraphs, font), {355, kUnlimited}), paragraphs.size()) << end;
  }
}

// A reader's own tip is one paragraph, as the return key ends the typing:
// in the tip page's box (10,000 points at the default size) it shows
// whole, or fills the box, in any mix of scripts.
TEST(Text, OneParagraphOfProseShowsWholeOrFillsItsBox) {
  const Font font = Font::systemFont(20);
  const Size box{351, 10000};
  struct Row {
    const char* name;
    std::string text;
    bool fillsTheBox;
  };
  const std::vector<Row> rows = {
      {"4,500 characters with a Latin word in each dozen",
       repeated("今天小区的WiFi又断了，物业说要等5G基站修好，APP也打不开，", 4500 / 32), false},
      {"4,000 characters of Chinese", repeated(kSentence, 4000 / 36), false},
      {"9,000 characters of English", repeated("Readers can send the newsroom a tip with a photo. ", 180), false},
      {"20,000 characters of Chinese", repeated(kSentence, 20000 / 36), true},
      {"12,000 characters of Chinese and English", repeated(kParagraph, 140), true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const AttributedText text = AttributedText::plain(row.text, font);
    const std::size_t shaped = shapedLength(text, box);
    if (!row.fillsTheBox) {
      EXPECT_EQ(shaped, row.text.size());
      continue;
    }
    EXPECT_GT(measureText(row.text.substr(0, shaped), font, {box.width, kUnlimited}).height, box.height);
  }
}

// A text being typed shows its end, where the caret is: whole when the
// engine shapes it whole, else an ellipsis and as much of its end as the
// engine shapes, starting at a character of its own.
TEST(Text, ATextBeingTypedShowsItsEnd) {
  const Font font = Font::systemFont(16);
  EXPECT_EQ(shapeableEnd("岚汐报事"), "岚汐报事");
  EXPECT_EQ(shapeableEnd("岚汐\xff"), "岚汐\uFFFD");
  const struct {
    const char* name;
    std::string text;
  } rows[] = {
      {"100,000 x", repeated("x", 100000, "尾")},
      {"100,000 ideographs", repeated("岚", 100000, "尾")},
      {"stacked accents", repeated("岚\u0301\u0302\u0303\u0304\u0305\u0306\u0307\u0308", 30000, "尾")},
      {"joined emoji", repeated("\U0001F469\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466\u200D", 50000, "尾")},
      {"30,000 short lines", repeated("行\n", 30000, "尾")},
      {"broken bytes", repeated("岚\xe5", 30000, "尾")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string shown = shapeableEnd(row.text);
    ASSERT_TRUE(shown.starts_with(kCutTextEnd));
    EXPECT_TRUE(shown.ends_with("尾"));
    EXPECT_TRUE(foundation::isValidUtf8(shown));
    const std::string_view end = std::string_view(shown).substr(kCutTextEnd.size());
    EXPECT_FALSE(end.starts_with("\u200D") || end.starts_with("\u0301"));
    EXPECT_EQ(shapedLength(AttributedText::plain(shown, font), {355, kUnlimited}), shown.size());
  }
}

// A huge text draws what the engine shapes of it: pixel for pixel what its
// cut part and an ellipsis draw.
TEST(Text, AHugeTextDrawsItsCutAndEllipsis) {
  const Font font = Font::systemFont(16);
  const std::string huge = repeated("x", 2000000);
  const std::size_t shaped = shapedLength(AttributedText::plain(huge, font), {kUnlimited, kUnlimited});
  const std::string shown = huge.substr(0, shaped) + std::string(kCutTextEnd);
  const Size box{355, kUnlimited};
  const double height = measureText(shown, font, box).height;
  ASSERT_LT(height, 2000);
  const auto draw = [&](const std::string& text) {
    CachedTextLayout kept;
    kept.layout(AttributedText::plain(text, font), box);
    Canvas canvas({375, height + 20}, 1);
    canvas.drawText(kept, {10, 10});
    return canvas.takeImage().pngData();
  };
  EXPECT_EQ(draw(huge), draw(shown));
  EXPECT_NE(draw(huge), draw(huge.substr(0, shaped)));
}

// Wherever the layout cuts a text, by its box's height, its number of
// lines or the bound of its work, and in whichever paragraph the cut
// falls, what shows ends in one ellipsis, after as much of the text as the
// last line holds; a text that fits, or hides only blank lines, shows no
// ellipsis. Drawn, the cut text is what its shown text draws.
TEST(Text, ATextCutShowsWhereItIsCut) {
  const Font font = Font::systemFont(16);
  const double line = font.lineHeight();
  const double width = 200;
  const std::string latin(kLatin);
  const std::string sentence(kSentence);
  const TextOptions tail{TextAlignment::Left, LineBreakMode::TruncateTail, 0};
  const auto lines = [](int count) { return TextOptions{TextAlignment::Left, LineBreakMode::TruncateTail, count}; };
  struct Row {
    const char* name;
    std::string text;
    Size box;
    TextOptions options;
    bool cut;
    int shownLines;
  };
  const std::vector<Row> rows = {
      {"one paragraph, by its lines", repeated(latin + " ", 6), {width, kUnlimited}, lines(2), true, 2},
      {"one paragraph, by its height", repeated(latin + " ", 6), {width, line * 3.5}, tail, true, 3},
      {"paragraphs, by their height", repeated(latin + "\n", 12), {width, line * 7.5}, tail, true, 7},
      {"paragraphs, by their lines", repeated(latin + "\n", 12), {width, kUnlimited}, lines(5), true, 5},
      {"paragraphs of Chinese, by their height", repeated(sentence + "\n", 30), {width, line * 20.5}, tail, true, 20},
      {"paragraphs of Chinese, cut at a paragraph's end", repeated("岚汐报事\n", 30), {width, line * 4}, tail, true, 4},
      {"paragraphs, one line each", repeated("岚汐报事\n", 30), {kUnlimited, kUnlimited}, lines(3), true, 3},
      {"paragraphs cut for their work", repeated("行\n", 3000), {width, kUnlimited}, tail, true, 0},
      {"one line cut for its work", repeated("x", 100000), {kUnlimited, kUnlimited}, tail, true, 1},
      {"characters of no width, cut for their lines", repeated("\u202E", 5000, "岚汐\n岚汐"), {width, line * 2.5}, tail,
       true, 1},
      {"blank lines hidden", "岚汐报事\n\n\n \n", {width, line * 1.5}, tail, false, 1},
      {"paragraphs that fit", repeated("岚汐报事\n", 3, "岚汐"), {width, line * 4}, tail, false, 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const AttributedText text = AttributedText::plain(row.text, font);
    const std::string shown = shownText(text, row.box, row.options);
    const std::size_t ellipses = std::count(shown.begin(), shown.end(), '\xa6') /* the last byte of "…" */;
    if (!row.cut) {
      EXPECT_EQ(ellipses, 0u) << shown;
      EXPECT_TRUE(row.text.starts_with(shown)) << shown;
      continue;
    }
    ASSERT_TRUE(shown.ends_with(kCutTextEnd)) << shown;
    EXPECT_EQ(ellipses, 1u) << shown;
    const std::string before = shown.substr(0, shown.size() - kCutTextEnd.size());
    EXPECT_FALSE(before.empty());
    EXPECT_TRUE(row.text.starts_with(before)) << shown;
    const Size size = measureText(text, row.box, row.options);
    if (row.shownLines > 0) EXPECT_NEAR(size.height, line * row.shownLines, 1e-6);
    EXPECT_LE(size.width, row.box.width);
    EXPECT_EQ(measureText(shown, font, {row.box.width, kUnlimited}, {}).height, size.height);
  }
  // Drawn, a text cut at a paragraph's end is what its shown text draws.
  const AttributedText paragraphs = AttributedText::plain(repeated("岚汐报事\n", 30), font);
  const Size box{width, line * 4};
  const auto draw = [&](const AttributedText& text, Size in) {
    CachedTextLayout kept;
    kept.layout(text, in, tail);
    Canvas canvas({width, box.height}, 2);
    canvas.drawText(kept, {0, 0});
    return canvas.takeImage().pngData();
  };
  EXPECT_TRUE(draw(paragraphs, box) ==
              draw(AttributedText::plain(shownText(paragraphs, box, tail), font), {width, kUnlimited}));
}

// A font of a size no face can be built at (a page's style asked for
// 100,000 pixels) never leaves the text engine or a canvas drawing nothing:
// it is built at the largest size there is, or left out, and every text
// after it draws, on that canvas and on the next.
TEST(Text, AFontTooLargeToBuildLeavesTheNextTextsDrawing) {
  const auto inked = [](Canvas& canvas) { return inkOf(canvas.image()).any(); };
  for (const double size : {1e6, 1e5 * 3, std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(size);
    const Font huge = Font::systemFont(size);
    EXPECT_TRUE(std::isfinite(measureText("岚汐大字", huge, kOpen).width));
    Canvas canvas({300, 100}, 3);
    canvas.save();
    canvas.drawText("岚汐大字", huge, Color::black(), {0, 0, 300, 100});
    canvas.restore();
    canvas.clear();
    canvas.drawText("之后", Font::systemFont(16), Color::black(), {0, 0, 300, 100});
    EXPECT_TRUE(inked(canvas));
    Canvas next({300, 100}, 2);
    next.drawText("下一屏", Font::systemFont(16), Color::black(), {0, 0, 300, 100});
    EXPECT_TRUE(inked(next));
  }
}
