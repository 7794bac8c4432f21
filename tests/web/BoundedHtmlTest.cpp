// Outside HTML read once with bounds: hostile nesting and parse errors
// come out as a well-formed page of bounded depth, and the page engine
// lays out and reads what is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/web/BoundedHtml.h"
#include "platform/web/Page.h"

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

TEST(BoundedHtmlTest, InputPastTheCapIsNotRead) {
  const std::string big = std::string(HtmlBounds::kMaxInputBytes - 1, 'a') + "bcd";
  EXPECT_EQ(web::boundedHtml(big, {.fragment = true}), std::string(HtmlBounds::kMaxInputBytes - 1, 'a') + "b");
}

TEST(BoundedHtmlTest, APageKeepsItsHeadAndDoctypeAndTheEngineDropsNoText) {
  EXPECT_EQ(web::boundedHtml("<!doctype html><title>T</title><style>p>b{color:red}</style><p>x"),
            "<!DOCTYPE html><html><head><title>T</title><style>p>b{color:red}</style></head>"
            "<body><p>x</p></body></html>");
}

TEST(BoundedHtmlTest, ThePageEngineLaysOutHostilePagesAndFindsTheLinkAfterThem) {
  for (const std::string& tag : {"div", "b", "span"}) {
    SCOPED_TRACE(tag);
    const std::string hostile = repeated("<" + tag + ">", 50000) + "深处" + repeated("</" + tag + ">", 50000);
    web::Page page("<html><body>" + hostile + "<a href=\"http://x.test/after\">之后</a></body></html>",
                   "http://x.test/", [] {});
    const graphics::Size size = page.layout(375, 600);
    EXPECT_GT(size.height, 0);
    EXPECT_EQ(page.findLink("之后"), std::optional<std::string>("http://x.test/after"));
  }
}

}  // namespace
