#include <gtest/gtest.h>

#include <future>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "shell/AppShared.h"
#include "store/MtSqlInterFace.h"
#include "tips/DisCloseDetailViewController.h"
#include "tips/DisCloseForPicturesCell.h"
#include "tips/DisCloseTableViewCell.h"
#include "tips/TipsTab.h"
#include "widgets/ColorExtend.h"
#include "widgets/KelpRefreshTableHeaderView.h"
#include "widgets/PagedList.h"

using namespace tipstab;

namespace {

std::shared_ptr<SrvDisCloseData> cachedTip(const std::string& id, const std::string& isFocus) {
  auto tip = std::make_shared<SrvDisCloseData>();
  tip->m_id = id;
  tip->title = "缓存" + id;
  tip->isFocus = isFocus;
  return tip;
}

std::vector<std::string> ids(const MtSqlInterFace::Tips& tips) {
  std::vector<std::string> out;
  for (const auto& tip : tips) out.push_back(tip->m_id);
  return out;
}

// The cache once the store's queue has written what it was given.
MtSqlInterFace::Tips cached() {
  MtSqlInterFace::shareInstance().waitUntilQueueIdle();
  return MtSqlInterFace::shareInstance().getDiscloseData(0).value_or(MtSqlInterFace::Tips());
}

std::size_t cachedCount() { return cached().size(); }

}  // namespace

TEST_F(TipsTab, TheCachePaintsBeforeAnyAnswerAndThePortalsFirstPageReplacesIt) {
  MtSqlInterFace::shareInstance().insertDataToDiscloseData(
      {cachedTip("h1", "1"), cachedTip("c1", "0"), cachedTip("c2", "0"), cachedTip("c3", "0")}, true);
  sim.script(kListPath, answer(listBody(20, 1, {"f1", "f2"}), 1, kHeldMs));
  open();
  ASSERT_TRUE(h.runUntil([&] { return rows() == 5; }));
  EXPECT_EQ(tab->focusArr().size(), 1u);
  EXPECT_EQ(tab->data().front()->title, "缓存c1");
  EXPECT_TRUE(list().isReloading());  // the first page is still awaited

  ASSERT_TRUE(waitAsked(1));  // held with its script, which the reset lets go
  sim.clearScripts();
  ASSERT_TRUE(settle());
  EXPECT_EQ(rows(), 22);
  EXPECT_EQ(ids(tab->focusArr()), (std::vector<std::string>{"f1", "f2"}));
  EXPECT_EQ(tab->data().front()->m_id, "t1");
  EXPECT_EQ(cachedCount(), 22u);  // headlines and the first page, nothing else
}

// The page is cached by the store's queue, after what it was given
// before, never on the main loop: a tip of megabytes held the loop as long
// as its row took to write.
TEST_F(TipsTab, ThePageIsCachedOnTheStoresQueueAfterItsEarlierWrites) {
  std::promise<void> release;
  MtSqlInterFace::shareInstance().enqueue([held = release.get_future().share()] { held.wait(); });
  sim.script(kListPath, answer(listBody(20, 1, {"f1", "f2"})));
  open();
  ASSERT_TRUE(settle());
  EXPECT_EQ(rows(), 22);
  EXPECT_EQ(MtSqlInterFace::shareInstance().getDiscloseData(0).value_or(MtSqlInterFace::Tips()).size(), 0u);
  release.set_value();
  EXPECT_EQ(cachedCount(), 22u);
}

TEST_F(TipsTab, WhatAFirstPageAnswerHoldsIsWhatTheListShows) {
  sim.script(kListPath, failure());
  open();
  ASSERT_TRUE(settle());
  // Empty cache, failed first page: no strip, the failure and its retry.
  EXPECT_EQ(rows(), 1);
  EXPECT_EQ(footerText(), PagedList::kFailedText);
  const auto frame = table().frame();
  h.pan({frame.midX(), frame.midY()}, {frame.midX(), frame.midY() - 60}, 5);
  ASSERT_TRUE(waitAsked(2));
  ASSERT_TRUE(settle());
  EXPECT_EQ(rows(), 22);

  struct Case {
    std::string body;
    int rows;
    std::size_t headlines;
  } cases[] = {
      {listBody(3, 1, {"f1", "f2"}), 5, 2},
      {listBody(4), 6, 2},  // no headlines: the shown ones stay
      {listBody(0, 1, {"f3"}), 0, 1},  // no tips: an empty list, strip and footer gone
  };
  for (const auto& c : cases) {
    sim.script(kListPath, answer(c.body));
    tab->kelpRefreshView();
    ASSERT_TRUE(settle());
    EXPECT_EQ(rows(), c.rows) << c.body;
    EXPECT_EQ(tab->focusArr().size(), c.headlines) << c.body;
  }
}

