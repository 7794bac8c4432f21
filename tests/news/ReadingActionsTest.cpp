// What the article and the gallery share on the detail driver, each with
// its own choices: the favourite, the share panel and the comment post.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "api/MemFacade.h"
#include "app/AppDelegate.h"
#include "model/SrvNewsData.h"
#include "news/LanternViewController.h"
#include "news/NewsDetailViewController.h"
#include "news/NewsScreens.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Settings.h"
#include "platform/kits/StandInApps.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/PlaceholderTextView.h"
#include "shell/HXTabBarController.h"
#include "shell/LoginViewController.h"
#include "support/BrokenStore.h"
#include "support/ShellFixture.h"
#include "support/Shown.h"
#include "shell/ShareButtonTag.h"
#include "shell/ShareSheetView.h"
#include "store/MtSqlInterFace.h"
#include "reading/CommentListView.h"
#include "reading/CommentListViewController.h"
#include "reading/DetailPagerDriver.h"
#include "reading/DetailShare.h"
#include "widgets/ColorExtend.h"
#include "widgets/XYTipModel.h"

using namespace newsscreens;
using harness::alertMessages;
using harness::toasts;
using kits::StandInApps;

namespace {

constexpr double W = 375;
// Screen size in points. The share panel's expected top is H minus the row's restsAboveBottom.
constexpr double H = 667;
constexpr const char* kPostPath = "/api/comment/PostComment/of/json";
constexpr const char* kAnalytics = "/services/analytics/report";
constexpr const char* kText = "步道修得真好";

enum class Kind { article, gallery };

const char* nameOf(Kind kind) { return kind == Kind::article ? "article" : "gallery"; }

class ReadingActionsTest : public harness::ShellFixture {
 protected:
  // Pushes the screen of that kind on the first tab's stack as a list's
  // tap does, and waits for its pages and the first page of its comments.
  void open(Kind kind, const std::string& id) {
    // Set first, because driver() and favoriteButton() choose their cast by it.
    kind_ = kind;
    // The first tab's stack. The cast gives null unless that stack is an HXNavigationController.
    nav = std::dynamic_pointer_cast<HXNavigationController>(shell->viewControllers().at(0));
    if (kind == Kind::article) screen = std::make_shared<NewsDetailViewController>();
    else screen = std::make_shared<LanternViewController>();
    // Style "1" for a gallery, so the record is what a gallery row of a list would hand over.
    screen->setData(listRecord(id, kind == Kind::gallery ? "1" : "0"));
    screen->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(screen, true);
    h.advance(ui::NavigationController::kTransitionDuration);
    // First waits until the comment button and the embedded comment list exist, then until the
    // list's first page has finished loading. advance(0) runs whatever is queued for the current
    // time.
    ASSERT_TRUE(h.runUntil([&] { return screen->commentBtn() && driver().commentListViewController(); }));
    ASSERT_TRUE(h.runUntil([&] { return !driver().commentListViewController()->commentListView()->isLoading(); }));
    h.advance(0);
  }
  DetailPagerDriver& driver() const {
    // The static casts hold only because open() set kind_ to the kind of screen it created; use
    // these helpers only after open().
    if (kind_ == Kind::article) return *std::static_pointer_cast<NewsDetailViewController>(screen)->driver();
    return *std::static_pointer_cast<LanternViewController>(screen)->driver();
  }
  std::shared_ptr<ui::Button> favoriteButton() const {
    if (kind_ == Kind::article) return std::static_pointer_cast<NewsDetailViewController>(screen)->favoriteButton();
    return std::static_pointer_cast<LanternViewController>(screen)->favoriteButton();
  }
  // The article shows its state as the button's picture, the gallery as
  // its background.
  std::string favoriteImage() const {
    const auto button = favoriteButton();
    return (kind_ == Kind::article ? button->currentImage() : button->currentBackgroundImage()).name();
  }

