// Outside HTML read once with bounds: hostile nesting and parse errors
// come out as a well-formed page of bounded depth, and the page engine
// lays out and reads what is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/web/BoundedHtml.h"
#include "platform/web/PageDocument.h"
#include "platform/web/TableGrids.h"

namespace {

using web::HtmlBounds;

std::string repeated(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// The deepest nesting of the written tags (void elements and raw text
// aside, which the cases here do not hold).
int depthOf(const std::string& html) {
  int depth = 0, deepest = 0;
  for (std::size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
    if (html.compare(at, 2, "</") == 0) --depth;
    else if (html.compare(at, 2, "<!") != 0) deepest = std::max(deepest, ++depth);
  }
  return deepest;
}

std::size_t count(const std::string& text, const std::string& piece) {
  std::size_t n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

// The cells of the grids of the written tables (none nested): rows times
// the widest row's columns, a cell as many as it spans.
std::size_t gridCells(const std::string& html) {
  std::size_t cells = 0;
  for (std::size_t table = html.find("<table>"); table != std::string::npos; table = html.find("<table>", table + 1)) {
    const std::size_t end = html.find("</table>", table);
    std::size_t rows = 0, widest = 0;
    for (std::size_t tr = html.find("<tr>", table); tr < end; tr = html.find("<tr>", tr + 1)) {
      ++rows;
      std::size_t columns = 0;
      const std::size_t rowEnd = html.find("</tr>", tr);
      for (std::size_t cell = html.find("<t", tr + 1); cell < rowEnd; cell = html.find("<t", cell + 1)) {
        const std::size_t span = html.find("colspan=\"", cell);
        const std::size_t tagEnd = html.find('>', cell);
        columns += span < tagEnd ? std::stoul(html.substr(span + 9)) : 1;
      }
      widest = std::max(widest, columns);
    }
    cells += rows * widest;
  }
  return cells;
}

TEST(BoundedHtmlTest, HostileNestingAndErrorsComeOutBoundedWithTheirTextAndWellFormed) {
  struct Row {
    const char* name;
    std::string html;
    const char* text;
  };
  const Row rows[] = {
      {"90,000 nested divs", repeated("<div>", 90000) + "深处" + repeated("</div>", 90000) + "<p>之后</p>", "之后"},
      {"200,000 unclosed b", repeated("<b>", 200000) + "未闭合", "未闭合"},
      {"8,000 nested spans", repeated("<span>", 8000) + "内联" + repeated("</span>", 8000), "内联"},
      {"mis-nested tables", repeated("<table><td><i><p>", 3000) + "表", "表"},
      {"formatting reopened in every paragraph", repeated("<p><b id=1>x</p><p><i class=2>y</p>", 20000) + "尾", "尾"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string out = web::boundedHtml(row.html, {.fragment = true});
    EXPECT_LE(depthOf(out), HtmlBounds::kMaxDepth);
    EXPECT_NE(out.find(row.text), std::string::npos);
    EXPECT_LE(count(out, "</"), HtmlBounds::kMaxElements);
    // Well-formed: read again, it comes out as it went in.
    EXPECT_EQ(web::boundedHtml(out, {.fragment = true}), out);
  }
}

// The deepest nesting of the written elements whose start tag holds one
// of the marks, counting those elements only.
int markedNesting(const std::string& html, const std::vector<std::string>& marks) {
  std::vector<bool> open;
  int marked = 0, deepest = 0;
  for (std::size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
    const std::string tag = html.substr(at, html.find('>', at) + 1 - at);
    if (tag.starts_with("</")) {
      marked -= open.back();
      open.pop_back();
    } else if (!tag.starts_with("<!") && !tag.starts_with("<img")) {
      open.push_back(std::any_of(marks.begin(), marks.end(), [&](const std::string& m) { return tag.find(m) != std::string::npos; }));
      deepest = std::max(deepest, marked += open.back());
    }
  }
  return deepest;
}

// Boxes the page engine lays out more than once to find their width (a
// table's cells, floats, inline-blocks), nested, multiply its work by two
// or three a level: 18 nested tables held the main loop half a minute,
// 1,000 never let it go.
TEST(BoundedHtmlTest, BoxesLaidOutMoreThanOnceNestPastTheBoundFlattenedWithTheirText) {
  struct Row {
    const char* name;
    std::string html;
    std::vector<std::string> marks;
  };
  const Row rows[] = {
      {"18 nested tables", repeated("<table><tr><td>字 ", 18) + "深处" + repeated("</td></tr></table>", 18), {"<table"}},
      {"1,000 nested tables", repeated("<table><tr><td>字 ", 1000) + "深处", {"<table"}},
      {"tables in captions", repeated("<table><caption>字 ", 50) + "深处", {"<table"}},
      {"cells by their style", repeated("<div style=\"DISPLAY : Table-Cell\">字 ", 50) + "深处", {"style="}},
      {"floats by a style sheet's class", "<style>@media screen { p > .f:hover { float: left !important } }</style>" +
       repeated("<div class=\"a f\">字 ", 50) + "深处", {"class="}},
      {"inline-blocks by an id and by default",
       "<style>/* { */ #i { display: inline-block }</style>" + repeated("<div id=\"I\"><button>字 ", 50) + "深处",
       {"id=", "<button"}},
      {"anything by a rule for all", "<style>[title]{display:inline-table}</style>" + repeated("<span>字 ", 50) + "深处",
       {"<span"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string out = web::boundedHtml(row.html);
    EXPECT_EQ(markedNesting(out, row.marks), HtmlBounds::kMaxMeasuredDepth) << out.substr(0, 600);
    EXPECT_EQ(count(out, "字"), count(row.html, "字"));
    EXPECT_NE(out.find("深处"), std::string::npos);
    EXPECT_TRUE(web::boundedHtml(out) == out);  // well-formed
  }
}

// Two tables one in the other, as an article may hold, are kept, and a
// third within them goes flat with all its parts, which would otherwise
// close the cell it stands in. Boxes that nest nothing stay whatever their
// depth: a picture, a generated box; an absolutely placed box is laid out
// once.
TEST(BoundedHtmlTest, OrdinaryTablesAndBoxesThatNestNothingAreKept) {
  const std::string inner = "<table><tbody><tr><td>甲</td><td>乙</td></tr></tbody></table>";
  const std::string outer = "<table><tbody><tr><td>" + inner + "</td><td>丙</td></tr></tbody></table>";
  EXPECT_EQ(web::boundedHtml(outer, {.fragment = true}), outer);

  const std::string third = "<table><caption>题</caption><colgroup><col></colgroup><thead><tr><th>头</th></tr></thead>"
                            "<tbody><tr><td>甲</td><td>乙</td></tr></tbody></table>";
  EXPECT_EQ(web::boundedHtml("<table><tr><td><table><tr><td>" + third + "</td><td>丁</td></tr></table>",
                             {.fragment = true}),
            "<table><tbody><tr><td><table><tbody><tr><td>题头甲乙</td><td>丁</td></tr></tbody></table></td></tr></tbody>"
            "</table>");

  const std::string leaves = "<style>p::before{float:left}</style><table><tbody><tr><td><table><tbody><tr><td>"
                             "<p style=\"position:absolute\"><img style=\"float:left\" src=\"a.png\">字</p>"
                             "</td></tr></tbody></table></td></tr></tbody></table>";
  const std::string written = web::boundedHtml(leaves);
  EXPECT_NE(written.find("<p style=\"position:absolute\"><img style=\"float:left\" src=\"a.png\">字</p>"),
            std::string::npos)
      << written;
}

TEST(BoundedHtmlTest, InputPastTheCapIsNotRead) {
  const std::string big = std::string(HtmlBounds::kMaxInputBytes - 1, 'a') + "bcd";
  EXPECT_EQ(web::boundedHtml(big, {.fragment = true}), std::string(HtmlBounds::kMaxInputBytes - 1, 'a') + "b");
}

TEST(BoundedHtmlTest, APageKeepsItsHeadAndDoctypeAndTheEngineDropsNoText) {
  EXPECT_EQ(web::boundedHtml("<!doctype html><title>T</title><style>p>b{color:red}</style><p>x"),
            "<!DOCTYPE html><html><head><title>T</title><style>p>b{color:red}</style></head>"
            "<body><p>x</p></body></html>");
}

TEST(BoundedHtmlTest, SpansAreWrittenAsHtmlReadsThemWithinItsCaps) {
  struct Row {
    const char* written;
    const char* read;
  };
  for (const Row& row : {Row{"99999999", "1000"}, Row{"1000", "1000"}, Row{" +7cols", "7"}, Row{"0", "1"},
                         Row{"-3", "1"}, Row{"many", "1"}, Row{"", "1"}, Row{"99999999999999999999999", "1000"}}) {
    SCOPED_TRACE(row.written);
    const std::string out =
        web::boundedHtml(std::string("<table><tr><td colspan=\"") + row.written + "\">x</td></tr></table>", {.fragment = true});
    EXPECT_NE(out.find(std::string("<td colspan=\"") + row.read + "\">x</td>"), std::string::npos) << out;
  }
  EXPECT_NE(web::boundedHtml("<table><tr><th rowspan=\"70000\">x</th><td ROWSPAN=0>y</td></tr></table>", {.fragment = true})
                .find("<th rowspan=\"65534\">x</th><td rowspan=\"1\">y</td>"),
            std::string::npos);
}

// The engine keeps a cell for each column of each row, the widest row
// giving the columns of all: rows past the page's budget lose their tags,
// not their text.
TEST(BoundedHtmlTest, TableGridsStayWithinThePageBudgetAndKeepTheirText) {
  struct Row {
    const char* name;
    std::string html;
  };
  const Row rows[] = {
      {"a wide first row", "<table><tr><td colspan=1000>宽</td></tr>" + repeated("<tr><td>行</td></tr>", 2000) + "</table>"},
      {"a wide last row", "<table>" + repeated("<tr><td>行</td></tr>", 9000) + "<tr>" + repeated("<td>格</td>", 9000) + "</tr></table>"},
      {"five tables", repeated("<table><tr><td colspan=\"1000000\">五</td></tr>" + repeated("<tr><td>行</td></tr>", 100) + "</table>", 5)},
      {"spans held down many rows", "<table><tr>" + repeated("<td rowspan=65534 colspan=1000>下</td>", 3) + "</tr>" +
       repeated("<tr><td>行</td></tr>", 500) + "</table>"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string out = web::boundedHtml(row.html, {.fragment = true});
    EXPECT_LE(gridCells(out), web::TableGrids::kMaxCells);
    EXPECT_EQ(count(out, "行") + count(out, "格") + count(out, "宽") + count(out, "五") + count(out, "下"),
              count(row.html, "行") + count(row.html, "格") + count(row.html, "宽") + count(row.html, "五") +
                  count(row.html, "下"));
  }
  // An ordinary table is written whole.
  const std::string table = "<table><tr><th colspan=\"2\">表</th></tr><tr><td>甲</td><td>乙</td></tr></table>";
  EXPECT_EQ(web::boundedHtml(table, {.fragment = true}),
            "<table><tbody><tr><th colspan=\"2\">表</th></tr><tr><td>甲</td><td>乙</td></tr></tbody></table>");
}

// Raw text under svg or math is written escaped: read again, the parser may
// put its element in their namespace, where raw text would be markup.
TEST(BoundedHtmlTest, MarkupInRawTextUnderSvgOrMathStaysTextWhenReadAgain) {
  for (const char* vector : {"<math><mtext><table><mglyph><style><img src=\"http://outside.test/x.png\">",
                             "<svg><foreignObject><table><mglyph><style><img src=\"http://outside.test/x.png\">",
                             "<math><mtext><table><mglyph><xmp><img src=\"http://outside.test/x.png\">"}) {
    SCOPED_TRACE(vector);
    const std::string once = web::boundedHtml(vector);
    EXPECT_EQ(web::boundedHtml(once).find("<img"), std::string::npos) << once;
  }
}

TEST(BoundedHtmlTest, ThePageEngineLaysOutHostilePagesAndFindsTheLinkAfterThem) {
  const std::vector<std::string> hostilePages = {
      repeated("<div>", 50000) + "深处" + repeated("</div>", 50000),
      repeated("<b>", 50000) + "深处" + repeated("</b>", 50000),
      repeated("<span>", 50000) + "深处" + repeated("</span>", 50000),
      "<table><tr><td colspan=\"99999999\" rowspan=\"99999999\">宽</td></tr></table>" +
          repeated("<table><tr><td colspan=\"1000000\">五</td></tr></table>", 5),
      "<table>" + repeated("<tr><td>行</td></tr>", 9000) + "<tr>" + repeated("<td>格</td>", 9000) + "</tr></table>",
  };
  for (const std::string& hostile : hostilePages) {
    SCOPED_TRACE(hostile.substr(0, 60));
    web::PageDocument page("<html><body>" + hostile + "<a href=\"http://x.test/after\">之后</a></body></html>",
                           "http://x.test/", std::make_shared<web::PageImages>(nullptr));
    const graphics::Size size = page.layout(375, 600);
    EXPECT_GT(size.height, 0);
    EXPECT_EQ(page.links().find("之后"), std::optional<std::string>("http://x.test/after"));
  }
}

}  // namespace
