/*
 * Builds a minimal BaseViewController that hands its pager, comment list, favourite button and bar
 * actions to a DetailPagerDriver configured by DetailPagerSettings, and checks how two sets of
 * settings change the driver's behaviour. articleChoices uses toasts and hides the keyboard before
 * sending. galleryChoices starts from it and switches refusals to alerts, drops the reload, moves
 * the share panel, routes the comment button to a counter and settles the pager on every scroll.
 * The fixture logs the reader in before each test, pushes a ChoicesScreen and waits for the
 * comment list's first data before anything is typed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DetailScreen.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationItem.h"
#include "shell/LoginViewController.h"
#include "shell/ShareSheetView.h"
#include "reading/DetailShare.h"

using namespace detailscreen;

namespace {

// A detail screen of `pages` pages (the last the comment list of the
// sample target) run by the driver with choices other than the tip's: a
// test stand-in for the article and gallery screens.
class ChoicesScreen : public BaseViewController {
 public:
  // settings_ is moved into the driver once in viewDidLoad, so the screen's own copy is left
  // moved-from afterwards.
  ChoicesScreen(DetailPagerSettings settings, int pages) : settings_(std::move(settings)), pages_(pages) {}

  void viewDidLoad() override {
    BaseViewController::viewDidLoad();
    // shared_from_this requires the screen to be owned by a shared_ptr before its view loads, as
    // openWith does with make_shared.
    driver = DetailPagerDriver::create(std::static_pointer_cast<BaseViewController>(shared_from_this()),
                                       std::move(settings_));
    // The pager gets the screen's height less 109 points and pages_ pages; the comment list is
    // embedded for kTarget afterwards.
    driver->createPager({0, 0, screenWidth(), screenHeight() - 109}, pages_);
    driver->embedCommentList(kTarget, "垃圾分类亭");
    favButton = std::make_shared<ui::Button>(ui::ButtonType::Custom, graphics::Rect{0, 0, 25, 25});
    navigationItem()->setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(favButton));
    driver->setFavoriteButton(favButton, false);
    // A count of 3 matches the count field of every record built below.
    createCommentViewWithCommentCount(3);
  }
  // These overrides forward the base screen's bar actions to the driver, so the taps exercise the
  // driver's own handling.
  void gotoComment(ui::Button*) override { driver->gotoComment(); }
  void shareBtnclick(ui::Button*) override { driver->shareBtnclick(); }
  void HiddenCommentOrShare(ui::Button*) override { driver->HiddenCommentOrShare(); }

  std::shared_ptr<DetailPagerDriver> driver;
  std::shared_ptr<ui::Button> favButton;

 private:
  DetailPagerSettings settings_;
  int pages_;
};

DetailRecord record(const std::string& reviewTarget) {
  // Only the review target varies; the comment target is always kTarget and the count 3. The
  // not-reviewed rows pass "0" here.
  return DetailRecord{"垃圾分类亭", "", "", "", reviewTarget, kTarget, 3};
}

// The article's choices: toasts for a refused post, the keyboard down at
// the send.
DetailPagerSettings articleChoices(const std::string& reviewTarget = kTarget) {
  DetailPagerSettings s;
  // The lambda captures the review target by value, so the record stays valid after this function
  // returns.
  s.record = [reviewTarget] { return record(reviewTarget); };
  s.shareEvent = "9";
  s.shareTitleKey = "newsTitle";
  s.failureNotice = DetailNotice::toast;
  s.hideKeyboardBeforeSend = true;
  return s;
}

// The gallery's: every refusal alerts the service's message, a refused
// review is a toast, no reload after a post, the panel rises from the
// screen's bottom, the count button opens the comments elsewhere, the pages
// settle on every scroll, the favourite is a background image.
DetailPagerSettings galleryChoices(int* opened, const std::string& reviewTarget = kTarget) {
  // Starting from the article's settings carries over the share event, the title key and hiding
  // the keyboard before the send.
  DetailPagerSettings s = articleChoices(reviewTarget);
  s.failureNotice = DetailNotice::alert;
  s.reviewNotice = DetailNotice::toast;
  // With this off, the rows below expect errCode 14 and 8 to alert the service's own errorMsg,
  // with no login screen.
  s.answersCodes = false;
  s.reloadAfterPost = false;
  // The test below expects the rise to start with the panel's centre half a sheet below the
  // screen's bottom edge.
  s.panel.slideFromAboveBottom = 0;
  s.panel.restAboveBottom = ShareSheetView::kHeight;
  // A tap on the count button then only bumps the counter and leaves the pager where it is.
  s.openComments = [opened] { ++*opened; };
  s.settleOnEveryScroll = true;
  s.favoriteAsBackground = true;
  s.addFavorite = [] { return true; };
  return s;
}

class DetailDriverChoicesTest : public DetailScreenTest {
 protected:
  void SetUp() override {
    DetailScreenTest::SetUp();
    // Logged in for every test, so no row can end at the login screen.
    reader.loggedIn();
  }
  void openWith(DetailPagerSettings settings, int pages = 2) {
    // Two pages by default: the content page and the comment list.
    choices = std::make_shared<ChoicesScreen>(std::move(settings), pages);
    choices->setHidesBottomBarWhenPushed(true);
    stack()->pushViewController(choices, true);
    h.advance(1);
    // Waiting for the first data makes the first-page count taken later exclude the opening fetch.
    ASSERT_TRUE(h.runUntil([&] { return !choices->driver->commentListViewController()->data().empty(); }));
  }
  void write(const std::string& text) {
    ASSERT_TRUE(h.tap(choices->commentTextView()));
    h.advance(0.25);
    ASSERT_TRUE(h.type(text));
    ASSERT_TRUE(h.tap(choices->sendBtn()));
  }
  bool waitAnswered() {
    // Only toasts and alerts count as an answer here, since no row presents a login.
    return h.runUntil([&] { return !toasts().empty() || !alertMessages().empty(); });
  }
  ui::ScrollView& choicesPager() const { return *choices->driver->pager(); }

  std::shared_ptr<ChoicesScreen> choices;
};

TEST_F(DetailDriverChoicesTest, EachScreenTellsThePostsOutcomeItsOwnWay) {
  // Must stay 0, because no row taps the comment button.
  int opened = 0;
  struct Row {
    const char* name;
    bool gallery;
    std::string reviewTarget;
    std::optional<std::string> answer;  // unset: the service's own
    std::vector<std::string> toasts, alerts;
    // Whether the post must refetch the comments' first page.
    bool reloads;
  };
  // For example, "gallery, server down" scripts an empty body, served as status 500 below, and
  // expects only the network-error alert.
  const std::vector<Row> rows = {
      {"article, sent", false, kTarget, std::nullopt, {"已发送"}, {}, true},
      {"article, repeated", false, kTarget, R"({"errCode":14,"errorMsg":"repeat"})", {"重复评论"}, {}, false},
      {"article, refused", false, kTarget, R"({"errCode":3,"errorMsg":"内容含有敏感词"})", {"内容含有敏感词"}, {}, false},
      {"article, not reviewed", false, "0", std::nullopt, {}, {"尚未审核，暂不能评论"}, false},
      {"gallery, sent", true, kTarget, std::nullopt, {"已发送"}, {}, false},
      {"gallery, repeated", true, kTarget, R"({"errCode":14,"errorMsg":"repeat"})", {}, {"repeat"}, false},
      {"gallery, not signed in", true, kTarget, R"({"errCode":8,"errorMsg":"请登录"})", {}, {"请登录"}, false},
      {"gallery, server down", true, kTarget, "", {}, {"网络错误，评论未发送"}, false},
      {"gallery, not reviewed", true, "0", std::nullopt, {"尚未审核，暂不能评论"}, {}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    openWith(row.gallery ? galleryChoices(&opened, row.reviewTarget) : articleChoices(row.reviewTarget));
    if (row.answer) {
      portalsim::ScriptedAnswer scripted;
      scripted.body = *row.answer;
      // An empty scripted body doubles as status 500; any other body is served once with status
      // 200.
      scripted.status = row.answer->empty() ? 500 : 200;
      scripted.times = 1;
      sim.script(kPostPath, scripted);
    }
    const std::size_t pages = firstPagesAsked();
    write(std::string("说得好，") + row.name);  // a new text each time: the service refuses repeats
    // The keyboard goes at the send, before any answer.
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    ASSERT_TRUE(waitAnswered());
    ASSERT_TRUE(h.runUntilRoadIdle());
    EXPECT_EQ(toasts(), row.toasts);
    EXPECT_EQ(alertMessages(), row.alerts);
    // Nothing is presented, not even for the gallery's errCode 8 answer.
    EXPECT_EQ(shell->presentedViewController(), nullptr);
    // Only the article's sent row refetches. The gallery's reload is off, and every failure leaves
    // the list alone.
    EXPECT_EQ(firstPagesAsked(), pages + (row.reloads ? 1 : 0));

    ui::AlertView::reset();
    h.advance(5);
    stack()->popViewControllerAnimated(false);
    h.advance(1);
  }
  EXPECT_EQ(opened, 0);
}

TEST_F(DetailDriverChoicesTest, TheGalleryOpensItsCommentsElsewhereAndRaisesItsPanelFromTheBottom) {
  int opened = 0;
  openWith(galleryChoices(&opened), 4);
  ASSERT_TRUE(h.tap(choices->commentBtn()));
  h.advance(1);
  // The gallery's openComments ran once, and the pager stayed on its first page.
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(choicesPager().contentOffset().x, 0);

  ASSERT_TRUE(h.tap(choices->shareBtn()));
  const auto& panel = choices->driver->share()->shareBg();
  // Shown, the panel is 230 points tall and sits on the screen's bottom edge.
  EXPECT_EQ(panel->frame(), (graphics::Rect{0, H() - 230, W(), 230}));
  // It rises from just below the screen.
  const auto rise = panel->layer().animationForKey("position");
  ASSERT_TRUE(rise && rise->fromValue);
  EXPECT_EQ(std::get<graphics::Point>(*rise->fromValue).y, H() + ShareSheetView::kHeight / 2);
  ASSERT_TRUE(h.tap(choices->bigBtn()));
  h.advance(ShareSheetView::kHideDuration);
  EXPECT_EQ(panel->frame(), (graphics::Rect{0, H() - 64, W(), 224}));

  ASSERT_TRUE(h.tap(choices->favButton));
  EXPECT_TRUE(choices->driver->isFavorited());
  // With favoriteAsBackground, the favorited image goes on the button's background.
  EXPECT_EQ(choices->favButton->currentBackgroundImage().name(), "favorited");
}

TEST_F(DetailDriverChoicesTest, TheGalleryPagesFreelyUntilItIsBackOnItsFirstPage) {
  int opened = 0;
  openWith(galleryChoices(&opened), 4);
  const auto& recognizer = choices->driver->recognizer();
  // True while the driver's pan recognizer is attached to the pager.
  auto onPager = [&] {
    for (const auto& r : choicesPager().gestureRecognizers())
      if (r == recognizer) return true;
    return false;
  };
  // A 60-point drag left turns to the comment page, freeing the pager's scrolling and detaching
  // the recognizer.
  drag(-60);
  h.advance(0.5);
  EXPECT_EQ(choicesPager().contentOffset().x, W());
  EXPECT_TRUE(choicesPager().isScrollEnabled());
  EXPECT_FALSE(onPager());

  // The pager's own paging, on to the next page and back to the first.
  h.pan({330, kRow}, {60, kRow});
  h.advance(1);
  EXPECT_EQ(choicesPager().contentOffset().x, 2 * W());
  EXPECT_TRUE(choicesPager().isScrollEnabled());
  // Because the gallery settles on every scroll, a programmatic return to offset zero restores the
  // first-page state: scrolling off, recognizer back, isRight false.
  choicesPager().setContentOffset({0, 0}, true);
  h.advance(1);
  EXPECT_FALSE(choicesPager().isScrollEnabled());
  EXPECT_TRUE(onPager());
  EXPECT_FALSE(choices->driver->isRight());
  // And the swipe-back works there again.
  drag(60);
  h.advance(0.5);
  EXPECT_EQ(stack()->viewControllers().size(), 1u);
}

}  // namespace