  std::shared_ptr<LoginViewController> loginShown() const {
    return std::dynamic_pointer_cast<LoginViewController>(shell->presentedViewController());
  }
  std::size_t posts() const { return sim.requestsTo(kPostPath).size(); }
  std::string commentsPath() const {
    // Built from the record the screen holds now, so it follows any replacement of that record.
    return "/api/comment/GetCommentsList/targetid/" + screen->data()->targetId + "/of/json";
  }
  // The embedded list's first pages asked for (no cursor).
  std::size_t firstPagesAsked() const {
    std::size_t n = 0;
    // A first page is a request whose commentid query field is empty; later pages carry a cursor
    // there.
    for (const auto& asked : sim.requestsTo(commentsPath())) n += asked.queryField("commentid").empty();
    return n;
  }
  // Types into the comment box and taps "发表".
  void write(const std::string& text) {
    // Focusing the box raises the keyboard and the comment bar with it.
    ASSERT_TRUE(h.tap(screen->commentTextView()));
    h.advance(0.25);  // the bar takes no touches while it rises
    ASSERT_TRUE(h.type(text));
    ASSERT_TRUE(h.tap(screen->sendBtn()));
  }
  void leave() {
    // The order of the clean-up: close the login and any alerts, drop the keyboard, let the toasts
    // finish, and clear the scripts so the next case starts on the simulator's own answers. Then
    // pop the screen and let the clock run, so the next open() pushes onto the bare stack.
    if (auto login = loginShown()) login->dismissViewController(false);
    ui::AlertView::reset();
    h.hideKeyboard();
    settleToasts();
    sim.clearScripts();
    nav->popViewControllerAnimated(false);
    h.advance(1);
  }

  std::shared_ptr<HXNavigationController> nav;
  std::shared_ptr<NewsItemViewController> screen;
  Kind kind_ = Kind::article;
};

TEST_F(ReadingActionsTest, TheFavouriteFollowsTheStoreAndEachScreenStoresItsOwnRecord) {
  auto storedRows = [] { return MtSqlInterFace::shareInstance().getFavoriteNewsData().value_or(MtSqlInterFace::NewsItems{}); };
  auto& remembered = MemFacade::shareInstance().favoritedNewsArr;
  // breakStore(true) makes the favourite store fail; breakStore(false) restores it. Each break is
  // undone before the next successful tap.
  BrokenStore breakStore(foundation::setting("LANXI_HOME", ""));
  struct Row {
    Kind kind;
    const char* id;
    // The stored row's title and picture: the list's record on both, so
    // that 我的收藏 shows the list's title and summary, never the gallery's
    // article body.
    std::string storedTitle, storedPicture;
  };
  // Both cases expect the same title and picture, because each screen stores the list's record,
  // not the body it loaded.
  for (const Row& row : {Row{Kind::article, kPictures, "列表标题", "http://127.0.0.1:1/list.jpg"},
                         Row{Kind::gallery, kFive, "列表标题", "http://127.0.0.1:1/list.jpg"}}) {
    SCOPED_TRACE(nameOf(row.kind));
    open(row.kind, row.id);
    EXPECT_EQ(favoriteImage(), "favorite");

    // A failed save shows its toast, keeps the button's picture and adds nothing to the in-memory
    // list.
    breakStore(true);
    ASSERT_TRUE(h.tap(favoriteButton()));
    EXPECT_EQ(toasts().back(), "收藏失败");
    EXPECT_EQ(favoriteImage(), "favorite");
    EXPECT_TRUE(remembered.empty());
    breakStore(false);

    ASSERT_TRUE(h.tap(favoriteButton()));
    EXPECT_EQ(toasts().back(), "收藏成功");
    EXPECT_EQ(favoriteImage(), "favorited");
    const auto rows = storedRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->m_id, row.id);
    EXPECT_EQ(rows[0]->title, row.storedTitle);
    EXPECT_EQ(rows[0]->imgUrl, row.storedPicture);
    // The in-memory list keeps the full record the screen shows.
    ASSERT_EQ(remembered.size(), 1u);
    // Compares the shared pointers, so the list must hold the very record the screen shows, not an
    // equal copy.
    EXPECT_EQ(remembered[0], screen->data());

    // A failed removal likewise keeps the favourite: the picture stays "favorited" and the list
    // keeps its one record.
    breakStore(true);
    ASSERT_TRUE(h.tap(favoriteButton()));
    EXPECT_EQ(toasts().back(), "取消收藏失败");
    EXPECT_EQ(favoriteImage(), "favorited");
    EXPECT_EQ(remembered.size(), 1u);
    breakStore(false);

    ASSERT_TRUE(h.tap(favoriteButton()));
    EXPECT_EQ(toasts().back(), "取消收藏成功");
    EXPECT_EQ(favoriteImage(), "favorite");
    EXPECT_TRUE(storedRows().empty());
    EXPECT_TRUE(remembered.empty());
    leave();
  }
}