TEST_F(TipsTab, ThreePagesEndWithEverythingShown) {
  sim.script(kListPath, answer(listBody(20), 2));
  open();
  ASSERT_TRUE(settle());
  EXPECT_EQ(rows(), 22);
  showEnd();
  EXPECT_EQ(footerText(), "正在加载...");
  ASSERT_TRUE(settle());
  sim.script(kListPath, answer(listBody(5, 41)));
  showEnd();
  ASSERT_TRUE(settle());
  showEnd();
  EXPECT_EQ(tab->data().size(), 45u);
  EXPECT_EQ(footerText(), "已显示全部内容");
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(cachedCount(), 45u);
}

TEST_F(TipsTab, AFailedSecondPageIsAskedAgainOnlyByTheReadersDrag) {
  ASSERT_NO_FATAL_FAILURE(failSecondPage());

  h.advance(30);
  table().reloadData();
  showEnd();
  tab->discloseView()->refreshViewWithData(tab->data(), false);
  showEnd();
  ASSERT_TRUE(h.runUntilRoadIdle());
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2"}));

  const auto frame = table().frame();
  h.pan({frame.midX(), frame.midY()}, {frame.midX(), frame.midY() - 30}, 3);
  ASSERT_TRUE(waitAsked(3));
  ASSERT_TRUE(settle());
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "2"}));
  EXPECT_EQ(tab->data().size(), 40u);  // the sample data's second page, full
}

// The portal's tips come to a whole multiple of 20: the empty page after
// the last full one ends the list, whatever redraws the footer.
TEST_F(TipsTab, AnEmptyPageEndsTheListAfterOneRequest) {
  sim.script(kListPath, answer(listBody(20)));
  open();
  ASSERT_TRUE(settle());
  sim.script(kListPath, answer(listBody(0), 100));
  showEnd();
  ASSERT_TRUE(waitAsked(2));
  ASSERT_TRUE(settle());
  for (int i = 0; i < 5; ++i) {
    showEnd();
    table().reloadData();
    showEnd();
    ASSERT_TRUE(h.runUntilRoadIdle());
  }
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(tab->data().size(), 20u);
  EXPECT_EQ(footerText(), PagedList::kEndText);
}

// A pull from the top refreshes page 1 whatever a further page is doing;
// the failed page is asked again only by a drag at the list's end.
TEST_F(TipsTab, APullAfterAFailedPageRefreshesFromPageOne) {
  ASSERT_NO_FATAL_FAILURE(failSecondPage());
  EXPECT_EQ(footerText(), PagedList::kFailedText);

  sim.script(kListPath, answer(listBody(20, 101), 1, 300));
  table().setContentOffset({0, 0});
  const auto frame = table().frame();
  h.pan({frame.midX(), 120}, {frame.midX(), 420}, 20);
  EXPECT_EQ(list().kelpRefreshView()->state(), KelpRefreshLoading);
  EXPECT_TRUE(h.findText("正在刷新..."));
  ASSERT_TRUE(waitAsked(3));
  ASSERT_TRUE(settle());
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "1"}));
  EXPECT_EQ(tab->data().front()->m_id, "t101");
}

// A shell refresh while page 2 is out: whichever answer comes first, page
// 1 is what shows and what is cached, and the list does not move.
class ShellRefresh : public TipsTab, public ::testing::WithParamInterface<bool> {};

