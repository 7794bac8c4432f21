// A comment post the portal holds, on the three reading screens: the bar
// says it is out wherever the box or its button shows, a second tap sends
// nothing, and the answer decides what happens to the typed text.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "api/AMHttpService.h"
#include "api/MemFacade.h"
#include "api/SrvBasicMgr.h"
#include "api/SrvSubmitCommentReqMsg.h"
#include "model/SrvDisCloseData.h"
#include "news/LanternViewController.h"
#include "news/NewsDetailViewController.h"
#include "news/NewsScreens.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/PlaceholderTextView.h"
#include "platform/ui/ViewFinder.h"
#include "portal-sim/SimControl.h"
#include "reading/CommentListView.h"
#include "reading/CommentListViewController.h"
#include "reading/DetailPagerDriver.h"
#include "reading/DetailPagerScreen.h"
#include "support/ShellFixture.h"
#include "support/Shown.h"
#include "tips/DisCloseDetailViewController.h"
#include "widgets/ScreenSize.h"

using namespace newsscreens;
using harness::alertMessages;
using harness::toasts;

namespace {

constexpr const char* kPostPath = "/api/comment/PostComment/of/json";
constexpr const char* kSending = "发送中...";
constexpr const char* kSend = "发表";
constexpr const char* kTip = "91042";  // an accepted tip with comments
constexpr const char* kNotSent = "网络错误，评论未发送";

// The portal holds the post until it is let go, then answers it as its
// own, or with a failure status.
const portalsim::Failure kHeldAnswer{.kind = "delay"};
const portalsim::Failure kHeldRefusal{.kind = "status", .status = 503, .delay = std::chrono::hours(1)};

enum class Screen { tip, article, gallery };

const char* nameOf(Screen screen) {
  switch (screen) {
    case Screen::tip: return "tip page";
    case Screen::article: return "article";
    case Screen::gallery: return "gallery";
  }
  return "";
}

class CommentPostOutTest : public harness::ShellFixture {
 protected:
  void SetUp() override {
    harness::ShellFixture::SetUp();
    reader.loggedIn();
  }

  // Pushes the screen on the first tab's stack as a list's tap does and
  // waits for its comment bar and the first page of its comments.
  void open(Screen which) {
    nav = std::dynamic_pointer_cast<HXNavigationController>(shell->viewControllers().at(0));
    if (which == Screen::tip) {
      auto tip = std::make_shared<SrvDisCloseData>();
      tip->m_id = kTip;
      screen = openTip(tip, TipSource::TipsList);
    } else {
      std::shared_ptr<NewsItemViewController> item;
      if (which == Screen::article) item = std::make_shared<NewsDetailViewController>();
      else item = std::make_shared<LanternViewController>();
      item->setData(listRecord(which == Screen::article ? kPictures : kFive, which == Screen::article ? "0" : "1"));
      screen = item;
    }
    screen->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(screen, true);
    h.advance(ui::NavigationController::kTransitionDuration);
    ASSERT_TRUE(h.runUntil([&] { return screen->commentBtn() && screen->commentListViewController(); }));
    ASSERT_TRUE(h.runUntil([&] { return !screen->commentListViewController()->commentListView()->isLoading(); }));
    h.advance(0);
  }
  void leave() {
    h.hideKeyboard();
    settleToasts();
    nav->popViewControllerAnimated(false);
    h.advance(1);
  }

  void openKeyboard() {
    ASSERT_TRUE(h.tap(screen->commentTextView()));
    h.advance(0.25);  // the bar takes no touches while it rises
    ASSERT_TRUE(ui::Keyboard::shared().isVisible());
  }
  // As the reader closes it: a tap on the dim overlay above the raised bar.
  void closeKeyboard() {
    if (ui::Keyboard::shared().isVisible()) h.tapAt({screenWidth() / 2, 100});
    h.advance(0.25);
    ASSERT_FALSE(ui::Keyboard::shared().isVisible());
  }

  // The bar's buttons that show a title, and the titles they show.
  std::vector<std::string> barSays() const {
    std::vector<std::string> titles;
    for (const auto& button : {screen->sendBtn(), screen->commentBtn()})
      if (button && ui::ViewFinder::isShowing(*button)) titles.push_back(button->currentTitle());
    return titles;
  }
  // The button the bar offers at the moment: "发表" while typing, the
  // count button otherwise.
  std::shared_ptr<ui::Button> barButton() const {
    return ui::Keyboard::shared().isVisible() ? screen->sendBtn() : screen->commentBtn();
  }
  std::string boxText() const { return screen->commentTextView()->text(); }