class ReadingShareTest : public ReadingActionsTest {
 protected:
  // The panel belongs to the driver's share helper, so both kinds of screen are read the same way.
  const std::shared_ptr<ShareSheetView>& panel() const { return driver().share()->shareBg(); }
  // Tags are read in subview order, so the expected rows also check the order of the buttons.
  std::vector<int> tagsShown() const {
    std::vector<int> tags;
    for (const auto& view : panel()->subviews()) tags.push_back(view->tag());
    return tags;
  }
  // The titles of the share events sent.
  std::vector<std::string> shareEvents() const {
    std::vector<std::string> titles;
    for (const auto& sent : sim.requestsTo(kAnalytics))
      if (sent.field("kind") == "event" && sent.field("event_id") == "9")
        titles.push_back(foundation::Json::parse(sent.field("properties")).value("newsTitle", ""));
    return titles;
  }
  std::size_t received(StandInApps::App app) const { return reader.apps()->received(app).size(); }
};

TEST_F(ReadingShareTest, ThePanelHoldsWhatTheDeviceCanShareToAndEachScreenPlacesItItsWay) {
  namespace T = ShareButtonTag;
  struct Row {
    Kind kind;
    bool apps;
    std::vector<int> tags;
    double restsAboveBottom;
  };
  // The panel is 230 high. A gallery panel rests 230 above the bottom, from 437 down to 667, the
  // screen's edge. An article panel rests 294 above, from 373 down to 603, which leaves 64 points
  // below it. With apps installed, four app buttons come before Weibo and cancel.
  const std::vector<Row> rows = {
      {Kind::article, false, {T::kWeibo, T::kCancel}, 294},
      {Kind::gallery, false, {T::kWeibo, T::kCancel}, 230},
      {Kind::gallery, true, {T::kMurmelChat, T::kMurmelMoments, T::kVexoSpace, T::kVexoFriend, T::kWeibo, T::kCancel}, 230},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(nameOf(row.kind)) + (row.apps ? " with apps" : " without apps"));
    // The apps are installed before the screen opens, so the panel is built with what the device
    // can share to at that moment.
    installOutsideApps(row.apps, row.apps);
    open(row.kind, row.kind == Kind::article ? kPictures : kFive);
    ASSERT_TRUE(h.tap(screen->shareBtn()));
    h.advance(ShareSheetView::kShowDuration);
    EXPECT_EQ(tagsShown(), row.tags);
    EXPECT_EQ(panel()->frame(), (graphics::Rect{0, H - row.restsAboveBottom, W, 230}));
    EXPECT_EQ(panel()->viewWithTag(T::kCancel)->backgroundColor(), getColor("34adff"));
    // The large button shows with the panel and hides again once cancel closes it.
    EXPECT_FALSE(screen->bigBtn()->isHidden());
    ASSERT_TRUE(h.tapTag(T::kCancel));
    h.advance(ShareSheetView::kHideDuration);
    EXPECT_TRUE(panel()->isHidden());
    EXPECT_TRUE(screen->bigBtn()->isHidden());
    leave();
  }
  // Waits for all requests to finish before checking that cancelling sent no share event.
  ASSERT_TRUE(h.runUntilRoadIdle());
  EXPECT_TRUE(shareEvents().empty());
}

