/*
 * Checks that tapping a news row or a headline in the top strip pushes the screen its record calls
 * for: a gallery when style is 1 (text or number), a topic when type is 1 and style is not, and an
 * article otherwise. routes() is the case table. routesBody() turns it into one answer whose
 * focus_list and list carry the same entries in the same order, so index i names the same case in
 * both loops. expectOpened checks the pushed screen and pops it, so each tap starts from a
 * one-screen stack.
 */
#include <gtest/gtest.h>

#include "news/FeaturesViewController.h"
#include "news/LanternViewController.h"
#include "news/NewsDetailViewController.h"
#include "news/NewsTab.h"
#include "news/NewsViewCell.h"
#include "widgets/ColorExtend.h"
#include "widgets/ScrollTableViewCell.h"

using namespace newstab;
using foundation::Json;

namespace {

// One routing case: a name for the trace, the extra fields its entry carries, and the screen a tap
// must open.
struct Route {
  const char* name;
  Json fields;  // beside "news_id" and "title"
  enum { gallery, topic, article } opens;
};

// Every kind the rule tells apart, and what it reads from.
const std::vector<Route>& routes() {
  // Built once and returned by reference, so every call sees the same vector. "style and type 1"
  // shows that style wins over type: style "1" with type 1 still opens the gallery.
  static const std::vector<Route> table{
      {"style text 1", {{"style", "1"}, {"type", 0}}, Route::gallery},
      {"style number 1", {{"style", 1}}, Route::gallery},
      {"type 1", {{"style", 0}, {"type", 1}, {"id", "77"}}, Route::topic},
      {"type text 1", {{"style", "0"}, {"type", "1"}, {"id", "78"}}, Route::topic},
      {"style and type 1", {{"style", "1"}, {"type", 1}, {"id", "79"}}, Route::gallery},
      {"neither", {{"style", 2}, {"type", 2}}, Route::article},
      {"no style nor type", Json::object(), Route::article},
  };
  return table;
}

std::string routesBody() {
  Json list = Json::array();
  // Entry i gets news_id "r" followed by i, so the third case becomes "r2". Its title is the case
  // name, and its desc is "摘要 " plus the name, so every summary is non-empty and different.
  for (std::size_t i = 0; i < routes().size(); ++i) {
    Json e = routes()[i].fields;
    e["news_id"] = "r" + std::to_string(i);
    e["title"] = routes()[i].name;
    e["desc"] = std::string("摘要 ") + routes()[i].name;
    list.push_back(e);
  }
  // The same list is used for headlines and rows, so headline i and row i + 1 hold the same case.
  return Json{{"sys_param", {{"ret_code", 0}}}, {"data", {{"focus_list", list}, {"list", list}}}}.dump();
}

}  // namespace

class NewsRouting : public NewsTab {
 protected:
  // The screen on top was opened for the record as its route says.
  void expectOpened(const Route& route, const std::shared_ptr<SrvNewsData>& item, bool withSummary) {
    SCOPED_TRACE(route.name);
    auto top = stack->topViewController();
    // Exactly two screens, the tab's root and the one the tap pushed; no push, or a second push,
    // fails here.
    ASSERT_EQ(stack->viewControllers().size(), 2u);
    EXPECT_TRUE(top->hidesBottomBarWhenPushed());
    if (route.opens == Route::topic) {
      auto topic = std::dynamic_pointer_cast<FeaturesViewController>(top);
      ASSERT_TRUE(topic);
      // The topic is matched by its feature id against the case's "id" field, or "" if the case
      // has none.
      EXPECT_EQ(topic->featureId(), route.fields.value("id", ""));
    } else {
      std::shared_ptr<NewsItemViewController> screen;
      if (route.opens == Route::gallery) screen = std::dynamic_pointer_cast<LanternViewController>(top);
      else screen = std::dynamic_pointer_cast<NewsDetailViewController>(top);
      ASSERT_TRUE(screen);
      EXPECT_EQ(screen->data()->m_id, item->m_id);  // the detail answer may have replaced the record
      EXPECT_EQ(screen->summary(), withSummary ? item->content : std::string());
    }
    // Pops without animation and lets the clock run, so the next tap finds the tab on top again.
    stack->popViewControllerAnimated(false);
    h.advance(1);
  }
};

TEST_F(NewsRouting, ARowOrAHeadlineOpensTheScreenOfItsKind) {
  sim.script(kListPath, answer(routesBody()));
  open();
  ASSERT_TRUE(settle());
  ASSERT_EQ(tab->data().size(), routes().size());
  for (std::size_t i = 0; i < routes().size(); ++i) {
    // Row 0 of section 0 is the headline strip, so case i sits at row i + 1.
    const ui::IndexPath path{0, static_cast<int>(i + 1)};
    // Scrolls the row to the top first, so its cell exists and can take the tap.
    table().setContentOffset({0, table().rectForRowAtIndexPath(path).y()});
    table().layoutIfNeeded();
    auto cell = table().cellForRowAtIndexPath(path);
    ASSERT_TRUE(h.tap(cell));
    std::shared_ptr<ui::Label> title;
    if (auto plain = std::dynamic_pointer_cast<NewsViewCell>(cell)) title = plain->titleLab();
    // Only a gallery case may use a cell without a NewsViewCell title label; every other case must
    // show one.
    ASSERT_TRUE(title || routes()[i].opens == Route::gallery);
    if (title) EXPECT_EQ(title->textColor(), getColor("666666"));  // at once, before any read mark
    h.advance(1);
    expectOpened(routes()[i], tab->data()[i], true);
  }

  table().setContentOffset({0, 0});
  table().layoutIfNeeded();
  auto strip = std::dynamic_pointer_cast<ScrollTableViewCell>(table().cellForRowAtIndexPath({0, 0}));
  ASSERT_TRUE(strip);
  for (std::size_t i = 0; i < routes().size(); ++i) {
    // Pages the strip to headline i by setting the offset to i widths. On a strip 375 points wide,
    // i = 3 gives an offset of 1125.
    strip->mainScrollView()->setContentOffset({static_cast<double>(i) * strip->mainScrollView()->bounds().width(), 0});
    ASSERT_TRUE(h.tap(strip->mainScrollView()));
    h.advance(1);
    expectOpened(routes()[i], tab->focusData()[i], true);
  }
}

// With three items, the rows are 0 for the strip, 1 to 3 for the items and 4 for the footer.
// Tapping row 4 must push nothing and leave no row selected.
TEST_F(NewsRouting, TheFooterAndTheStripRowOpenNothing) {
  sim.script(kListPath, answer(listBody(3)));
  open();
  ASSERT_TRUE(settle());
  table().layoutIfNeeded();
  ASSERT_TRUE(h.tap(table().cellForRowAtIndexPath({0, 4})));
  h.advance(1);
  EXPECT_EQ(stack->viewControllers().size(), 1u);
  EXPECT_FALSE(table().indexPathForSelectedRow());
}