  std::size_t postsReceived() const { return sim.requestsTo(kPostPath).size(); }
  // The posts started on the request road and not yet over: none left, and
  // the simulator has seen every post the screen sent.
  std::size_t postsOut() const {
    std::size_t n = 0;
    for (const auto& service : MemFacade::shareInstance().m_basiMgr->m_serviceArr)
      n += std::dynamic_pointer_cast<SrvSubmitCommentReqMsg>(service->m_reqClass) != nullptr;
    return n;
  }

  std::shared_ptr<HXNavigationController> nav;
  std::shared_ptr<DetailPagerScreen> screen;
};

TEST_F(CommentPostOutTest, APostHeldByThePortalShowsUntilItsAnswerOnEveryScreen) {
  struct Row {
    Screen screen;
    bool sent;  // the portal takes the post at last, or refuses it
    std::vector<std::string> toasts, alerts;
  };
  const std::vector<Row> rows = {
      {Screen::tip, true, {"已发送"}, {}},
      {Screen::tip, false, {}, {kNotSent}},
      {Screen::article, true, {"已发送"}, {}},
      {Screen::article, false, {kNotSent}, {}},
      {Screen::gallery, true, {"已发送"}, {}},
      {Screen::gallery, false, {}, {kNotSent}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(nameOf(row.screen)) + (row.sent ? ", sent" : ", failed"));
    open(row.screen);
    const std::string countTitle = screen->commentBtn()->currentTitle();
    // A new text each time: the portal refuses repeats.
    const std::string text = std::string("说得好，") + nameOf(row.screen) + (row.sent ? "" : "，再说一遍");
    sim.script(kPostPath, *portalsim::failureAnswer(row.sent ? kHeldAnswer : kHeldRefusal));
    const std::size_t before = postsReceived();

    openKeyboard();
    ASSERT_TRUE(h.type(text));
    ASSERT_TRUE(h.tap(screen->sendBtn()));
    ASSERT_TRUE(h.runUntil([&] { return postsReceived() == before + 1; }));
    h.advance(0.25);
    // Whether the keyboard stays is each screen's own; either way the bar
    // says the post is out, and the text stays.
    EXPECT_EQ(barSays(), std::vector<std::string>{kSending});
    EXPECT_FALSE(barButton()->isEnabled());
    EXPECT_EQ(boxText(), text);

    closeKeyboard();
    EXPECT_EQ(barSays(), std::vector<std::string>{kSending});
    openKeyboard();
    EXPECT_EQ(barSays(), std::vector<std::string>{kSending});
    EXPECT_FALSE(screen->sendBtn()->isEnabled());
    h.tap(screen->sendBtn());
    EXPECT_EQ(postsOut(), 1u);  // the held one only
    EXPECT_EQ(boxText(), text);

    sim.clearScripts();  // the portal lets the post go
    ASSERT_TRUE(h.runUntil([&] { return !toasts().empty() || !alertMessages().empty(); }));
    ASSERT_TRUE(h.runUntil([&] { return postsOut() == 0; }));
    EXPECT_EQ(postsReceived(), before + 1);
    EXPECT_EQ(toasts(), row.toasts);
    EXPECT_EQ(alertMessages(), row.alerts);
    EXPECT_EQ(boxText(), row.sent ? "" : text);
    ui::AlertView::reset();
    // The bar is as before the post: "发表" while typing, the count at rest.
    if (ui::Keyboard::shared().isVisible()) EXPECT_EQ(barSays(), std::vector<std::string>{kSend});
    closeKeyboard();
    EXPECT_EQ(barSays(), std::vector<std::string>{countTitle});
    EXPECT_TRUE(screen->commentBtn()->isEnabled());
    openKeyboard();
    EXPECT_EQ(barSays(), std::vector<std::string>{kSend});
    EXPECT_TRUE(screen->sendBtn()->isEnabled());
    leave();
  }
}

TEST_F(CommentPostOutTest, WordsTypedWhileThePostIsOutStayWhenItIsSent) {
  open(Screen::tip);
  sim.script(kPostPath, *portalsim::failureAnswer(kHeldAnswer));
  openKeyboard();
  ASSERT_TRUE(h.type("说得好"));
  ASSERT_TRUE(h.tap(screen->sendBtn()));
  ASSERT_TRUE(h.runUntil([&] { return postsReceived() == 1; }));
  ASSERT_TRUE(h.type("，再补一句"));

  sim.clearScripts();
  ASSERT_TRUE(h.runUntil([&] { return !toasts().empty(); }));
  EXPECT_EQ(toasts(), std::vector<std::string>{"已发送"});
  EXPECT_EQ(sim.requestsTo(kPostPath).at(0).field("content"), "说得好");
  EXPECT_EQ(boxText(), "说得好，再补一句");
}

}  // namespace