TEST_P(ShellRefresh, OvertakesAPendingSecondPage) {
  const bool secondPageFirst = GetParam();
  sim.script(kListPath, answer(listBody(20)));
  open();
  ASSERT_TRUE(settle());
  sim.script(kListPath, answer(listBody(20, 21), 1, secondPageFirst ? 200 : 1500));
  showEnd();
  ASSERT_TRUE(waitAsked(2));
  const double offset = table().contentOffset().y;
  sim.script(kListPath, answer(listBody(20, 101), 1, secondPageFirst ? 1500 : 0));
  foundation::NotificationCenter::defaultCenter().post(AppShared::kDiscloseRefreshNotification);
  ASSERT_TRUE(waitAsked(3));
  ASSERT_TRUE(settle());
  ASSERT_TRUE(h.runUntilRoadIdle());  // the other answer too

  // The footer still in view asks for page 2 afresh; the late one is gone.
  ASSERT_GE(tab->data().size(), 20u);
  EXPECT_EQ(tab->data().front()->m_id, "t101");
  for (const auto& tip : tab->data()) EXPECT_NE(tip->m_id, "t21");
  const auto kept = cached();
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(kept.front()->m_id, "t101");
  for (const auto& tip : kept) EXPECT_NE(tip->m_id, "t21");
  EXPECT_EQ(table().contentOffset().y, offset);
  const auto pages = pagesAsked();
  EXPECT_EQ(std::vector<std::string>(pages.begin(), pages.begin() + 3), (std::vector<std::string>{"1", "2", "1"}));
}

INSTANTIATE_TEST_SUITE_P(BothOrders, ShellRefresh, ::testing::Bool());

TEST_F(TipsTab, APullAsksForPageOneAndPutsTheSearchBarAway) {
  open();
  ASSERT_TRUE(settle());
  table().setContentOffset({0, 0});
  const auto frame = table().frame();
  h.pan({frame.midX(), 120}, {frame.midX(), 420}, 20);
  ASSERT_TRUE(waitAsked(2));
  ASSERT_TRUE(settle());
  h.advance(1);
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "1"}));
  EXPECT_EQ(table().contentOffset().y, 44);
}

TEST_F(TipsTab, SearchEditingDimsTheListBelowTheBarAndTheTitleBringsTheBarBack) {
  open();
  ASSERT_TRUE(settle());
  h.advance(1);
  EXPECT_EQ(table().contentOffset().y, 44);  // the bar just out of sight
  auto title = std::dynamic_pointer_cast<ui::Button>(tab->navigationItem()->titleView());
  ASSERT_TRUE(title);
  EXPECT_EQ(title->currentTitle(), "岚汐报事");
  ASSERT_TRUE(h.tap(title));
  h.advance(1);
  EXPECT_EQ(table().contentOffset().y, 0);

  ASSERT_TRUE(h.tap(list().searchBar()));
  h.advance(1);
  EXPECT_FALSE(mask()->isHidden());
  EXPECT_EQ(mask()->frame(), (graphics::Rect{0, 44, 375, 647}));
  EXPECT_EQ(table().frame().height(), 667 - 40);
  EXPECT_EQ(list().searchBar()->cancelButtonTitle(), "取消");
  h.type("\n");  // nothing typed: the mask stays
  h.advance(1);
  EXPECT_FALSE(mask()->isHidden());
  ASSERT_TRUE(h.tap(mask()));
  h.advance(1);
  EXPECT_TRUE(mask()->isHidden());
  // The room it had: above the tab bar, where its end shows.
  EXPECT_EQ(table().frame().height(), 667 - 20 - 44 - 49);
}

TEST_F(TipsTab, ATappedTipGreysAtOnceAndOpensWithItsShownSummary) {
  open();
  ASSERT_TRUE(settle());
  table().layoutIfNeeded();
  const ui::IndexPath first{0, 1};
  auto row = table().cellForRowAtIndexPath(first);
  ASSERT_TRUE(row);
  std::shared_ptr<ui::Label> title;
  if (auto plain = std::dynamic_pointer_cast<DisCloseTableViewCell>(row)) title = plain->titleLab();
  if (auto pictures = std::dynamic_pointer_cast<DisCloseForPicturesCell>(row)) title = pictures->titleLab();
  ASSERT_TRUE(title);
  const auto tip = tab->data().front();
  ASSERT_TRUE(h.tap(row));
  EXPECT_EQ(title->textColor(), getColor("666666"));
  h.advance(1);
  auto detail = std::dynamic_pointer_cast<DisCloseDetailViewController>(stack->topViewController());
  ASSERT_TRUE(detail);
  // The screen may already hold the full record its fetch brought.
  ASSERT_TRUE(detail->data());
  EXPECT_EQ(detail->data()->m_id, tip->m_id);
  EXPECT_EQ(detail->summary(), tip->content);
  EXPECT_TRUE(detail->hidesBottomBarWhenPushed());
}