TEST_F(ReadingShareTest, EachScreenSharesItsPageTitleAndPictureAndCountsTheShare) {
  installOutsideApps(true, true);
  std::vector<std::string> shared;
  for (const Kind kind : {Kind::article, Kind::gallery}) {
    SCOPED_TRACE(nameOf(kind));
    open(kind, kind == Kind::article ? kPictures : kFive);
    for (const int tag : {ShareButtonTag::kMurmelChat, ShareButtonTag::kVexoFriend}) {
      SCOPED_TRACE(tag);
      const auto app = tag == ShareButtonTag::kMurmelChat ? StandInApps::App::murmel : StandInApps::App::vexo;
      // The count before the tap, so the wait below sees only this share's arrival.
      const std::size_t before = received(app);
      ASSERT_TRUE(h.tap(screen->shareBtn()));
      h.advance(ShareSheetView::kShowDuration);
      ASSERT_TRUE(h.tapTag(tag));
      // Titles are recorded in tap order and compared at the end with the order of the analytics
      // events.
      shared.push_back(screen->data()->title);
      ASSERT_TRUE(h.runUntil([&] { return received(app) > before; }));
      h.advance(ShareSheetView::kHideDuration);
      const kits::KitUrl asked = reader.apps()->received(app).back();
      EXPECT_EQ(asked.field("url"), screen->data()->url);
      if (app == StandInApps::App::murmel) EXPECT_EQ(asked.field("title"), screen->data()->title);
      // The share picture: the list's picture, a gallery's first one.
      else EXPECT_EQ(asked.field("preview_url"), kind == Kind::article ? "http://127.0.0.1:1/list.jpg" : "http://127.0.0.1:1/first.jpg");
    }
    leave();
  }
  // Share events go out over the network, so the count is awaited before the lists are compared.
  EXPECT_TRUE(h.runUntil([&] { return shareEvents().size() == shared.size(); }));
  EXPECT_EQ(shareEvents(), shared);
}

class ReadingPostTest : public ReadingActionsTest {};

using harness::once;

portalsim::ScriptedAnswer dropped() {
  portalsim::ScriptedAnswer a;
  // Every time: the client may try a dead connection once more.
  a.dropConnection = true;
  return a;
}

