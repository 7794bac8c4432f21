/*
 * Drives the paged list helper against a scripted portal simulator, using a small list that loads
 * pages of twenty rows. The list's sender builds the request for one page and carries the helper's
 * ticket with it. The answer goes through apply, where the helper's answered() decides whether it
 * still counts; rows are then replaced or appended, and the helper learns whether more pages
 * exist. The footer row is the helper's own cell, and the forwarded scroll callbacks decide when
 * the next page is asked for. The tests cover asking once per footer appearance until a short page
 * ends the list, retrying a failed page only on a drag, dropping a next page that a fresh first
 * page overtook, and cached rows counting only until the network answers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/LSNetManager.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TouchSynthesizer.h"
#include "platform/ui/ViewController.h"
#include "portal-sim/PortalSim.h"
#include "support/AppHarness.h"
#include "widgets/ColorExtend.h"
#include "widgets/PagedList.h"

using namespace std::chrono_literals;
using foundation::Json;

namespace {

// A list as the app's lists are built on the piece: pages of 20 rows from
// "list/<page>" on the portal, a full page offering more, page 1 replacing
// the rows, the pull-to-refresh header behind a clear table.
class TinyList : public ui::TableViewDataSource,
                 public ui::TableViewDelegate,
                 public KelpRefreshTableHeaderDelegate,
                 public std::enable_shared_from_this<TinyList> {
 public:
  static constexpr std::size_t kPageSize = 20;

  explicit TinyList(std::string apiBase) : apiBase_(std::move(apiBase)) {}

  // Calls shared_from_this, so the list must already be owned by a shared_ptr. The header is added
  // before the table, so it lies behind the clear table and shows through when the list is pulled
  // down.
  void build(ui::View& into) {
    table = std::make_shared<ui::TableView>(into.bounds());
    table->setBackgroundColor(graphics::Color::clear());
    table->setDataSource(shared_from_this());
    table->setDelegate(shared_from_this());
    header = std::make_shared<KelpRefreshTableHeaderView>(into.bounds());
    header->setDelegate(shared_from_this());
    paged.setRefreshHeader(header);
    into.addSubview(header);
    into.addSubview(table);
  }

  // The first load, a pull, or a refresh from outside the list.
  void reload() { paged.askFirstPage(sender(1)); }
  // Once the network has answered, the helper refuses a cached page, as the last test checks.
  void showCached(std::vector<std::string> cached) {
    if (!paged.acceptsCachedPage()) return;
    rows = std::move(cached);
    table->reloadData();
  }

  // One extra row holds the footer; an empty list gets no footer at all.
  int numberOfRowsInSection(ui::TableView&, int) override { return rows.empty() ? 0 : int(rows.size()) + 1; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& path) override {
    // The row just past the data is the footer, which the helper builds.
    if (std::size_t(path.row) == rows.size()) return paged.footerCell(tableView);
    auto cell = tableView.dequeueReusableCellWithIdentifier("row");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
    cell->textLabel()->setText(rows[path.row]);
    return cell;
  }
  // In the first test the footer is 40 high while a page loads and 44 once the end is reached.
  double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override {
    return std::size_t(path.row) == rows.size() ? paged.footerHeight() : 44;
  }
  // The helper needs every drag and scroll to judge when to ask for the next page.
  void scrollViewWillBeginDragging(ui::ScrollView& view) override { paged.scrollViewWillBeginDragging(view); }
  void scrollViewDidScroll(ui::ScrollView& view) override { paged.scrollViewDidScroll(view); }
  void scrollViewDidEndDragging(ui::ScrollView& view, bool) override { paged.scrollViewDidEndDragging(view); }
  void kelpRefreshTableHeaderDidTriggerRefresh(KelpRefreshTableHeaderView&) override { reload(); }
  bool kelpRefreshTableHeaderDataSourceIsLoading(KelpRefreshTableHeaderView&) override {
    // The pull header keeps its loading state for as long as the helper is refreshing.
    return paged.isRefreshing();
  }

  std::vector<std::string> rows;
  std::shared_ptr<ui::TableView> table;
  std::shared_ptr<KelpRefreshTableHeaderView> header;
  // Given to the helper as its way to ask for the next page, which is the page after the last one
  // applied.
  PagedList paged{{40, 44}, [this] { paged.askNextPage(sender(shownPages_ + 1)); }};

 private:
  // The page travels with its request, so its answer is applied as that page.
  PagedList::Send sender(int page) {
    // The pointer is weak, so an answer that arrives after the list is gone is ignored.
    std::weak_ptr<TinyList> self = shared_from_this();
    return [self, page, url = apiBase_ + "list/" + std::to_string(page)](PagedList::Ticket ticket) {
      LSNetManager::shareInstance().requestGetWithUrl(url, [self, page, ticket](bool ok, std::optional<Json> json) {
        // A failed request, a body that is not a JSON object, or an object with no "list" member
        // all become a null Json. apply treats a null Json as a failure.
        if (auto list = self.lock()) list->apply(ticket, page, ok && json && json->is_object() ? json->value("list", Json()) : Json());
      });
    };
  }

  void apply(PagedList::Ticket ticket, int page, const Json& list) {
    const bool ok = list.is_array();
    // A false result means the ticket is stale, for example a page 2 sent before a newer page 1,
    // and its rows are dropped.
    if (!paged.answered(ticket, ok)) return;
    if (ok) {
      if (page == 1) rows.clear();
      for (const auto& row : list) rows.push_back(row.get<std::string>());
      // The page number is stored only on success, so a failed page is asked for again under the
      // same number.
      shownPages_ = page;
      // Only a full page of exactly 20 rows offers more; a 3-row page ends the list.
      paged.setIsHaveMore(list.size() == kPageSize);
    }
    // Page 1 finishes the pull header even when it failed, so the header returns to normal either
    // way.
    if (page == 1) header->kelpRefreshScrollViewDataSourceDidFinishedLoading(*table);
    // The reload also redraws the footer in its new state.
    table->reloadData();
  }

  std::string apiBase_;
  int shownPages_ = 0;
};

// Builds an answer body whose "list" holds count rows, each named by the prefix and its index.
std::string page(const std::string& prefix, std::size_t count) {
  Json list = Json::array();
  for (std::size_t i = 0; i < count; ++i) list.push_back(prefix + " " + std::to_string(i));
  return Json{{"list", list}}.dump();
}

class PagedListTest : public ::testing::Test {
 protected:
  // The simulator has to be running before the list can be opened.
  void SetUp() override { ASSERT_GT(sim.start(), 0); }
  void TearDown() override { sim.stop(); }

  void serve(int number, const std::string& body, std::chrono::milliseconds delay = 0ms) {
    sim.script("/api/list/" + std::to_string(number), {.status = 200, .body = body, .delay = delay});
  }
  void fail(int number) { sim.script("/api/list/" + std::to_string(number), {.status = 500, .body = "{}"}); }
  std::size_t asked(int number) const { return sim.requestsTo("/api/list/" + std::to_string(number)).size(); }

  // Opens the list; it asks for its first page and shows it.
  void open() {
    auto screen = std::make_shared<ui::ViewController>();
    app.start(screen);
    list = std::make_shared<TinyList>(sim.apiBaseUrl());
    list->build(*screen->view());
    list->reload();
    // Waits for the first page's answer, then gives the drawing a second to settle.
    ASSERT_TRUE(app.runUntil([&] { return !list->paged.isReloading(); }));
    app.advance(1);
  }
  std::string footer() const {
    list->table->layoutIfNeeded();
    // The footer's row index equals the row count.
    auto cell = list->table->cellForRowAtIndexPath({0, int(list->rows.size())});
    return cell ? cell->textLabel()->text() : "(not in view)";
  }
  // A finger up the middle of the list: the rows move towards the footer.
  void dragUp() {
    const graphics::Point mid = ui::TouchSynthesizer::screenCenter(*list->table);
    // Drags 500 points upward in ten steps. The two seconds that follow let the deceleration stop.
    app.pan({mid.x, mid.y + 250}, {mid.x, mid.y - 250}, 10);
    app.advance(2);
  }
  void dragToFooter() {
    // Stops as soon as the footer is on screen, after at most eight drags.
    for (int i = 0; i < 8 && !list->table->cellForRowAtIndexPath({0, int(list->rows.size())}); ++i) dragUp();
  }
  // Until anything more has reached the simulator and been answered.
  void settle() { ASSERT_TRUE(app.runUntilRoadIdle()); }
  void waitForAnswer() {
    ASSERT_TRUE(app.runUntil([&] { return !list->paged.isReloading(); }));
    // A zero advance lets the redraw started in apply run.
    app.advance(0);
  }

  portalsim::PortalSim sim;
  harness::AppHarness app;
  std::shared_ptr<TinyList> list;
};

TEST_F(PagedListTest, TheFooterAsksForTheNextPageOncePerAppearanceUntilTheEnd) {
  serve(1, page("a", 20));
  // Delayed so the loading footer can be read while the answer is still out.
  serve(2, page("b", 20), 300ms);
  serve(3, page("c", 3));
  open();
  EXPECT_EQ(list->rows.size(), 20u);
  settle();
  EXPECT_EQ(asked(2), 0u);  // the footer is below the screen

  dragToFooter();
  EXPECT_TRUE(list->paged.isReloading());
  // Drawings while the page is awaited ask for nothing more.
  list->table->layoutIfNeeded();
  auto cell = list->table->cellForRowAtIndexPath({0, 20});
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->textLabel()->text(), PagedList::kLoadingText);
  EXPECT_EQ(cell->textLabel()->font().pointSize(), 17);
  EXPECT_EQ(cell->textLabel()->textColor(), getColor("999999"));
  EXPECT_EQ(cell->textLabel()->textAlignment(), graphics::TextAlignment::Center);
  EXPECT_EQ(list->table->rectForRowAtIndexPath({0, 20}).height(), 40);
  // Redrawing the loading footer must not ask again; asked(2) stays at 1 below.
  list->table->reloadData();
  app.advance(1);
  waitForAnswer();
  EXPECT_EQ(asked(2), 1u);
  EXPECT_EQ(list->rows.size(), 40u);
  // Page 2's rows follow page 1's.
  EXPECT_EQ(list->rows[20], "b 0");

  dragToFooter();
  waitForAnswer();
  // Page 3 has only 3 rows, which ends the list.
  EXPECT_EQ(list->rows.size(), 43u);
  dragToFooter();
  EXPECT_EQ(footer(), PagedList::kEndText);
  EXPECT_EQ(list->table->rectForRowAtIndexPath({0, 43}).height(), 44);
  // A further drag and redraw with the end footer showing must not ask for page 4.
  dragUp();
  list->table->reloadData();
  app.advance(5);
  settle();
  EXPECT_EQ((std::vector<std::size_t>{asked(1), asked(2), asked(3), asked(4)}),
            (std::vector<std::size_t>{1, 1, 1, 0}));
}

TEST_F(PagedListTest, AFailedPageWaitsForTheReadersDragAndIsAskedAgain) {
  serve(1, page("a", 20));
  fail(2);
  open();
  dragToFooter();
  // The 500 answer counts as a failure: the rows stay as they were and the footer shows the failed
  // text.
  waitForAnswer();
  EXPECT_FALSE(list->paged.isReloading());
  EXPECT_EQ(footer(), PagedList::kFailedText);
  EXPECT_EQ(list->rows.size(), 20u);

  // Redraws and the clock ask for nothing.
  for (int i = 0; i < 3; ++i) {
    list->table->reloadData();
    app.advance(5);
  }
  settle();
  EXPECT_EQ(asked(2), 1u);
  EXPECT_EQ(footer(), PagedList::kFailedText);

  // The next drag asks for the same page once, which may fail again.
  dragUp();
  waitForAnswer();
  EXPECT_EQ(asked(2), 2u);
  EXPECT_EQ(footer(), PagedList::kFailedText);

  // Page 2 now answers with 5 rows, short of 20, so page 3 is never asked for.
  serve(2, page("b", 5));
  dragUp();
  waitForAnswer();
  EXPECT_EQ(asked(2), 3u);
  EXPECT_EQ(asked(3), 0u);
  ASSERT_EQ(list->rows.size(), 25u);
  EXPECT_EQ(list->rows[20], "b 0");
  dragToFooter();
  EXPECT_EQ(footer(), PagedList::kEndText);
}

TEST_F(PagedListTest, AFirstPageOvertakesTheNextPageStillOnItsWay) {
  serve(1, page("a", 20));
  // Delayed long enough for page 1 to be asked for and answered while page 2 is still out.
  serve(2, page("b", 20), 400ms);
  open();
  dragToFooter();
  ASSERT_TRUE(app.runUntil([&] { return asked(2) == 1; }));

  // A refresh from outside the list while page 2 is out: page 1 comes first
  // (the list is back at its top, so no footer asks again).
  serve(1, page("fresh", 20));
  list->table->setContentOffset({0, 0});
  list->reload();
  ASSERT_TRUE(app.runUntil([&] { return asked(1) == 2; }));
  ASSERT_TRUE(app.runUntil([&] { return !list->rows.empty() && list->rows[0] == "fresh 0"; }));
  EXPECT_FALSE(list->paged.isReloading());

  // The late page 2 is dropped: neither appended nor taken for page 1.
  ASSERT_TRUE(app.runUntilRoadIdle());
  EXPECT_EQ(list->rows.size(), 20u);
  EXPECT_EQ(list->rows[0], "fresh 0");
  EXPECT_EQ(list->rows[19], "fresh 19");
  // Still one request for page 2: the dropped answer does not lead to a retry.
  EXPECT_EQ(asked(2), 1u);
}

TEST_F(PagedListTest, APullReloadsAndACachedPageCountsOnlyBeforeTheNetworksAnswer) {
  serve(1, page("a", 3));
  auto screen = std::make_shared<ui::ViewController>();
  app.start(screen);
  list = std::make_shared<TinyList>(sim.apiBaseUrl());
  list->build(*screen->view());
  // Before any answer, the helper accepts the cached rows.
  list->showCached({"cached 0", "cached 1"});
  EXPECT_EQ(list->rows.size(), 2u);
  list->reload();
  waitForAnswer();
  EXPECT_EQ(list->rows[0], "a 0");
  // After the network has answered, the cached rows are ignored.
  list->showCached({"cached 0", "cached 1"});
  EXPECT_EQ(list->rows.size(), 3u);
  EXPECT_EQ(list->rows[0], "a 0");

  // The reader pulls the list down past the trigger and lets go.
  serve(1, page("pulled", 3));
  const graphics::Point top = ui::TouchSynthesizer::screenCenter(*list->table);
  // Moves the finger 300 points downward, from above the centre to below it.
  app.pan({top.x, top.y - 200}, {top.x, top.y + 100}, 10);
  EXPECT_TRUE(app.runUntil([&] { return asked(1) == 2; }));
  waitForAnswer();
  EXPECT_EQ(list->rows[0], "pulled 0");
  app.advance(2);
  // The page-1 call in apply returns the header to its normal state once the refresh animation
  // ends.
  EXPECT_EQ(list->header->state(), KelpRefreshNormal);
}

}  // namespace
