#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "platform/pageengine/PageDocument.h"
#include "platform/pagewire/PageDrawing.h"
#include "support/ProcessState.h"

namespace {

// The same words in two colours, and again further down.
const char* kPage =
    "<html><body style=\"margin:0;font-size:30px;line-height:40px\">"
    "<p style=\"margin:0;color:#ff0000\">岚汐 news</p>"
    "<p style=\"margin:0;color:#0000ff\">岚汐 news</p>"
    "<p style=\"margin:0;color:#ff0000\">岚汐 news 岚汐 news</p></body></html>";

graphics::Image drawn(web::PageDocument& page, int width) {
  const graphics::Size size = page.layout(width, 300);
  graphics::Canvas canvas(size, 2);
  page.drawing().draw(canvas, {{0, 0}, size}, [](const std::string&) { return graphics::Image{}; });
  return canvas.takeImage();
}

bool samePixels(const graphics::Image& a, const graphics::Image& b) {
  if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return false;
  for (int y = 0; y < a.pixelHeight(); ++y) {
    if (std::memcmp(a.pixelData() + y * a.bytesPerRow(), b.pixelData() + y * b.bytesPerRow(), a.pixelWidth() * 4) != 0)
      return false;
  }
  return true;
}

// How many strongly red and strongly blue pixels a band of rows holds.
std::pair<int, int> inks(const graphics::Image& image, int top, int bottom) {
  int red = 0, blue = 0;
  for (int y = top; y < bottom && y < image.pixelHeight(); ++y)
    for (int x = 0; x < image.pixelWidth(); ++x) {
      const graphics::Color c = image.pixelAt(x, y);
      red += c.alpha > 0.8 && c.red > 0.8 && c.blue < 0.2;
      blue += c.alpha > 0.8 && c.blue > 0.8 && c.red < 0.2;
    }
  return {red, blue};
}

}  // namespace

// A page keeps each word laid out between layouts and frames; drawn again,
// and laid out again at other widths, it shows what a new page shows, each
// word in its own paragraph's colour.
TEST(PageDrawingTest, KeptWordsDrawAsANewPageDoesInEachParagraphsColour) {
  harness::resetProcessState();
  web::PageDocument page(kPage, "about:blank");
  const graphics::Image first = drawn(page, 300);
  EXPECT_TRUE(samePixels(drawn(page, 300), first));
  for (const int width : {120, 300}) {
    web::PageDocument fresh(kPage, "about:blank");
    EXPECT_TRUE(samePixels(drawn(page, width), drawn(fresh, width))) << width;
  }
  // Rows of the first two paragraphs, a 40-point line each at 2 pixels a point.
  const auto [redInFirst, blueInFirst] = inks(first, 0, 80);
  const auto [redInSecond, blueInSecond] = inks(first, 80, 160);
  EXPECT_GT(redInFirst, 100);
  EXPECT_EQ(blueInFirst, 0);
  EXPECT_GT(blueInSecond, 100);
  EXPECT_EQ(redInSecond, 0);
  harness::resetProcessState();
}

// Each text piece takes its transform from the nearest of its ancestors
// that gives one, however the paragraphs and blocks around it nest: drawn,
// it is the same as the text written so.
TEST(PageDrawingTest, TextIsTransformedAsItsNearestAncestorSays) {
  harness::resetProcessState();
  const std::string body = "<html><body style=\"margin:0;font-size:20px\">";
  const std::vector<std::pair<std::string, std::string>> pages = {
      {"<div style=\"text-transform:uppercase\"><p>news 岚汐 of today</p></div>", "<div><p>NEWS 岚汐 OF TODAY</p></div>"},
      {"<div style=\"text-transform:uppercase\"><div><p>news</p> day<p style=\"text-transform:none\">news</p></div></div>",
       "<div><div><p>NEWS</p> DAY<p>news</p></div></div>"},
      {"<p style=\"text-transform:lowercase\">NEWS <b style=\"text-transform:uppercase\">day</b> OF</p>",
       "<p>news <b>DAY</b> of</p>"},
      {"<div style=\"text-transform:capitalize\"><p style=\"text-transform:inherit\">news of day</p>news</div>",
       "<div><p>News Of Day</p>News</div>"},
      {"<style>.up p{text-transform:uppercase}</style><div class=\"up\"><p>news</p><div>day</div></div>",
       "<div><p>NEWS</p><div>day</div></div>"},
  };
  for (const auto& [styled, written] : pages) {
    web::PageDocument transformed(body + styled + "</body></html>", "about:blank");
    web::PageDocument plain(body + written + "</body></html>", "about:blank");
    EXPECT_TRUE(samePixels(drawn(transformed, 300), drawn(plain, 300))) << styled;
  }
  harness::resetProcessState();
}

