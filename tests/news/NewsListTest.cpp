/*
 * Tests the news tab's paged list against the simulated portal and the store. It covers how the
 * cache paints before the first page and how full pages of twenty ask for the next once the footer
 * shows. It also covers reloads by pull, by the shell's refresh notification and by a retry drag,
 * and the dropping of stale answers and late cache reads. The rows counted include a headline
 * strip when there are headlines and a footer row, so twenty items with headlines make 22 rows.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "api/MemFacade.h"
#include "news/NewsTab.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "shell/AppShared.h"
#include "widgets/ColorExtend.h"
#include "widgets/PagedList.h"

using namespace newstab;

// A failed first answer with nothing cached leaves only the footer with the failure text. An
// upward drag asks again, and the sample answer fills 22 rows under the title button.
TEST_F(NewsTab, AnEmptyCacheAndAFailedFirstAnswerShowTheFailureAndADragAsksAgain) {
  sim.script(kListPath, failure());
  open();
  ASSERT_TRUE(settle());
  ASSERT_EQ(rows(), 1);  // no strip: the failure alone
  table().layoutIfNeeded();
  EXPECT_EQ(footer()->textLabel()->text(), PagedList::kFailedText);
  const auto frame = table().frame();
  // A 60-point upward drag in five steps is what asks again.
  h.pan({frame.midX(), frame.midY()}, {frame.midX(), frame.midY() - 60}, 5);
  ASSERT_TRUE(waitAsked(2));
  ASSERT_TRUE(settle());
  EXPECT_EQ(rows(), 22);
  auto title = std::dynamic_pointer_cast<ui::Button>(tab->navigationItem()->titleView());
  ASSERT_TRUE(title);
  EXPECT_EQ(title->currentTitle(), "澜屿新闻");
}

TEST_F(NewsTab, TheCachePaintsWithTheLoadingFooterUntilThePortalsFirstPageReplacesIt) {
  // h1 ends in the headline strip and the other three become list items, so with the footer the
  // table first shows 5 rows.
  ASSERT_TRUE(MtSqlInterFace::shareInstance().insertDataToNewsData(
      {cached("h1", "1"), cached("c1", "0"), cached("c2", "0"), cached("c3", "0")}, true));
  sim.script(kListPath, answer(listBody(20, 1, {"f1", "f2"}), kHeldMs));
  open();
  ASSERT_TRUE(h.runUntil([&] { return rows() == 5; }));
  table().layoutIfNeeded();
  EXPECT_EQ(ids(tab->focusData()), (std::vector<std::string>{"h1"}));
  EXPECT_EQ(footer()->textLabel()->text(), PagedList::kLoadingText);
  // Row 4 is the footer, 40 points high.
  EXPECT_EQ(table().rectForRowAtIndexPath({0, 4}).height(), 40);

  ASSERT_TRUE(waitAsked(1));  // held with its script, which the reset lets go
  sim.clearScripts();
  ASSERT_TRUE(settle());
  table().layoutIfNeeded();
  EXPECT_EQ(rows(), 22);
  EXPECT_EQ(ids(tab->focusData()), (std::vector<std::string>{"f1", "f2"}));
  EXPECT_EQ(tab->data().front()->m_id, "n1");
  const auto stored = cache();
  ASSERT_EQ(stored.size(), 22u);  // the headlines, then page 1: nothing of the old cache
  EXPECT_EQ(stored[0]->m_id, "f1");
  EXPECT_EQ(stored[2]->m_id, "n1");
}

// A full page of twenty means more may come, but page 2 is asked only once the footer is scrolled
// into view; a page of 19 then ends the list at 39 items.
TEST_F(NewsTab, APageOfTwentyAsksForTheNextOnceTheFooterShowsAndNineteenEndTheList) {
  sim.script(kListPath, answer(listBody(20)));
  open();
  ASSERT_TRUE(settle());
  table().layoutIfNeeded();
  EXPECT_EQ(rows(), 22);
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1"}));  // the footer is not in view yet

  // Page 2 answers after 500 ms, so the footer can be seen loading first.
  sim.script(kListPath, answer(listBody(19, 21), 500));
  showEnd();
  EXPECT_EQ(footer()->textLabel()->text(), "正在加载...");
  EXPECT_EQ(table().rectForRowAtIndexPath({0, 21}).height(), 40);
  ASSERT_TRUE(waitAsked(2));
  table().reloadData();  // redraws while the page is out ask nothing more
  showEnd();
  ASSERT_TRUE(settle());
  showEnd();
  EXPECT_EQ(tab->data().size(), 39u);
  EXPECT_EQ(footer()->textLabel()->text(), "已显示全部内容");
  EXPECT_FALSE(list().isHaveMore());
  ASSERT_TRUE(h.runUntilRoadIdle());
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2"}));
  const auto stored = cache();
  ASSERT_EQ(stored.size(), 39u);  // page 1 replaced, page 2 appended
  EXPECT_EQ(stored.back()->m_id, "n39");
}

// Reads the sample data to its end: two more pages, each asked by showing the footer, with a
// shorter third page ending the list.
TEST_F(NewsTab, ThreePagesOfTheSampleNewsEndShort) {
  open();
  for (std::size_t asked = 2; asked <= 3; ++asked) {
    ASSERT_TRUE(settle());
    showEnd();
    ASSERT_TRUE(waitAsked(asked));
  }
  ASSERT_TRUE(settle());
  showEnd();
  EXPECT_GT(tab->data().size(), 40u);
  EXPECT_LT(tab->data().size(), 60u);
  EXPECT_EQ(footer()->textLabel()->text(), "已显示全部内容");
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(cache().size(), tab->data().size() + tab->focusData().size());
  // At width 375 the headline strip is 375 * 0.515625 ≈ 193.36 high; gallery rows are about 158.11
  // and plain rows 88, with i + 1 skipping the strip.
  EXPECT_DOUBLE_EQ(table().rectForRowAtIndexPath({0, 0}).height(), 375 * 0.515625);
  int galleries = 0;
  for (std::size_t i = 0; i < tab->data().size(); ++i) {
    const bool gallery = tab->data()[i]->style == "1";
    galleries += gallery;
    EXPECT_DOUBLE_EQ(table().rectForRowAtIndexPath({0, static_cast<int>(i + 1)}).height(),
                     gallery ? (375.0 - 34) / 3 * 68 / 93 + 75 : 88)
        << tab->data()[i]->m_id;
  }
  EXPECT_GE(galleries, 5);
}

// From two pages of 40 items, a pull asks for page 1 again and replaces both the list and the
// cache: one headline plus twenty items makes 21 stored records.
TEST_F(NewsTab, APullReplacesTheListAndTheCacheWithPageOneAndEndsTheLoading) {
  ASSERT_NO_FATAL_FAILURE(reachSecondPage());
  EXPECT_EQ(tab->data().size(), 40u);

  // Held until the header has been seen loading: an answer at once could
  // land before the test looks.
  sim.script(kListPath, answer(listBody(20, 101, {"f9"}), kHeldMs));
  table().setContentOffset({0, 0});
  const auto frame = table().frame();
  h.pan({frame.midX(), 120}, {frame.midX(), 420}, 20);
  ASSERT_TRUE(waitAsked(3));
  EXPECT_EQ(list().kelpRefreshView()->state(), KelpRefreshLoading);
  sim.clearScripts();
  ASSERT_TRUE(settle());
  h.advance(1);
  // Page 1 is asked a second time, after pages 1 and 2.
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "1"}));
  EXPECT_EQ(tab->currentPageNumber(), 1);
  EXPECT_EQ(ids(tab->focusData()), (std::vector<std::string>{"f9"}));
  EXPECT_EQ(tab->data().size(), 20u);
  EXPECT_EQ(tab->data().front()->m_id, "n101");
  EXPECT_EQ(list().kelpRefreshView()->state(), KelpRefreshNormal);
  EXPECT_EQ(table().contentInset().top, 0);
  EXPECT_EQ(cache().size(), 21u);
  // The header's last-refresh date is the time of its previous question.
  EXPECT_TRUE(foundation::UserDefaults::standard().dateForKey(NewsView::kLastRefreshKey));
}

// The shell's refresh notification reloads page 1 like a pull, but must leave the header alone;
// the test left it in its loading state.
TEST_F(NewsTab, TheShellsRefreshReplacesThePageAndLeavesTheHeaderAlone) {
  open();
  ASSERT_TRUE(settle());
  list().kelpRefreshView()->setState(KelpRefreshLoading);
  sim.script(kListPath, answer(listBody(20, 201)));
  foundation::NotificationCenter::defaultCenter().post(AppShared::kNewsRefreshNotification);
  ASSERT_TRUE(waitAsked(2));
  ASSERT_TRUE(settle());
  EXPECT_EQ(tab->data().front()->m_id, "n201");
  EXPECT_EQ(list().kelpRefreshView()->state(), KelpRefreshLoading);
  // The cache ends with the last of the twenty new items, numbered 201 to 220.
  EXPECT_EQ(cache().back()->m_id, "n220");
}

// After page 2 fails, none of these ask again: time passing, a reload, a refill with more to come,
// or the footer in view. Only a drag does.
TEST_F(NewsTab, AFailedSecondPageIsAskedAgainOnlyByTheReadersDrag) {
  ASSERT_NO_FATAL_FAILURE(failSecondPage());
  EXPECT_EQ(footer()->textLabel()->text(), "网络错误，上拉重新加载");

  h.advance(30);
  table().reloadData();
  showEnd();
  list().refreshViewWithData(tab->data(), true);
  showEnd();
  ASSERT_TRUE(h.runUntilRoadIdle());
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2"}));

  const auto frame = table().frame();
  // A short 30-point upward drag in three steps.
  h.pan({frame.midX(), frame.midY()}, {frame.midX(), frame.midY() - 30}, 3);
  ASSERT_TRUE(waitAsked(3));
  ASSERT_TRUE(settle());
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "2"}));
  EXPECT_EQ(tab->data().size(), 40u);  // the sample data's second page, full
}

// Page 3 is held while a pull reloads page 1; when page 3's late answer arrives, it must change
// neither the list nor the store.
TEST_F(NewsTab, AnAnswerOvertakenByAPullChangesNeitherTheListNorTheCache) {
  ASSERT_NO_FATAL_FAILURE(reachSecondPage());
  sim.script(kListPath, late(1500));
  showEnd();
  ASSERT_TRUE(waitAsked(3));  // page 3, answered late
  sim.script(kListPath, answer(listBody(20, 301)));
  table().setContentOffset({0, 0});  // back at the top, where a pull starts
  tab->reloadByPull();
  ASSERT_TRUE(waitAsked(4));
  ASSERT_TRUE(h.runUntil([&] { return !tab->data().empty() && tab->data().front()->m_id == "n301"; }));
  ASSERT_TRUE(h.runUntilRoadIdle());  // page 3's answer has come and gone

  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "3", "1"}));
  // The footer still in view may ask for page 2 afresh; page 3's items never show.
  ASSERT_GE(tab->data().size(), 20u);
  for (std::size_t i = 0; i < 20; ++i) EXPECT_EQ(tab->data()[i]->m_id, "n" + std::to_string(301 + i));
  for (const auto& item : cache()) EXPECT_NE(item->m_id, "610040");
}

TEST_F(NewsTab, ACacheResultLaterThanTheFirstAnswerIsDropped) {
  ASSERT_TRUE(MtSqlInterFace::shareInstance().insertDataToNewsData({cached("h1", "1"), cached("c1", "0")}, true));
  MemFacade::shareInstance().isReaded(*cached("x", "0"));  // the rows' read marks, loaded before the lock
  // The store's file stays locked until the first answer shows, so the
  // cache read comes back after it.
  sqlite3* db = nullptr;
  // A second connection to the store's file takes an exclusive lock.
  ASSERT_EQ(sqlite3_open((foundation::documentsDirectory() + "/disclose.sqlite").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  sim.script(kListPath, answer(listBody(20, 1, {"f1"})));
  open();
  const bool shown = h.runUntil([&] { return rows() == 22; });
  // The lock is released before asserting on shown, so a failed wait cannot leave the store locked
  // for the rest of the test.
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  ASSERT_TRUE(shown);
  ASSERT_TRUE(h.runUntilAllIdle());  // the cache's late read is back
  // The store's queue must also be idle, so any late cache result has been delivered before the
  // checks.
  MtSqlInterFace::shareInstance().waitUntilQueueIdle();
  // The answer's 22 rows and its headline stand, and the cached c1 appears nowhere in the list.
  EXPECT_EQ(rows(), 22);
  EXPECT_EQ(ids(tab->focusData()), (std::vector<std::string>{"f1"}));
  for (const auto& item : tab->data()) EXPECT_NE(item->m_id, "c1");
}
