/*
 * Tests the favourites screen: it lists starred tips from the MtSqlInterFace store ahead of
 * starred news, opens the matching detail screen on a tap, and deletes by swipe from both the
 * store and MemFacade's in-memory lists. It shows an empty view when nothing is starred. open
 * pushes a FavoriteViewController onto an HXNavigationController and lays out its table. shown
 * reads the ids FavoriteView holds. swipeDelete pans a row to the left and taps its delete button.
 * refuseDeletes makes the store's SQLite file reject every delete through a trigger.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "api/MemFacade.h"
#include "mine/FavoriteView.h"
#include "mine/FavoriteViewController.h"
#include "model/SrvDisCloseData.h"
#include "model/SrvNewsData.h"
#include "news/LanternViewController.h"
#include "news/NewsDetailViewController.h"
#include "news/NewsViewCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TouchSynthesizer.h"
#include "reading/DetailPagerDriver.h"
#include "shell/HXNavigationController.h"
#include "store/MtSqlInterFace.h"
#include "support/FindView.h"
#include "support/ReaderFixture.h"
#include "tips/DisCloseDetailViewController.h"
#include "tips/DisCloseTableViewCell.h"

namespace {

// The content comes from the caller, so a test can check that a long text survives whole.
std::shared_ptr<SrvDisCloseData> tip(const std::string& id, const std::string& content) {
  auto t = std::make_shared<SrvDisCloseData>();
  t->m_id = id;
  t->title = "报料" + id;
  t->content = content;
  t->time = "2025-03-01 08:00";
  return t;
}

std::shared_ptr<SrvNewsData> news(const std::string& id, const std::string& style = "") {
  auto n = std::make_shared<SrvNewsData>();
  n->m_id = id;
  n->title = "新闻" + id;
  n->content = "新闻摘要" + id;
  n->style = style;
  return n;
}

class Favorites : public harness::ReaderFixture {
 protected:
  void open() {
    auto root = std::make_shared<BaseViewController>();
    stack = std::make_shared<HXNavigationController>(root);
    h.startRoot(stack);
    screen = std::make_shared<FavoriteViewController>();
    stack->pushViewController(screen, true);
    // The push is animated, so the clock moves past it. Layout then makes the visible cells that
    // cellForRowAtIndexPath returns.
    h.advance(1);
    table().layoutIfNeeded();
  }
  FavoriteView& favorites() { return *harness::firstOf<FavoriteView>(*screen); }
  ui::TableView& table() { return *favorites().tableView(); }
  std::vector<std::string> shown() {
    std::vector<std::string> ids;
    for (const auto& r : favorites().data()) ids.push_back(r->m_id);
    return ids;
  }
  std::size_t panRecognizers() {
    // Counts the pan recognizers on the navigation view, which is how the tests see whether
    // swipe-back is on.
    const auto& all = stack->view()->gestureRecognizers();
    return std::count_if(all.begin(), all.end(),
                         [](const auto& r) { return std::dynamic_pointer_cast<ui::PanGestureRecognizer>(r) != nullptr; });
  }
  bool swipeDelete(int row) {
    // The row rect is taken into window coordinates. The pan goes from 20 points inside the right
    // edge to 60 points from the left: on a 375-wide row, from x 355 to x 60.
    const auto rect = table().convertRectToView(table().rectForRowAtIndexPath({0, row}), nullptr);
    h.pan({rect.maxX() - 20, rect.midY()}, {rect.minX() + 60, rect.midY()});
    auto cell = table().cellForRowAtIndexPath({0, row});
    // Returns false when the row is not on screen or the swipe did not reveal the delete
    // confirmation.
    if (!cell || !cell->isShowingDeleteConfirmation()) return false;
    EXPECT_EQ(cell->deleteConfirmationButton()->currentTitle(), "删除");
    return h.tap(cell->deleteConfirmationButton());
  }
  // Every delete from the favourite tips fails from now on.
  void refuseDeletes() {
    sqlite3* db = nullptr;
    // Opens the same file the store keeps under Documents.
    ASSERT_EQ(sqlite3_open((h.home() + "/Documents/disclose.sqlite").c_str(), &db), SQLITE_OK);
    // The trigger aborts every delete on the favorited table, so each later delete fails.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TRIGGER refuse BEFORE DELETE ON favorited BEGIN SELECT RAISE(ABORT, 'no'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }

  // The shared instance, which is the one the screen reads.
  MtSqlInterFace& store = MtSqlInterFace::shareInstance();
  std::shared_ptr<HXNavigationController> stack;
  std::shared_ptr<FavoriteViewController> screen;
};

TEST_F(Favorites, TipsComeFirstThenNewsEachDrawnByItsOwnListsRow) {
  ASSERT_TRUE(store.addFavoriteToNewsData(news("n1")));
  ASSERT_TRUE(store.addFavoriteData(tip("t1", "第一条")));
  ASSERT_TRUE(store.addFavoriteData(tip("t2", "第二条")));
  open();
  // n1 was stored first, yet both tips are listed ahead of it.
  EXPECT_EQ(shown(), (std::vector<std::string>{"t1", "t2", "n1"}));
  ASSERT_EQ(table().numberOfRowsInSection(0), 3);
  EXPECT_NE(std::dynamic_pointer_cast<DisCloseTableViewCell>(table().cellForRowAtIndexPath({0, 0})), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<DisCloseTableViewCell>(table().cellForRowAtIndexPath({0, 1})), nullptr);
  auto newsRow = std::dynamic_pointer_cast<NewsViewCell>(table().cellForRowAtIndexPath({0, 2}));
  ASSERT_NE(newsRow, nullptr);
  EXPECT_EQ(newsRow->titleLab()->text(), "新闻n1");
  // Every row is 80 points high, whichever cell draws it.
  for (int row = 0; row < 3; ++row) EXPECT_EQ(table().rectForRowAtIndexPath({0, row}).height(), 80);
  // With data present, the empty view may never have been made, or it is hidden.
  EXPECT_TRUE(favorites().noDataView() == nullptr || favorites().noDataView()->isHidden());
}

TEST_F(Favorites, ATapOpensTheTipOrTheArticleAndAGalleryInTheArticleScreen) {
  ASSERT_TRUE(store.addFavoriteData(tip("91001", "内容")));
  // Style "1" marks a gallery, but the store drops it, so the tap must open the article screen and
  // not LanternViewController.
  ASSERT_TRUE(store.addFavoriteToNewsData(news("610009", "1")));  // a gallery; the store keeps no style
  open();
  ASSERT_TRUE(h.tap(table().cellForRowAtIndexPath({0, 0})));
  h.advance(1);
  auto detail = std::dynamic_pointer_cast<DisCloseDetailViewController>(stack->topViewController());
  ASSERT_NE(detail, nullptr);
  // The tip screen is told that it came from the favourites.
  EXPECT_EQ(detail->source(), TipSource::Favourites);
  EXPECT_EQ(detail->data()->m_id, "91001");
  // After the pop, the clock and layout run again so that row 1 has a cell to tap.
  stack->popViewControllerAnimated(false);
  h.advance(1);
  table().layoutIfNeeded();
  ASSERT_TRUE(h.tap(table().cellForRowAtIndexPath({0, 1})));
  h.advance(1);
  auto article = std::dynamic_pointer_cast<NewsDetailViewController>(stack->topViewController());
  ASSERT_NE(article, nullptr);
  EXPECT_EQ(std::dynamic_pointer_cast<LanternViewController>(stack->topViewController()), nullptr);
  EXPECT_EQ(article->data()->m_id, "610009");
}

// Whatever the reading screen holds once its detail has come (a gallery's
// article body, an article known by its id alone), the row shows the
// item's title and a summary of plain text.
TEST_F(Favorites, AStarredGalleryOrArticleOpenedByIdShowsItsTitleAndACleanSummary) {
  stack = std::make_shared<HXNavigationController>(std::make_shared<BaseViewController>());
  h.startRoot(stack);
  auto gallery = std::make_shared<LanternViewController>();
  gallery->setData(news("610009", "1"));  // as the news list hands it over
  stack->pushViewController(gallery, false);
  // A driver and pager mean the gallery's detail has come, so starring stores full data.
  ASSERT_TRUE(h.runUntil([&] { return gallery->driver() && gallery->driver()->pager(); }));
  h.advance(1);
  ASSERT_TRUE(h.tap(gallery->favoriteButton()));
  ASSERT_TRUE(gallery->isFavorited());
  stack->popViewControllerAnimated(false);
  h.advance(1);

  auto idOnly = std::make_shared<SrvNewsData>();
  // Only an id is given. The wait below lasts until the fetched detail has filled in the title.
  idOnly->m_id = "610002";  // as a push or my comments open it
  auto article = std::make_shared<NewsDetailViewController>();
  article->setData(idOnly);
  stack->pushViewController(article, false);
  ASSERT_TRUE(h.runUntil([&] { return article->data() && !article->data()->title.empty(); }));
  h.advance(1);
  ASSERT_TRUE(h.tap(article->favoriteButton()));
  ASSERT_TRUE(article->isFavorited());
  const std::string articleTitle = article->data()->title;
  stack->popViewControllerAnimated(false);
  h.advance(1);

  screen = std::make_shared<FavoriteViewController>();
  stack->pushViewController(screen, false);
  h.advance(1);
  table().layoutIfNeeded();
  ASSERT_EQ(shown(), (std::vector<std::string>{"610009", "610002"}));
  struct Row {
    std::string title, summaryStart;
  };
  // The summary of the article is expected to begin with the text of its body from the simulator.
  const std::vector<Row> rows = {{"新闻610009", "新闻摘要610009"}, {articleTitle, "改造内容包括管网更新"}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    auto cell = std::dynamic_pointer_cast<NewsViewCell>(table().cellForRowAtIndexPath({0, int(i)}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->titleLab()->text(), rows[i].title);
    ASSERT_TRUE(cell->contentLab()->attributedText());
    const std::string summary = cell->contentLab()->attributedText()->text;
    // rfind with position 0 checks for a prefix. The check for '<' below requires the summary to
    // carry no markup.
    EXPECT_EQ(summary.rfind(rows[i].summaryStart, 0), 0u) << summary;
    EXPECT_EQ(summary.find('<'), std::string::npos) << summary;
  }
}

TEST_F(Favorites, DeleteRemovesFromTheStoreAndTheMirrorAndAFailingStoreKeepsTheRow) {
  ASSERT_TRUE(store.addFavoriteData(tip("t1", "一")));
  ASSERT_TRUE(store.addFavoriteToNewsData(news("n1")));
  auto& facade = MemFacade::shareInstance();
  // The in-memory list holds n0, which is not in the store. Deleting n1 must remove n1 alone from
  // it.
  facade.favoritedArr = {tip("t1", "一")};
  facade.favoritedNewsArr = {news("n0"), news("n1")};
  open();
  // Row 1 is n1, since the tip t1 comes first.
  ASSERT_TRUE(swipeDelete(1));
  EXPECT_EQ(shown(), (std::vector<std::string>{"t1"}));
  EXPECT_TRUE(store.getFavoriteNewsData()->empty());
  ASSERT_EQ(facade.favoritedNewsArr.size(), 1u);
  EXPECT_EQ(facade.favoritedNewsArr[0]->m_id, "n0");

  // Once deletes are refused, swiping t1 away leaves the row, the stored record and the in-memory
  // entry in place.
  refuseDeletes();
  table().layoutIfNeeded();
  ASSERT_TRUE(swipeDelete(0));
  EXPECT_EQ(shown(), (std::vector<std::string>{"t1"}));
  EXPECT_EQ(table().numberOfRowsInSection(0), 1);
  EXPECT_EQ(store.getFavoriteData()->size(), 1u);
  EXPECT_EQ(facade.favoritedArr.size(), 1u);
}

TEST_F(Favorites, AnEmptyStoreShowsTheEmptyViewAndTheLastDeleteShowsItNextTime) {
  open();
  ASSERT_NE(favorites().noDataView(), nullptr);
  EXPECT_FALSE(favorites().noDataView()->isHidden());
  EXPECT_TRUE(h.findText(FavoriteView::kEmptyText));

  stack->popViewControllerAnimated(false);
  ASSERT_TRUE(store.addFavoriteData(tip("t1", "一")));
  open();
  EXPECT_TRUE(favorites().noDataView() == nullptr || favorites().noDataView()->isHidden());
  ASSERT_TRUE(swipeDelete(0));
  EXPECT_EQ(table().numberOfRowsInSection(0), 0);
  // The table is empty after the last delete. The empty view returns when the screen next appears.
  screen->viewWillAppear(false);
  ASSERT_NE(favorites().noDataView(), nullptr);
  EXPECT_FALSE(favorites().noDataView()->isHidden());
}

TEST_F(Favorites, TheSwipeBackIsOffOnTopAndOneRecognizerIsLeftAfterLeavingTwice) {
  ASSERT_TRUE(store.addFavoriteData(tip("91001", "内容")));
  open();
  // None with the favourites on top. One on the tip screen. None again back on the favourites. One
  // after the favourites screen itself is popped.
  EXPECT_EQ(panRecognizers(), 0u);
  ASSERT_TRUE(h.tap(table().cellForRowAtIndexPath({0, 0})));
  h.advance(1);
  EXPECT_EQ(panRecognizers(), 1u);
  stack->popViewControllerAnimated(false);
  h.advance(1);
  EXPECT_EQ(panRecognizers(), 0u);
  stack->popViewControllerAnimated(false);
  h.advance(1);
  EXPECT_EQ(panRecognizers(), 1u);
}

TEST_F(Favorites, AFavouriteTipShownInTheListKeepsItsWholeTextThroughARoundTrip) {
  // Longer than thirty characters. Removing and re-adding the record the tip screen holds must
  // keep the whole text.
  const std::string whole = "这是一条很长的报料内容，超过三十个字，列表只显示它的开头部分，而收藏里要保留全文。";
  ASSERT_TRUE(store.addFavoriteData(tip("t1", whole)));
  open();
  ASSERT_TRUE(h.tap(table().cellForRowAtIndexPath({0, 0})));
  h.advance(1);
  auto detail = std::dynamic_pointer_cast<DisCloseDetailViewController>(stack->topViewController());
  ASSERT_NE(detail, nullptr);
  auto record = detail->data();
  ASSERT_TRUE(store.removeFavoriteData(record));
  ASSERT_TRUE(store.addFavoriteData(record));
  ASSERT_EQ(store.getFavoriteData()->size(), 1u);
  EXPECT_EQ(store.getFavoriteData()->front()->content, whole);
}

}  // namespace

// Rows deleted at the list's end shorten it under the reader: the rows
// above come down to the list's bottom instead of leaving it blank.
TEST_F(Favorites, RowsDeletedAtTheEndBringTheRowsAboveDownToTheBottom) {
  // Twenty tips, so the table can be scrolled.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(store.addFavoriteData(tip("t" + std::to_string(i), "内容")));
  open();
  const auto mid = ui::TouchSynthesizer::screenCenter(table());
  // Up to ten upward pans of 300 points, each followed by 3 s to settle, stopping once the table
  // reaches its lowest offset.
  for (int i = 0; i < 10 && table().contentOffset().y < table().maximumContentOffset().y; ++i) {
    h.pan({mid.x, mid.y + 150}, {mid.x, mid.y - 150}, 10);
    h.advance(3);
  }
  ASSERT_DOUBLE_EQ(table().contentOffset().y, table().maximumContentOffset().y);
  ASSERT_GT(table().contentOffset().y, 0);

  // Deletes rows 19, 18 and 17 from the bottom. The row count becomes 19, then 18, then 17.
  for (int left = 19; left >= 17; --left) {
    SCOPED_TRACE(left);
    ASSERT_TRUE(swipeDelete(left));
    h.advance(1);
    table().layoutIfNeeded();
    ASSERT_EQ(table().numberOfRowsInSection(0), left);
    // The bottom of the visible area must equal the content height, so no blank space is left
    // under the rows.
    const double bottom = table().contentOffset().y + table().bounds().height();
    EXPECT_DOUBLE_EQ(bottom, table().contentSize().height);
    auto last = table().cellForRowAtIndexPath({0, left - 1});
    ASSERT_NE(last, nullptr);
    // The last remaining row ends exactly at that bottom.
    EXPECT_DOUBLE_EQ(last->frame().maxY(), bottom);
  }
}
