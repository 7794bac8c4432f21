#include <gtest/gtest.h>
#include <gumbo.h>
#include <httplib.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "portal-sim/PortalSim.h"
#include "portal-sim/SimControl.h"

using namespace portalsim;

namespace {

using IsOfKind = std::function<bool(const GumboElement&)>;

// Elements of a kind: how many, and the most of them nested one in the
// next.
struct Nest {
  IsOfKind is;
  int deepest;
  int count;
};

void countNest(const GumboNode& node, const IsOfKind& is, int run, Nest& found) {
  if (node.type != GUMBO_NODE_ELEMENT) return;
  if (is(node.v.element)) {
    ++found.count;
    found.deepest = std::max(found.deepest, ++run);
  } else {
    run = 0;
  }
  const GumboVector& children = node.v.element.children;
  for (unsigned i = 0; i < children.length; ++i) countNest(*static_cast<const GumboNode*>(children.data[i]), is, run, found);
}

// The page as a browser's reader builds its tree, counted for the kind.
Nest nestIn(const std::string& page, const IsOfKind& is) {
  GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, page.data(), page.size());
  Nest found{is, 0, 0};
  countNest(*output->root, is, 0, found);
  gumbo_destroy_output(&kGumboDefaultOptions, output);
  return found;
}

IsOfKind tag(GumboTag name, GumboNamespaceEnum space = GUMBO_NAMESPACE_HTML) {
  return [=](const GumboElement& e) { return e.tag == name && e.tag_namespace == space; };
}

IsOfKind rowGroupUnder(GumboNamespaceEnum space) {
  return [=](const GumboElement& e) {
    return (e.tag == GUMBO_TAG_TBODY || e.tag == GUMBO_TAG_THEAD || e.tag == GUMBO_TAG_TFOOT) && e.tag_namespace == space;
  };
}

IsOfKind attribute(const char* name, const char* holding) {
  return [=](const GumboElement& e) {
    const GumboAttribute* found = gumbo_get_attribute(&e.attributes, name);
    return found && std::strstr(found->value, holding);
  };
}

}  // namespace

// Each costly shape of markup is what its name says, as a page's reader
// builds the page's tree, at about the size it was found at, ending in a
// link that shows only past all of it; an article's HTML is the same.
TEST(CostlyMarkup, EachShapeIsServedAsAPageAndAnArticleAtItsSize) {
  struct Row {
    const char* kind;
    std::size_t least, most;  // the page's bytes
    const char* rule;         // in a style sheet of the page
    int rules;                // blocks of the style sheets
    std::vector<Nest> nests;
    const char* link;
  };
  const Row rows[] = {
      {"svgtablehtml", 500, 1000, "", 0,
       {{rowGroupUnder(GUMBO_NAMESPACE_SVG), 16, 16}, {rowGroupUnder(GUMBO_NAMESPACE_MATHML), 16, 16}}, "行组之后"},
      {"classhtml", 700, 1000, ".t!x{display:table}#t/x{display:table}", 2,
       {{attribute("class", "t!x"), 16, 16}, {attribute("id", "t/x"), 16, 16}}, "类名之后"},
      {"bracehtml", 400, 1000, "<style>.t{display:table;x{}</style>", 2, {{attribute("class", "t"), 16, 16}},
       "括号之后"},
      {"svgstylehtml", 400, 1000, "outside/back.png)}", 1,
       {{tag(GUMBO_TAG_STYLE, GUMBO_NAMESPACE_SVG), 1, 1}, {attribute("class", "t"), 16, 16}}, "图形样式之后"},
      {"descendanthtml", 1100, 1500, ".x div div div div div{color:red}", 1,
       {{tag(GUMBO_TAG_DIV), 100, 100}, {attribute("class", "x"), 1, 1}}, "后代之后"},
      {"siblinghtml", 4500, 6000, ".x ~ p ~ p ~ p{color:red}", 1, {{tag(GUMBO_TAG_P), 1, 501}}, "兄弟之后"},
      {"floathtml", 800000, 900000, "", 0, {{attribute("style", "float:left"), 1, 20000}}, "浮动之后"},
      {"ruleshtml", 600000, 700000, ".r19999 div{", 20000, {{tag(GUMBO_TAG_DIV), 200, 200}}, "规则之后"},
      {"romanhtml", 3500, 4000, "<style>li{list-style-type:lower-roman}</style>", 1,
       {{attribute("start", "1999999999"), 1, 20}, {tag(GUMBO_TAG_LI), 1, 200}}, "罗马数字之后"},
  };
  PortalSim sim;
  ASSERT_GT(sim.start(), 0);
  httplib::Client client("127.0.0.1", sim.port());
  client.set_read_timeout(10, 0);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    sim.script("/web/ad.html", *failureAnswer({.kind = row.kind, .times = 1}));
    sim.script("/api/news/Getnews", *failureAnswer({.kind = row.kind, .times = 1}));
    const auto page = client.Get("/web/ad.html");
    ASSERT_TRUE(page);
    const std::string& html = page->body;
    EXPECT_GE(html.size(), row.least);
    EXPECT_LE(html.size(), row.most);
    EXPECT_NE(html.find(row.rule), std::string::npos);
    EXPECT_EQ(std::count(html.begin(), html.end(), '{'), row.rules);
    EXPECT_EQ(html.find("{base}"), std::string::npos);
    for (const Nest& nest : row.nests) {
      const Nest found = nestIn(html, nest.is);
      EXPECT_EQ(found.deepest, nest.deepest);
      EXPECT_EQ(found.count, nest.count);
    }
    const std::string end = "<p><a href=\"after.html\">" + std::string(row.link) + "</a></p></body></html>";
    EXPECT_TRUE(html.ends_with(end));

    const auto article = client.Get("/api/news/Getnews?id=610001");
    ASSERT_TRUE(article);
    const auto body = nlohmann::json::parse(article->body, nullptr, false);
    const auto from = html.find("<body>") + 6;
    EXPECT_EQ(body["data"].value("content", ""), html.substr(from, html.size() - from - 14));
  }
}

// The picture of the style sheet inside svg is at the simulator's own
// address, on a path that no route serves.
TEST(CostlyMarkup, TheBackgroundUnderSvgIsAPictureOutsideThePagesOwn) {
  PortalSim sim;
  ASSERT_GT(sim.start(), 0);
  sim.script("/api/mobile/agreement", *failureAnswer({.kind = "svgstylehtml", .times = 1}));
  httplib::Client client("127.0.0.1", sim.port());
  const auto page = client.Get("/api/mobile/agreement");
  ASSERT_TRUE(page);
  const std::string picture = "http://127.0.0.1:" + std::to_string(sim.port()) + "/outside/back.png";
  EXPECT_NE(page->body.find("background-image:url(" + picture + ")"), std::string::npos);
  EXPECT_EQ(client.Get("/outside/back.png")->status, 404);
}
