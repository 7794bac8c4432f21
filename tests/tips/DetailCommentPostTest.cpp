/*
 * Drives the detail screen's comment box with a harness that taps, types and advances a simulated
 * clock, and checks each outcome against a portal simulator (`sim`) that records every request to
 * the post path. Each case calls write() first. waitPosts() then waits until the request count
 * grows and the screen has visibly handled the answer with a toast, an alert or the login screen.
 * The table-driven test scripts one answer per row and pops the screen between rows. The other
 * tests cover a double tap, an empty box, a login that resumes a held post, an unreviewed tip, and
 * a refresh after reading a long list to its end.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <vector>

#include "DetailScreen.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/TouchSynthesizer.h"
#include "reading/CommentCell.h"
#include "shell/LoginViewController.h"

using namespace detailscreen;

namespace {

// Serves both as the typed input and as the expected "content" form field, so a mismatch on either
// side shows up.
constexpr const char* kText = "路面确实塌了，绕行吧";

using harness::once;

class DetailCommentPostTest : public DetailScreenTest {
 protected:
  // Types into the comment box and taps "发表".
  void write(const std::string& text) {
    ASSERT_TRUE(h.tap(screen->commentTextView()));
    // Checks that the tap itself switched the screen into writing mode before any time passes.
    ASSERT_TRUE(screen->isWriteingComment);
    h.advance(0.25);  // the bar takes no touches while it rises
    // An empty text skips typing, so the empty-box test taps send on an untouched box.
    if (!text.empty()) ASSERT_TRUE(h.type(text));
    ASSERT_TRUE(h.tap(screen->sendBtn()));
  }
  // Counts every request the simulator has recorded to the post path, including earlier rows', so
  // callers compare against a count taken before writing.
  std::size_t posts() const { return sim.requestsTo(kPostPath).size(); }
  bool waitPosts(std::size_t n) {
    // The && means the second wait starts only after the request has arrived; returning after the
    // first wait alone would race the screen's handling of the answer.
    return h.runUntil([&] { return posts() >= n; }) && h.runUntil([&] { return answered(); });
  }
  // The answer has been handled: something told, or the login shown.
  bool answered() const { return !toasts().empty() || !alertMessages().empty() || loginShown(); }
  // Null unless the shell's presented controller is a LoginViewController; an alert or any other
  // presented controller still yields null.
  std::shared_ptr<LoginViewController> loginShown() const {
    return std::dynamic_pointer_cast<LoginViewController>(shell->presentedViewController());
  }
  std::string boxText() const { return screen->commentTextView()->text(); }
  // Logs in on the login screen the way a reader does.
  void logInThere() {
    app->setTabBarController(shell);
    reader.installApps();
    h.advance(ui::ViewController::kPresentationDuration);
    ASSERT_TRUE(loginShown());
    ASSERT_TRUE(h.tapText("Vexo登录"));
    // Login counts as finished once the shared facade holds a non-empty uin; the extra second lets
    // the login screen's dismissal run before it is checked gone.
    ASSERT_TRUE(h.runUntil([&] { return !MemFacade::shareInstance().m_uin.empty(); }));
    h.advance(1);
    EXPECT_EQ(loginShown(), nullptr);
  }
};

TEST_F(DetailCommentPostTest, EachAnswerOfThePostIsToldItsOwnWay) {
  struct Row {
    const char* name;
    std::optional<portalsim::ScriptedAnswer> answer;  // unset: the service's own
    std::vector<std::string> toasts, alerts;
    // login: whether the login screen must be presented; emptied: whether the box must be cleared,
    // which also marks the only rows that must refetch the comments' first page.
    bool login, emptied;
  };
  // For example, the "server down" row serves an empty body with status 500 and expects only the
  // network-error alert: no toast, no login, and the text still in the box.
  const std::vector<Row> rows = {
      {"sent", std::nullopt, {"已发送"}, {}, false, true},
      {"not signed in", once(R"({"errCode":8,"errorMsg":"请登录"})"), {}, {}, true, false},
      {"repeated", once(R"({"errCode":14,"errorMsg":"repeat"})"), {}, {"重复评论"}, false, false},
      {"refused", once(R"({"errCode":3,"errorMsg":"内容含有敏感词"})"), {}, {"内容含有敏感词"}, false, false},
      {"server down", once("", 500), {}, {"网络错误，评论未发送"}, false, false},
      {"unreadable", once("<html>"), {}, {"网络错误，评论未发送"}, false, false},
  };
  // Logged in once for all rows, so the not-signed-in row's login can come only from its scripted
  // errCode 8 answer.
  reader.loggedIn();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    open();
    // Rows without a scripted answer get the simulator's default answer for the post.
    if (row.answer) sim.script(kPostPath, *row.answer);
    // Taken per row because requests pile up across rows; the third row, for instance, starts at 2
    // and waits for 3.
    const std::size_t before = posts();
  const std::size_t pagesBefore = firstPagesAsked();
    // Snapshot of the tip's count, which must be unchanged after the post even when it was sent.
    const std::string count = tip().comentCount;
    write(kText);
    ASSERT_TRUE(waitPosts(before + 1));
    // The last recorded request is this row's post, since waitPosts just saw the count reach
    // before + 1.
    const auto sent = sim.requestsTo(kPostPath).back();
    EXPECT_EQ(sent.field("targetid"), kTarget);
    EXPECT_EQ(sent.field("content"), kText);
    EXPECT_EQ(toasts(), row.toasts);
    EXPECT_EQ(alertMessages(), row.alerts);
    EXPECT_EQ(loginShown() != nullptr, row.login);
    EXPECT_EQ(boxText(), row.emptied ? "" : kText);
    // A sent comment brings the list's first page again.
    if (row.emptied) EXPECT_TRUE(h.runUntil([&] { return firstPagesAsked() == pagesBefore + 1; }));
    // Waiting for idle before the exact page count catches a second refetch, or any refetch on a
    // failed row.
    ASSERT_TRUE(h.runUntilRoadIdle());
    EXPECT_EQ(firstPagesAsked(), pagesBefore + (row.emptied ? 1 : 0));
    if (row.emptied) {
      // A sent comment is expected to mark the shared tip view's current model as favorited and to
      // leave the keyboard down.
      EXPECT_EQ(XYTipView::sharedInstance()->currentTipModel()->iconName(), "favorited_icon");
      EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    }
    // The comment count is not changed by a post.
    EXPECT_EQ(tip().comentCount, count);
    EXPECT_EQ(commentButtonTitle(), countTitle());

    // Clears this row's login, alerts and keyboard and runs the clock five seconds, because the
    // next row compares toasts() and alertMessages() exactly.
    if (auto login = loginShown()) login->dismissViewController(false);
    ui::AlertView::reset();
    h.hideKeyboard();
    h.advance(5);
    stack()->popViewControllerAnimated(false);
    h.advance(1);
  }
}

TEST_F(DetailCommentPostTest, ADoubleTapOnSendPostsOnceAndShowsThePostGoingOut) {
  reader.loggedIn();
  open();
  // Holding the answer 400 ms keeps the post in flight while the button's state is checked and the
  // second tap lands.
  sim.script(kPostPath, {.delay = std::chrono::milliseconds(400), .ownAnswer = true});
  write(kText);
  EXPECT_EQ(screen->sendBtn()->currentTitle(), "发送中...");
  EXPECT_FALSE(screen->sendBtn()->isEnabled());
  // Left unasserted because the button is disabled; all that matters is that no second request
  // follows.
  h.tap(screen->sendBtn());  // the second tap of a double tap
  ASSERT_TRUE(waitPosts(1));
  ASSERT_TRUE(h.runUntilRoadIdle());
  EXPECT_EQ(posts(), 1u);
  EXPECT_EQ(toasts(), std::vector<std::string>{"已发送"});
  EXPECT_TRUE(alertMessages().empty());
  // Once the answer is handled, the button is back to its idle title and enabled.
  EXPECT_EQ(screen->sendBtn()->currentTitle(), "发表");
  EXPECT_TRUE(screen->sendBtn()->isEnabled());
}

TEST_F(DetailCommentPostTest, AnEmptyBoxSendsNothing) {
  reader.loggedIn();
  open();
  write("");
  // The idle wait lets any request that would go out do so before zero is checked.
  ASSERT_TRUE(h.runUntilRoadIdle());
  EXPECT_EQ(posts(), 0u);
  EXPECT_TRUE(toasts().empty());
  EXPECT_TRUE(alertMessages().empty());
}

TEST_F(DetailCommentPostTest, ALoggedOutReaderLogsInAndTheTextGoesOut) {
  reader.loggedOut();
  open();
  write(kText);
  // The send opens the login instead, and nothing reaches the portal until the reader logs in.
  EXPECT_TRUE(loginShown());
  ASSERT_TRUE(h.runUntilRoadIdle());
  EXPECT_EQ(posts(), 0u);

  // After the login, the held text is posted without another tap, and success clears the box.
  logInThere();
  ASSERT_TRUE(waitPosts(1));
  EXPECT_EQ(sim.requestsTo(kPostPath)[0].field("content"), kText);
  EXPECT_EQ(toasts(), std::vector<std::string>{"已发送"});
  EXPECT_EQ(boxText(), "");
}

TEST_F(DetailCommentPostTest, ATipNotYetReviewedRefusesTheCommentAfterTheLogin) {
  reader.loggedOut();
  open(tipRecord(kTipNotReviewed));
  // The unreviewed record carries targetId "0". The refusal is expected only after the login, with
  // the keyboard down, no request sent and the text kept.
  ASSERT_EQ(tip().targetId, "0");
  write(kText);
  logInThere();
  ASSERT_TRUE(h.runUntil([&] { return !alertMessages().empty(); }));
  EXPECT_EQ(alertMessages(), std::vector<std::string>{"尚未审核，暂不能评论"});
  EXPECT_FALSE(ui::Keyboard::shared().isVisible());
  ASSERT_TRUE(h.runUntilRoadIdle());
  EXPECT_EQ(posts(), 0u);
  EXPECT_EQ(boxText(), kText);
}

// The reader has read a long list of comments to its end and posts one:
// the list comes back as its first page, which the portal heads with the
// new comment, and the reader sees it there rather than a blank page
// where the longer list had been.
TEST_F(DetailCommentPostTest, APostAtTheEndOfALongListShowsTheNewCommentAtTheTop) {
  // Other readers bring the tip's 47 comments to 150.
  httplib::Client portal("127.0.0.1", sim.port());
  // The g_tk field is derived from this key through MemFacade::getG_tk, the same way the app signs
  // its own posts.
  const std::string key = "kOther";
  // 103 posts raise the sample tip's 47 comments to 150.
  for (int i = 0; i < 103; ++i) {
    const httplib::Params form{{"targetid", kTarget},
                               {"content", "另一位读者的第" + std::to_string(i) + "条评论"},
                               {"uin", "o0087654321"},
                               {"skey", key},
                               {"g_tk", std::to_string(MemFacade::getG_tk(key))}};
    auto answer = portal.Post(kPostPath, form);
    // Streaming i names the failing post's index.
    ASSERT_TRUE(answer && answer->body.find("\"errCode\":0") != std::string::npos) << i;
  }
  reader.loggedIn();
  open();
  ASSERT_TRUE(h.tap(screen->commentBtn()));
  h.advance(1);
  auto& list = *screen->commentListViewController()->commentListView();

  // Flicks down until the whole list shows and its end is in view.
  const auto mid = ui::TouchSynthesizer::screenCenter(table());
  const auto atEnd = [&] {
    // Requires no further pages, no load in flight and the table at its maximum offset, so a late
    // page arriving cannot move the end.
    return !list.isHaveMore() && !list.isLoading() && table().contentOffset().y == table().maximumContentOffset().y;
  };
  // At most 60 flicks. Each pans 350 points upward in 5 steps, waits out any page load, then
  // advance(0) lets queued work run.
  for (int i = 0; i < 60 && !atEnd(); ++i) {
    h.pan({mid.x, mid.y + 200}, {mid.x, mid.y - 150}, 5);
    h.advance(1);
    ASSERT_TRUE(h.runUntil([&] { return !list.isLoading(); }));
    h.advance(0);
  }
  ASSERT_TRUE(atEnd());
  ASSERT_EQ(list.data().size(), 150u);
  // Being scrolled past 10000 points means a shrink to one page leaves the old offset far beyond
  // the new content.
  ASSERT_GT(table().contentOffset().y, 10000);

  const std::size_t pagesBefore = firstPagesAsked();
  write(kText);
  ASSERT_TRUE(waitPosts(1));
  ASSERT_TRUE(h.runUntil([&] { return firstPagesAsked() == pagesBefore + 1; }));
  ASSERT_TRUE(h.runUntilRoadIdle());
  h.advance(1);
  ui::Application::shared().layoutIfNeeded();
  // The refetched first page of 20 rows replaces the 150.
  ASSERT_EQ(list.data().size(), 20u);

  // Rows show where the list rests, within its content, the new comment first.
  const graphics::Rect shown = table().bounds();
  // The bounds origin must have been brought back inside the shorter content's range.
  EXPECT_GE(shown.y(), table().minimumContentOffset().y);
  EXPECT_LE(shown.y(), table().maximumContentOffset().y);
  std::vector<std::string> texts;
  for (int row = 0; row < table().numberOfRowsInSection(0); ++row) {
    // The cast yields null for a missing or non-CommentCell cell, and such rows are skipped; only
    // cells whose frames meet the bounds count as shown.
    auto cell = std::dynamic_pointer_cast<CommentCell>(table().cellForRowAtIndexPath({0, row}));
    if (cell && cell->frame().intersects(shown)) texts.push_back(cell->contentLab()->text());
  }
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), kText);
}

}  // namespace
