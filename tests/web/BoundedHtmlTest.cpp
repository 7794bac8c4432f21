// Outside HTML read once with bounds: hostile nesting and parse errors
// come out as a well-formed page of bounded depth, and the page engine
// lays out and reads what is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/html/BoundedHtml.h"
#include "platform/html/MeasuredBoxes.h"
#include "platform/html/TableGrids.h"
#include "platform/pageengine/PageDocument.h"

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

// The engine's work by depth, as the bounds reckon it: each element's
// depth, some 16 times a character's, and each character's.
double depthWork(const std::string& html) {
  double work = 0;
  int depth = 0;
  for (std::size_t at = 0; at < html.size(); ++at) {
    if (html[at] == '<') {
      const std::size_t end = html.find('>', at);
      if (html[at + 1] == '/') {
        --depth;
      } else if (html[at + 1] != '!') {
        work += HtmlBounds::kElementWork * depth;
        if (!html.substr(at, end - at).starts_with("<img")) ++depth;
      }
      at = end;
    } else if ((static_cast<unsigned char>(html[at]) & 0xC0) != 0x80) {
      work += depth;
    }
  }
  return work;
}

// The engine's work grows with the sum of every node's depth: 19,000
// paragraphs 250 deep took it 8 s to read and lay out. Such a page is
// written shallower, its words kept; a deep page of few nodes is not.
TEST(BoundedHtmlTest, APageDeepAndWideIsWrittenShallowerWithAllItsWords) {
  for (const bool fragment : {false, true}) {
    SCOPED_TRACE(fragment);
    const std::string out =
        web::boundedHtml(repeated("<div>", 250) + repeated("<p>字</p>", 19000), {.fragment = fragment});
    EXPECT_LE(depthWork(fragment ? "<html><body>" + out + "</body></html>" : out), HtmlBounds::kMaxDepthWork);
    EXPECT_EQ(count(out, "字"), 19000u);
  }
  EXPECT_EQ(count(web::boundedHtml(repeated("<div>", 250) + repeated("<p>字</p>", 20)), "<p>"), 20u);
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
      {"floats by a style sheet's class", "<style>@media print { p { color: red } } p > .f:hover { float: left !important }</style>" +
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

// The page engine reads the page as written, so what it is handed holds
// only what the bound read: no drawing or formula whose parts it would lay
// out as tables, no class or id name it splits otherwise than CSS, and
// style sheets written rule by rule from their reading, so that no brace,
// comment, escape or at-rule is read two ways.
TEST(BoundedHtmlTest, TheEngineIsHandedOnlyWhatTheBoundRead) {
  struct Row {
    const char* name;
    std::string html;
    std::vector<std::string> holds;
    std::vector<std::string> lacks;
  };
  const std::string nested = repeated("<div class=\"t\">字 ", 16);
  const Row rows[] = {
      {"row groups in a drawing", "<svg>" + repeated("<tbody>图 ", 16), {}, {"<svg", "<tbody", "图"}},
      {"row groups in a formula", "<math>" + repeated("<tbody><tr><td>式 ", 16), {"式 式 式"}, {"<math", "<tbody", "<td"}},
      {"a style sheet in a drawing", "<svg><style>.t{display:table}</style></svg>" + nested, {}, {"display"}},
      {"a class with a bang", "<style>.t!x{display:table}.ok{color:red}</style><div class=\"t!x ok\">字</div>",
       {"<style>.ok{color:red}</style>", "<div class=\"ok\">"}, {"t!x"}},
      {"a class with a slash", "<style>.a/b,.c{display:table}</style><p class=\"a/b\">字</p>",
       {"<style>.c{display:table}</style>", "<p>字"}, {"a/b"}},
      {"sixteen classes at most, of 64 letters at most",
       "<style>." + std::string(65, 'n') + "{color:red}</style><p class=\"" + std::string(65, 'n') +
           " c1 c2 c3 c4 c5 c6 c7 c8 c9 c10 c11 c12 c13 c14 c15 c16 c17\">字</p>",
       {"<style></style>", "<p class=\"c1 c2 c3 c4 c5 c6 c7 c8 c9 c10 c11 c12 c13 c14 c15 c16\">"}, {"nnn", "c17"}},
      {"ids read alike or none", "<p id=\"1x\">甲</p><p id=\"--y\">乙</p><p id=\"main-2\">丙</p>",
       {"<p>甲", "<p>乙", "<p id=\"main-2\">丙"}, {"1x", "--y"}},
      {"a brace in a rule", "<style>.t{display:table;x{}</style>" + nested, {"<style>.t{display:table}</style>"}, {"x{"}},
      {"comments, at-rules and an unclosed block",
       "<style>/* } */ .a { color : red } @media screen{.b{color:blue}} @import \"x.css\"; .c{color:green</style>",
       {"<style>.a{color:red}.c{color:green}</style>"}, {"@", ".b"}},
      {"strings hold what they hold", "<style>p{font-family:\"a/*b\";color:red}q{font:12px \"黑 体\"}</style>",
       {"<style>p{color:red}q{font:12px \"黑 体\"}</style>"}, {"a/*b"}},
      {"escapes and what could end the element",
       "<style>.a\\62{color:red} p{content:\"\\7d\";color:blue} q{content:\"&lt;/style&gt;\"}</style>",
       {"<style>p{color:blue}</style>"}, {"62", "7d", "q{"}},
      {"a style attribute", "<p style=\"color:red/*;display:table*/;margin : 0  2px ! IMPORTANT;x{}\">字</p>",
       {"<p style=\"color:red;margin:0 2px!important\">"}, {"table", "x{"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string out = web::boundedHtml(row.html);
    for (const std::string& held : row.holds) EXPECT_NE(out.find(held), std::string::npos) << held << "\n" << out;
    for (const std::string& lacked : row.lacks) EXPECT_EQ(out.find(lacked), std::string::npos) << lacked << "\n" << out;
    // A rule that reaches the engine is one the bound reckoned with.
    if (out.find(".t{display:table}") != std::string::npos)
      EXPECT_EQ(markedNesting(out, {"class=\"t\""}), HtmlBounds::kMaxMeasuredDepth);
    EXPECT_EQ(web::boundedHtml(out), out);  // read again, alike
  }
}

// Matching a selector walks every ancestor at a descendant step and every
// earlier sibling at a general sibling one, at each step again from each
// element the last matched: one rule over 100 nested divs or 500
// paragraphs held a page screen over a minute. Such a rule goes; what a
// newsroom's pages use stays, and the page's selectors all told stay
// within one budget.
TEST(BoundedHtmlTest, CostlySelectorsGoAndANewsroomsStay) {
  const std::string ordinary = ".content p{line-height:1.6}.article img{width:100%}div.caption > span{color:#666}"
                               "h1 + p{font-weight:bold}.main .content .text p:first-child{margin:0}"
                               "ul li a:hover,.nav>li:nth-child(2n+1){color:red}";
  std::string article = "<div class=\"main\"><div class=\"article\"><h1>题</h1><p>导语</p><div class=\"content\">"
                        "<div class=\"text\">";
  for (int i = 0; i < 60; ++i)
    article += "<p>段落<b>粗</b></p><div class=\"caption\"><span>图注</span></div><ul class=\"nav\"><li><a>链</a></li></ul>";
  article += "</div></div></div></div>";
  const std::string written = web::boundedHtml("<style>" + ordinary + "</style>" + repeated("<div>", 12) + article);
  EXPECT_NE(written.find("<style>.content p{line-height:1.6}.article img{width:100%}div.caption>span{color:#666}"
                         "h1+p{font-weight:bold}.main .content .text p:first-child{margin:0}"
                         "ul li a:hover,.nav>li:nth-child(2n+1){color:red}</style>"),
            std::string::npos)
      << written.substr(0, 600);

  struct Row {
    const char* name;
    std::string html;
    std::string dropped;
  };
  const Row rows[] = {
      {"descendant steps over nested divs", repeated("<div>", 100) + "字", ".x div div div div div"},
      {"sibling steps over paragraphs", "<div>" + repeated("<p>字</p>", 500) + "</div>", ".x~p~p~p"},
      {"two sibling steps over more", "<div>" + repeated("<p>字</p>", 1000) + "</div>", ".x~p~p"},
      {"a place among many siblings", "<div>" + repeated("<p>字</p>", 20000) + "</div>", "p:nth-child(2n)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string out = web::boundedHtml("<style>.content p{color:red}" + row.dropped + "{color:red}</style>" + row.html);
    EXPECT_NE(out.find("<style>.content p{color:red}</style>"), std::string::npos) << out.substr(0, 200);
  }

  // 20,000 rules, each tried on every element: the first ones stay.
  std::string rules;
  for (int i = 0; i < 20000; ++i) rules += ".c" + std::to_string(i) + " div{color:red}";
  const std::string out = web::boundedHtml("<style>" + rules + "</style>" + repeated("<div class=\"c0\">", 200) + "字");
  EXPECT_EQ(out.find("<style>.c0 div{color:red}.c1 div{color:red}"), out.find("<style>"));
  EXPECT_LT(count(out, "{color:red}"), 2000u);
}

// Which tags the engine lays out more than once comes from its defaults:
// a select or a button is an inline-block there, a table's parts are their
// table's box within it and one of their own out of it.
TEST(BoundedHtmlTest, MeasuredTagsComeFromTheEnginesDefaults) {
  const web::MeasuredBoxes boxes;
  const std::vector<std::string> none;
  const std::vector<web::css::Declaration> plain;
  struct Row {
    const char* tag;
    bool inItsTable;
    unsigned kind;
  };
  for (const Row& row : {Row{"table", false, web::MeasuredBoxes::measured}, Row{"select", false, web::MeasuredBoxes::measured},
                         Row{"button", false, web::MeasuredBoxes::measured}, Row{"textarea", false, web::MeasuredBoxes::measured},
                         Row{"td", true, web::MeasuredBoxes::none}, Row{"tbody", false, web::MeasuredBoxes::measured},
                         Row{"caption", false, web::MeasuredBoxes::measured}, Row{"div", false, web::MeasuredBoxes::none},
                         Row{"span", false, web::MeasuredBoxes::none}}) {
    SCOPED_TRACE(row.tag);
    EXPECT_EQ(boxes.mayBe({row.tag, "", &none, &plain, row.inItsTable}), row.kind);
  }
}

// Floats side by side in one box cost the engine the cube of their number:
// past the page's bound they go flat, their text kept.
TEST(BoundedHtmlTest, FloatsPastThePagesBoundGoFlatWithTheirText) {
  const std::string out = web::boundedHtml(repeated("<div style=\"float:left\"><b>字</b></div>", 2000));
  EXPECT_EQ(count(out, "float:left"), HtmlBounds::kMaxFloats);
  EXPECT_EQ(count(out, "字"), 2000u);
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
                           "http://x.test/");
    const graphics::Size size = page.layout(375, 600);
    EXPECT_GT(size.height, 0);
    EXPECT_EQ(page.links().find("之后"), std::optional<std::string>("http://x.test/after"));
  }
}

}  // namespace