TEST_F(ReadingPostTest, EachScreenAnswersThePostByTheOneTableWithItsOwnChoices) {
  struct Row {
    Kind kind;
    const char* name;
    const char* id;
    bool loggedIn;
    std::optional<portalsim::ScriptedAnswer> answer;  // unset: the service's own
    std::vector<std::string> toasts, alerts;
    bool login, sent, emptied;
  };
  const auto notSignedIn = once(R"({"errCode":8,"errorMsg":"请登录"})");
  const auto repeated = once(R"({"errCode":14,"errorMsg":"repeat"})");
  const auto refused = once(R"({"errCode":3,"errorMsg":"内容含有敏感词"})");
  const std::string notSent = "网络错误，评论未发送";
  const std::string notReviewed = "尚未审核，暂不能评论";
  const auto A = Kind::article;
  const auto G = Kind::gallery;
  // Columns: kind, name, id, logged in, the post's answer, the expected toasts and alerts, then
  // whether the login shows, whether a post went out and whether the box was emptied. The article
  // maps code 8 to the login and code 14 to "重复评论", and toasts other messages. The gallery shows
  // every failure as an alert with the service's text. Being logged out opens the login with no
  // post. A target of "0" posts nothing: the article alerts, the gallery toasts.
  const std::vector<Row> rows = {
      {A, "sent", kPictures, true, std::nullopt, {"已发送"}, {}, false, true, true},
      {A, "8", kPictures, true, notSignedIn, {}, {}, true, true, false},
      {A, "14", kPictures, true, repeated, {"重复评论"}, {}, false, true, false},
      {A, "other", kPictures, true, refused, {"内容含有敏感词"}, {}, false, true, false},
      {A, "dropped", kPictures, true, dropped(), {notSent}, {}, false, true, false},
      {A, "logged out", kPictures, false, std::nullopt, {}, {}, true, false, false},
      {A, "target 0", kUnreviewed, true, std::nullopt, {}, {notReviewed}, false, false, false},
      {G, "sent", kFive, true, std::nullopt, {"已发送"}, {}, false, true, true},
      {G, "8", kFive, true, notSignedIn, {}, {"请登录"}, false, true, false},
      // The gallery tells the service's own message, whatever the code.
      {G, "14", kFive, true, repeated, {}, {"repeat"}, false, true, false},
      {G, "other", kFive, true, refused, {}, {"内容含有敏感词"}, false, true, false},
      {G, "dropped", kFive, true, dropped(), {}, {notSent}, false, true, false},
      {G, "logged out", kFive, false, std::nullopt, {}, {}, true, false, false},
      {G, "target 0", kUnreviewed, true, std::nullopt, {notReviewed}, {}, false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(nameOf(row.kind)) + ", " + row.name);
    if (row.loggedIn) reader.loggedIn();
    else reader.loggedOut();
    open(row.kind, row.id);
    // Scripted after open() and cleared by leave(), so the answer covers this case's post alone.
    if (row.answer) sim.script(kPostPath, *row.answer);
    const std::size_t before = posts();
    const std::size_t pagesBefore = firstPagesAsked();
    write(kText);
    // The keyboard goes at the send, before any answer.
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    // Waits for the first sign of an outcome: a toast, an alert or the login screen.
    ASSERT_TRUE(h.runUntil([&] { return !toasts().empty() || !alertMessages().empty() || loginShown(); }));
    if (row.sent) ASSERT_TRUE(h.runUntil([&] { return posts() > before; }));
    // A sent comment brings the first page of comments once more; the wait is for exactly one
    // more.
    if (row.emptied) ASSERT_TRUE(h.runUntil([&] { return firstPagesAsked() == pagesBefore + 1; }));
    ASSERT_TRUE(h.runUntilRoadIdle());
    // Rows that must not send check that the post count did not move.
    if (!row.sent) EXPECT_EQ(posts(), before);
    if (row.sent) {
      const auto asked = sim.requestsTo(kPostPath).back();
      EXPECT_EQ(asked.field("targetid"), screen->data()->targetId);
      EXPECT_EQ(asked.field("content"), kText);
    }
    EXPECT_EQ(toasts(), row.toasts);
    EXPECT_EQ(alertMessages(), row.alerts);
    EXPECT_EQ(loginShown() != nullptr, row.login);
    // The text stays in the box unless it went out; a sent comment brings
    // the embedded list's first page again.
    EXPECT_EQ(screen->commentTextView()->text(), row.emptied ? "" : kText);
    EXPECT_EQ(firstPagesAsked(), pagesBefore + (row.emptied ? 1 : 0));
    leave();
  }
}

// Answers the first post with code 8. The login then goes through Vexo, and the article must post
// the same text again by itself.
TEST_F(ReadingPostTest, AfterTheLoginThatAnswersCode8TheArticleSendsTheSameTextAgain) {
  reader.loggedIn();
  open(Kind::article, kPictures);
  sim.script(kPostPath, once(R"({"errCode":8,"errorMsg":"请登录"})"));
  write(kText);
  ASSERT_TRUE(h.runUntil([&] { return loginShown() != nullptr; }));
  reader.installApps();
  h.advance(ui::ViewController::kPresentationDuration);
  ASSERT_TRUE(h.tapText("Vexo登录"));
  // The login's answer comes over the network, its screen goes on the clock.
  for (int i = 0; i < 100 && posts() < 2; ++i) {
    ASSERT_TRUE(h.runUntilRoadIdle());
    h.advance(0.1);
  }
  // Exactly two posts: the one answered with code 8, then the resend.
  ASSERT_EQ(posts(), 2u);
  ASSERT_TRUE(h.runUntil([&] { return !toasts().empty(); }));
  EXPECT_EQ(sim.requestsTo(kPostPath).back().field("content"), kText);
  EXPECT_EQ(toasts(), std::vector<std::string>{"已发送"});
  // The resend succeeded, so the box is emptied and the login screen has gone.
  EXPECT_EQ(screen->commentTextView()->text(), "");
  EXPECT_EQ(loginShown(), nullptr);
}

}  // namespace
