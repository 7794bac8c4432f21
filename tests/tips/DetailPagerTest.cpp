/*
 * Checks the detail screen's two-page pager, where a pan recognizer on the pager decides between
 * turning to the comment page and dragging the navigation stack back. SetUp opens the screen, and
 * kSettle waits out one slide. The expect* helpers describe the three resting states: the tip
 * page, the comment page, and a snapped-back drag that left the pager scrollable at offset zero.
 * The tests move between these states by drags, swipes, the comment button and the title, then
 * check favouriting against a store that can be made to fail.
 */
#include <gtest/gtest.h>

#include <string>

#include "BarButtons.h"
#include "DetailScreen.h"
#include "platform/foundation/Settings.h"
#include "store/MtSqlInterFace.h"
#include "support/BrokenStore.h"

using namespace detailscreen;

namespace {

// The 0.05 s margin puts the clock past the slide's end when checks run.
constexpr double kSettle = HXNavigationController::kSlideDuration + 0.05;

class DetailPager : public DetailScreenTest {
 protected:
  void SetUp() override {
    DetailScreenTest::SetUp();
    open();
  }
  double offset() const { return pager().contentOffset().x; }
  double navigationX() const { return stack()->view()->frame().x(); }
  void tapCommentButton() {
    ASSERT_TRUE(h.tap(screen->commentBtn()));
    h.advance(kSettle);
  }
  // The tip page with the pan on the pager, as at opening.
  void expectTipPage() const {
    // Matches the state at opening: the recognizer is on the pager, and only the content page
    // answers scroll-to-top.
    EXPECT_EQ(offset(), 0);
    EXPECT_FALSE(pager().isScrollEnabled());
    EXPECT_TRUE(recognizerOnPager());
    EXPECT_FALSE(driver().isRight());
    EXPECT_EQ(commentButtonTitle(), countTitle());
    EXPECT_TRUE(page().scrollsToTop());
    EXPECT_FALSE(table().scrollsToTop());
  }
  void expectCommentPage() const {
    // Only the comment table answers scroll-to-top, and the button switches to its return title.
    EXPECT_EQ(offset(), W());
    EXPECT_TRUE(pager().isScrollEnabled());
    EXPECT_FALSE(recognizerOnPager());
    EXPECT_TRUE(driver().isRight());
    EXPECT_EQ(commentButtonTitle(), "原文");
    EXPECT_TRUE(table().scrollsToTop());
    EXPECT_FALSE(page().scrollsToTop());
  }
  // A page drag that sprang back: the pager is free and the pan is off.
  void expectSnappedBack() const {
    // Differs from the tip page only in that the pager scrolls, the pan is detached and isRight is
    // true, while the offset is still zero.
    EXPECT_EQ(offset(), 0);
    EXPECT_TRUE(pager().isScrollEnabled());
    EXPECT_FALSE(recognizerOnPager());
    EXPECT_TRUE(driver().isRight());
    EXPECT_EQ(commentButtonTitle(), countTitle());
  }
  void expectDragStateCleared() const {
    // Drags of either kind must leave the stack not moving and its view back at x 0.
    EXPECT_FALSE(stack()->isMoving);
    EXPECT_EQ(navigationX(), 0);
  }
};

TEST_F(DetailPager, ReleasedWithin50PointsSpringsBackAndBeyondTurnsOrPops) {
  struct Case {
    double dx;
    const char* outcome;
  };
  // 50 points each way is the threshold: −50 snaps back, −51 turns to the comments, +50 springs
  // back and +51 pops.
  for (const Case c : {Case{-50, "snapped back"}, Case{-51, "comments"}, Case{50, "sprang back"},
                       Case{51, "popped"}}) {
    SCOPED_TRACE(c.outcome);
    // After a pop there is no screen, so each later case reopens it.
    if (!screen) open();
    drag(c.dx);
    h.advance(kSettle);
    expectDragStateCleared();
    const std::string outcome = c.outcome;
    if (outcome == "popped") {
      EXPECT_EQ(stack()->viewControllers().size(), 1u);
      // A pop clears the stack's backgroundView; a spring-back leaves it present but hidden, and a
      // leftward drag leaves none.
      EXPECT_EQ(stack()->backgroundView, nullptr);
      screen.reset();
      continue;
    }
    ASSERT_EQ(stack()->viewControllers().size(), 2u);
    if (outcome == "snapped back") expectSnappedBack();
    if (outcome == "comments") expectCommentPage();
    if (outcome == "sprang back") {
      expectTipPage();
      ASSERT_NE(stack()->backgroundView, nullptr);
      EXPECT_TRUE(stack()->backgroundView->isHidden());
    } else {
      EXPECT_EQ(stack()->backgroundView, nullptr);
    }
    // Each case that kept the screen pops it without animation so the next case starts fresh.
    stack()->popViewControllerAnimated(false);
    h.advance(1);
    screen.reset();
  }
}

TEST_F(DetailPager, TheFirstMoveDecidesTheDragAndTheReleaseWhereItEnds) {
  // Left first: the pager follows the finger, the screen stays; back right
  // of the start the pager keeps its last leftward offset.
  h.press({200, kRow});
  // Offsets count from the first move, not from the press: 190 − 120 gives 70.
  h.move({190, kRow});
  h.move({120, kRow});
  EXPECT_EQ(offset(), 70);
  EXPECT_TRUE(stack()->isMoving);
  // Right of the first move, the pager holds its last offset and the navigation does not follow.
  h.move({230, kRow});
  EXPECT_EQ(offset(), 70);
  EXPECT_EQ(navigationX(), 0);
  h.move({130, kRow});  // left again: released 60 points left of the start
  // 190 − 130 gives 60, beyond the threshold, so the release turns the page.
  EXPECT_EQ(offset(), 60);
  h.release();
  h.advance(kSettle);
  expectCommentPage();

  // Right first: the screen follows, the pager never moves.
  ASSERT_TRUE(h.tap(screen->commentBtn()));
  h.advance(kSettle);
  expectTipPage();
  h.press({200, kRow});
  h.move({210, kRow});
  h.move({250, kRow});
  // 250 − 210 gives 40. The pager stays at 0 even when the finger later passes left to 100.
  EXPECT_EQ(navigationX(), 40);
  h.move({100, kRow});
  EXPECT_EQ(offset(), 0);
  h.move({230, kRow});
  h.release();  // 20 points right of the start: springs back
  h.advance(kSettle);
  expectDragStateCleared();
  expectTipPage();
  EXPECT_EQ(stack()->viewControllers().size(), 2u);
}

TEST_F(DetailPager, ACancelledDragEndsAsAShortRelease) {
  for (const double dx : {-80.0, 80.0}) {
    SCOPED_TRACE(dx);
    const double start = dx < 0 ? 190 : 210;
    h.press({200, kRow});
    h.move({start, kRow});
    h.move({start + dx, kRow});
    // Toggling the recognizer cancels the drag in progress, and the release then ends as a short
    // one, so neither 80-point drag turns or pops.
    driver().recognizer()->setEnabled(false);
    driver().recognizer()->setEnabled(true);
    h.release();
    h.advance(kSettle);
    expectDragStateCleared();
    EXPECT_EQ(stack()->viewControllers().size(), 2u);
    if (dx < 0) {
      expectSnappedBack();
      EXPECT_EQ(stack()->backgroundView, nullptr);
      tapCommentButton();  // to the comments, and back to the tip page
      tapCommentButton();
    } else {
      expectTipPage();
      // The rightward cancel leaves backgroundView present but hidden, as a spring-back does.
      EXPECT_TRUE(stack()->backgroundView->isHidden());
    }
  }
}

TEST_F(DetailPager, TheCommentButtonSwitchesPagesFromEveryState) {
  expectTipPage();
  tapCommentButton();
  expectCommentPage();
  tapCommentButton();
  expectTipPage();

  // 30 points is under the threshold, so the drag snaps back; the button still turns to the
  // comments from there, leaving no backgroundView.
  drag(-30);
  h.advance(kSettle);
  expectSnappedBack();
  tapCommentButton();
  expectCommentPage();
  EXPECT_EQ(stack()->backgroundView, nullptr);
}

TEST_F(DetailPager, ASwipeOfThePagerSettlesThePageState) {
  tapCommentButton();
  // A rightward swipe on the free pager from the comment page restores the full tip-page state,
  // including the recognizer.
  h.pan({60, kRow}, {330, kRow});
  h.advance(1);
  expectTipPage();

  // From a drag that sprang back the pager itself swipes to the comments.
  drag(-30);
  h.advance(kSettle);
  expectSnappedBack();
  h.pan({330, kRow}, {60, kRow});
  h.advance(1);
  expectCommentPage();
}

TEST_F(DetailPager, TheTitleScrollsTheShownPageToItsTop) {
  // Every comment row measured, so that the list's end is where it rests.
  table().rectForRowAtIndexPath({0, table().numberOfRowsInSection(0) - 1});
  const double pageDown = page().maximumContentOffset().y;
  const double tableDown = table().maximumContentOffset().y;
  ASSERT_GT(pageDown, 0);
  ASSERT_GT(tableDown, 0);
  page().setContentOffset({0, pageDown});
  table().setContentOffset({0, tableDown});
  ASSERT_TRUE(h.tap(titleButton(*screen)));
  h.advance(kSettle);
  EXPECT_EQ(page().contentOffset().y, 0);
  // The title scrolls only the shown page; the other keeps its offset.
  EXPECT_EQ(table().contentOffset().y, tableDown);

  page().setContentOffset({0, pageDown});
  tapCommentButton();
  ASSERT_TRUE(h.tap(titleButton(*screen)));
  h.advance(kSettle);
  EXPECT_EQ(table().contentOffset().y, 0);
  EXPECT_EQ(page().contentOffset().y, pageDown);
}

TEST_F(DetailPager, TheFavouriteFollowsTheStore) {
  // Ids of the store's favourites, or none when getFavoriteData has no value.
  auto stored = [] {
    std::vector<std::string> ids;
    for (const auto& tip : MtSqlInterFace::shareInstance().getFavoriteData().value_or(MtSqlInterFace::Tips{}))
      ids.push_back(tip->m_id);
    return ids;
  };
  auto remembered = [] { return MemFacade::shareInstance().favoritedArr.size(); };
  auto image = [&] { return favouriteButton(*screen)->currentImage().name(); };
  ASSERT_FALSE(screen->isFavorited());
  // breakStore(true) makes the following favourite change fail and breakStore(false) lets it
  // succeed, as the toasts below show.
  BrokenStore breakStore(foundation::setting("LANXI_HOME", ""));

  EXPECT_EQ(image(), "favorite");
  breakStore(true);
  ASSERT_TRUE(h.tap(favouriteButton(*screen)));
  // A failed add leaves the image and the in-memory list unchanged.
  EXPECT_EQ(toasts().back(), "收藏失败");
  EXPECT_EQ(image(), "favorite");
  EXPECT_EQ(remembered(), 0u);

  breakStore(false);
  ASSERT_TRUE(h.tap(favouriteButton(*screen)));
  EXPECT_EQ(toasts().back(), "收藏成功");
  EXPECT_EQ(XYTipView::sharedInstance()->currentTipModel()->iconName(), "favorited_icon");
  EXPECT_EQ(image(), "favorited");
  EXPECT_TRUE(screen->isFavorited());
  EXPECT_EQ(stored(), std::vector<std::string>{kTip});
  ASSERT_EQ(remembered(), 1u);
  // The in-memory list holds the screen's own data object, not just its id.
  EXPECT_EQ(MemFacade::shareInstance().favoritedArr[0], screen->data());

  breakStore(true);
  ASSERT_TRUE(h.tap(favouriteButton(*screen)));
  EXPECT_EQ(toasts().back(), "取消收藏失败");
  // A failed removal keeps both the image and the in-memory entry.
  EXPECT_EQ(image(), "favorited");
  EXPECT_EQ(remembered(), 1u);

  breakStore(false);
  ASSERT_TRUE(h.tap(favouriteButton(*screen)));
  EXPECT_EQ(toasts().back(), "取消收藏成功");
  EXPECT_EQ(image(), "favorite");
  EXPECT_FALSE(screen->isFavorited());
  EXPECT_TRUE(stored().empty());
  EXPECT_EQ(remembered(), 0u);
}

}  // namespace
