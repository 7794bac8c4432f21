#include <gtest/gtest.h>

#include "news/SafeStyle.h"

namespace {

// A style attribute as the page's reading keeps it.
std::string safeDeclarations(std::string_view style) {
  std::vector<web::css::Declaration> kept;
  for (web::css::Declaration& declaration : web::css::readDeclarations(style))
    if (auto safe = safeDeclaration(std::move(declaration))) kept.push_back(std::move(*safe));
  return web::css::written(kept);
}

// Lengths the portal's styles give are kept within a sane range: a font
// size of 100,000 pixels made the text engine fail for the whole app.
TEST(SafeStyle, LengthsStayWithinASaneRange) {
  struct Row {
    const char* in;
    const char* out;
  };
  for (const Row& row : {
           Row{"font-size:100000px", "font-size:200px"},
           Row{"FONT-SIZE: 1e9PT", "font-size:150PT"},
           Row{"font-size:99999%", "font-size:1250%"},
           Row{"font-size:5000em;color:#100000", "font-size:12.5em;color:#100000"},
           Row{"font:bold 100000px/1.5 serif", "font:bold 200px/1.5 serif"},
           Row{"margin:-999999px 0 1e400px;width:100000%", "margin:-10000px 0 10000px;width:1000%"},
           Row{"line-height:100000;letter-spacing:-1e6px", "line-height:10;letter-spacing:-10000px"},
           Row{"font-size:16px;line-height:1.65;width:100%;padding:10px 0", "font-size:16px;line-height:1.65;width:100%;padding:10px 0"},
           Row{"color:rgb(255, 0, 0);background:url(http://p.test/a100000px.png)",
               "color:rgb(255, 0, 0);background:url(http://p.test/a100000px.png)"},
       }) {
    SCOPED_TRACE(row.in);
    EXPECT_EQ(safeDeclarations(row.in), row.out);
  }
}

}  // namespace