// Glyphs never drawn before cost the text engine their rasterising, many
// times their layout: a frame reckons them in its work, so that a screen
// of new characters is drawn over more frames than one of known ones.
TEST(PageDrawingTest, GlyphsNeverDrawnBeforeCountInAFramesWork) {
  std::string text;  // too long to be kept laid out: laid out each time
  for (char32_t c = 0x9F00; c < 0x9F00 + 120; ++c) {
    text += static_cast<char>(0xE0 | (c >> 12));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
  web::PageDrawing drawing;
  drawing.word(text, graphics::Font::named("sans", 11.5), {0, 0, 0, 1}, {0, 0}, {0, 0, 2000, 20});
  const auto nothing = [](const std::string&) { return graphics::Image{}; };
  graphics::Canvas canvas({100, 100}, 2);
  const double first = drawing.draw(canvas, {0, 0, 100, 100}, nothing).work;
  const double again = drawing.draw(canvas, {0, 0, 100, 100}, nothing).work;
  EXPECT_GT(first, 2 * again);
}

// A frame draws the items near what shows, within its work however many a
// page piles in one place, each in its clip; what it leaves, a drawing
// taken up from where it stopped draws.
TEST(PageDrawingTest, AFrameDrawsWhatMeetsItWithinItsBudgetEachItemInItsClip) {
  web::PageDrawing drawing;
  drawing.pushClip({0, 0, 50, 50});
  drawing.fill({0, 0, 100, 100}, 0, {1, 0, 0, 1});
  drawing.popClip();
  drawing.fill({0, 5000, 100, 100}, 0, {0, 0, 1, 1});
  drawing.pushClip({0, 0, 10, 10});
  drawing.fill({20, 20, 10, 10}, 0, {0, 1, 0, 1});  // wholly clipped away
  drawing.popClip();
  EXPECT_EQ(drawing.items(), 2u);
  const auto nothing = [](const std::string&) { return graphics::Image{}; };
  graphics::Canvas canvas({100, 100});
  EXPECT_EQ(drawing.draw(canvas, {0, 0, 100, 100}, nothing).next, drawing.items());
  const graphics::Image shown = canvas.takeImage();
  EXPECT_EQ(shown.pixelAt(25, 25), (graphics::Color{1, 0, 0, 1}));
  EXPECT_EQ(shown.pixelAt(75, 75).alpha, 0);

  // A fill of the whole 100-point frame is some three units of work.
  web::PageDrawing piled;
  for (int i = 0; i < web::PageDrawing::kFrameWork; ++i) piled.fill({0, 0, 100, 100}, 0, {0, 0, 0, 1});
  graphics::Canvas another({100, 100});
  const web::PageDrawing::Drawn first = piled.draw(another, {0, 0, 100, 100}, nothing);
  EXPECT_LT(first.next, piled.items());
  EXPECT_GE(first.work, web::PageDrawing::kFrameWork);
  EXPECT_EQ(piled.draw(another, {0, 0, 100, 100}, nothing, first.next, 0).next, first.next);  // no work left
  const web::PageDrawing::Drawn rest = piled.draw(another, {0, 0, 100, 100}, nothing, first.next, 1e9);
  EXPECT_EQ(rest.next, piled.items());
  EXPECT_EQ(piled.draw(another, {0, 150, 100, 100}, nothing).next, piled.items());  // none meets it
}

namespace {

// The markers a page's drawing holds, in order: its items' words hold no
// full stop.
std::vector<std::string> markersOf(const std::string& body) {
  web::PageDocument page("<html><body>" + body + "</body></html>", "about:blank");
  page.layout(375, 600);
  const web::PageDrawing drawing = page.drawing();
  std::vector<std::string> markers;
  for (const std::string_view text : drawing.texts())
    if (text.ends_with(".")) markers.emplace_back(text);
  return markers;
}

std::string items(int count) {
  std::string html;
  for (int i = 0; i < count; ++i) html += "<li>条</li>";
  return html;
}

}  // namespace

// Twenty lists of ten items numbered from 1,999,999,999 in Roman numerals
// would be written as two million letters each: they are drawn in digits.
TEST(PageDrawingTest, RomanMarkersPastTheNumeralsAreDrawnInDigits) {
  harness::resetProcessState();
  std::string body = "<style>li{list-style-type:lower-roman}</style>";
  for (int list = 0; list < 20; ++list) body += "<ol start=\"1999999999\">" + items(10) + "</ol>";
  const std::vector<std::string> markers = markersOf(body);
  ASSERT_EQ(markers.size(), 200u);
  for (std::size_t i = 0; i < markers.size(); ++i)
    EXPECT_EQ(markers[i], std::to_string(1999999999 + i % 10) + ".") << i;
  harness::resetProcessState();
}

// Markers show their numbers as the list's style writes them within its
// range, and in digits past it, wherever the style comes from; the
// numbers a page gives stay within int, read as HTML reads them.
TEST(PageDrawingTest, ListMarkersAreTheirNumbersWithinTheirStylesRange) {
  harness::resetProcessState();
  struct Row {
    std::string body;
    std::vector<std::string> markers;
  };
  const std::string roman = "<style>li{list-style-type:lower-roman}</style>";
  const std::vector<Row> rows = {
      {"<ol>" + items(3) + "</ol>", {"1.", "2.", "3."}},
      {roman + "<ol>" + items(4) + "</ol>", {"i.", "ii.", "iii.", "iv."}},
      {roman + "<ol start=\"3998\">" + items(3) + "</ol>", {"mmmcmxcviii.", "mmmcmxcix.", "4000."}},
      {"<ol start=\"3999\"><li style=\"list-style-type:upper-roman\">条</li>"
       "<li style=\"list-style-type:upper-roman\">条</li></ol>",
       {"MMMCMXCIX.", "4000."}},
      {"<ol style=\"list-style-type:upper-roman\" start=\"3999\">" + items(2) + "</ol>", {"MMMCMXCIX.", "4000."}},
      {roman + "<ol start=\"0\">" + items(2) + "</ol>", {"0.", "i."}},
      {roman + "<ol start=\"2147483647\">" + items(10) + "</ol>", std::vector<std::string>(10, "2147483647.")},
      {"<ol start=\"2147483646\">" + items(3) + "</ol>", {"2147483646.", "2147483647.", "2147483647."}},
      {"<ol start=\"-2147483648\">" + items(2) + "</ol>", {"-2147483648.", "-2147483647."}},
      {"<ol start=\"99999999999999999999\">" + items(2) + "</ol>", {"2147483647.", "2147483647."}},
      {"<ol start=\"-99999999999999999999\">" + items(1) + "</ol>", {"-2147483648."}},
      {"<ol start=\" 12th\">" + items(2) + "</ol>", {"12.", "13."}},
      {"<ol start=\"many\">" + items(2) + "</ol>", {"1.", "2."}},
      {"<ol><li value=\"99999999999999999999\">条</li><li value=\"-5\">条</li></ol>", {"1.", "2."}},
      {"<div style=\"display:list-item;list-style-type:lower-roman\" list_index=\"1999999999\">条</div>", {"0."}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.body);
    EXPECT_EQ(markersOf(row.body), row.markers);
  }
  harness::resetProcessState();
}
