#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "api/MemFacade.h"
#include "model/SrvMediaData.h"
#include "news/LanternViewController.h"
#include "news/NewsScreens.h"
#include "platform/graphics/Text.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "news/CaptionTextView.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TouchSynthesizer.h"
#include "portal-sim/LargePhotos.h"
#include "portal-sim/SimControl.h"
#include "store/MtSqlInterFace.h"
#include "support/FindView.h"
#include "reading/CommentListView.h"
#include "reading/CommentListViewController.h"
#include "reading/DetailPagerDriver.h"

using namespace newsscreens;

namespace {

constexpr double W = 375;
constexpr double H = 667;
const std::string kLead(11, ' ');

class GalleryScreenTest : public NewsScreenFixture<LanternViewController> {
 protected:
  void openShown(const std::string& id) {
    open(listRecord(id, "1"));
    ASSERT_TRUE(h.runUntil([&] { return pager() != nullptr; }));
    h.advance(0);
  }
  // The picture pages there are (zoom views), by the page they stand on.
  std::map<std::size_t, std::shared_ptr<ui::ScrollView>> zoomViews() const {
    std::map<std::size_t, std::shared_ptr<ui::ScrollView>> found;
    for (const auto& child : pager()->subviews()) {
      if (child->tag() != LanternViewController::kZoomTag) continue;
      const auto page = static_cast<std::size_t>(child->frame().x() / W);
      EXPECT_FALSE(found.count(page)) << "two pages on page " << page;
      found[page] = std::static_pointer_cast<ui::ScrollView>(child);
    }
    return found;
  }
  std::vector<std::size_t> pagesMade() const {
    std::vector<std::size_t> pages;
    for (const auto& [page, zoom] : zoomViews()) pages.push_back(page);
    return pages;
  }
  std::shared_ptr<ui::ImageView> picture(std::size_t page) const {
    for (const auto& child : zoomViews().at(page)->subviews()) {
      if (auto image = std::dynamic_pointer_cast<ui::ImageView>(child)) return image;
    }
    return nullptr;
  }
  CaptionTextView& caption() const { return *harness::firstOf<CaptionTextView>(*screen); }
  // On the caption, the only label there.
  std::string counter() const { return harness::firstOf<ui::Label>(&caption())->text(); }
  // The screen's own navigation bar, which its title marks out.
  ui::View& bar() const {
    const auto title = [](const ui::Label& l) { return l.text() == LanternViewController::kTitle; };
    return *harness::firstOf<ui::Label>(*screen, title)->superview();
  }
  // A reader's swipe to the next page, let to settle.
  void swipeLeft() {
    h.pan({300, 300}, {60, 300}, 8);
    h.advance(1);
  }
  // A finger that goes down on the first picture, moves 10 points so the
  // pan begins there (the drag's start), then through each of the moves
  // from that start, and lifts.
  void drag(std::initializer_list<double> moves, double from = 200) {
    constexpr double y = 300;
    const double start = from + (*moves.begin() < 0 ? -1 : 1) * ui::PanGestureRecognizer::kHysteresis;
    h.press({from, y});
    h.move({start, y});
    for (const double dx : moves) h.move({start + dx, y});
    h.release();
  }
  double pagerX() const { return pager()->contentOffset().x; }
  bool panOnPager() const {
    for (const auto& r : pager()->gestureRecognizers())
      if (r == screen->driver()->recognizer()) return true;
    return false;
  }
  void expectCaption(std::size_t page, double font, double spacing) {
    EXPECT_FALSE(caption().isHidden());
    EXPECT_EQ(caption().text(), kLead + screen->data()->mediaArr.at(page)->introduceString);
    EXPECT_EQ(caption().font().pointSize(), font);
    EXPECT_EQ(caption().lineSpacing(), spacing);
  }
};

TEST_F(GalleryScreenTest, AGalleryOfNPicturesHasNPlusOnePagesWithCaptionAndCounterOfPicturesOnly) {
  struct Row {
    const char* id;
    std::size_t pictures;
  };
  for (const Row& row : {Row{kNone, 0}, Row{kOne, 1}, Row{kFive, 5}}) {
    SCOPED_TRACE(row.id);
    openShown(row.id);
    const double n = static_cast<double>(row.pictures);
    // The first picture's page and its neighbour's: the others are made as the reader nears them.
    EXPECT_EQ(zoomViews().size(), std::min<std::size_t>(row.pictures, 2));
    EXPECT_EQ(pager()->frame(), (graphics::Rect{0, 64, W, H - 109}));
    EXPECT_EQ(pager()->contentSize(), (graphics::Size{W * (n + 1), H - 109}));
    EXPECT_EQ(screen->commentListViewController()->view()->frame(), (graphics::Rect{W * n, 0, W, H - 109}));
    EXPECT_EQ(screen->commentListViewController()->commentListView()->source(), "岚州日报  04-01 08:00");
    for (const auto& [i, zoom] : zoomViews()) {
      EXPECT_EQ(zoom->frame(), (graphics::Rect{W * static_cast<double>(i), 0, W, H - 211}));
      EXPECT_EQ(zoom->maximumZoomScale(), 3);
      EXPECT_EQ(picture(i)->frame(), (graphics::Rect{5, 0, W - 10, H - 211}));
    }
    EXPECT_EQ(caption().frame(), (graphics::Rect{10, H - 147, W - 20, 95}));
    if (row.pictures == 0) {
      EXPECT_TRUE(caption().isHidden());
      EXPECT_EQ(counter(), "");
    } else {
      expectCaption(0, 15, 7);
      EXPECT_EQ(caption().text().find("&nbsp;"), std::string::npos);
      EXPECT_EQ(counter(), "1/" + std::to_string(row.pictures));
    }
    EXPECT_EQ(screen->commentBtn() != nullptr, true);
  }
}

TEST_F(GalleryScreenTest, PagesReachedBySwipingGetTheirCaptionInTheSmallerFontAndTheCommentPageNone) {
  openShown(kFive);
  swipeLeft();
  EXPECT_EQ(pager()->contentOffset().x, W);
  EXPECT_EQ(counter(), "2/5");
  expectCaption(1, 13, 5);
  for (int i = 0; i < 4; ++i) swipeLeft();
  EXPECT_EQ(pager()->contentOffset().x, 5 * W);
  EXPECT_TRUE(caption().isHidden());

  openShown(kOne);
  swipeLeft();
  EXPECT_EQ(pager()->contentOffset().x, W);
  EXPECT_TRUE(caption().isHidden());
}

TEST_F(GalleryScreenTest, PicturesZoomBetweenOneAndThreeAndTheChromeTapKeepsThenResetsTheZoom) {
  openShown(kFive);
  auto zoom = zoomViews().at(0);
  const graphics::Point centre = ui::TouchSynthesizer::screenCenter(*picture(0));
  h.pinch(centre, 100, 180);
  h.advance(1);
  EXPECT_GT(zoom->zoomScale(), 1.2);
  EXPECT_LE(zoom->zoomScale(), 3);
  h.pinch(centre, 60, 600);
  h.advance(1);
  EXPECT_EQ(zoom->zoomScale(), 3);
  h.pinch(centre, 300, 20);
  h.advance(1);
  EXPECT_EQ(zoom->zoomScale(), 1);

  ASSERT_TRUE(h.doubleTap(picture(0)));
  h.advance(1);
  EXPECT_EQ(zoom->zoomScale(), 2);
  EXPECT_FALSE(screen->isShowedPicture());  // the double tap is no single tap

  // The zoomed picture's middle is off screen: the reader taps what shows.
  h.tapAt(ui::TouchSynthesizer::screenCenter(*zoom));
  h.advance(1);
  EXPECT_TRUE(screen->isShowedPicture());
  EXPECT_TRUE(bar().isHidden());
  EXPECT_TRUE(screen->commentView()->isHidden());
  EXPECT_TRUE(caption().isHidden());
  EXPECT_EQ(zoom->zoomScale(), 2);

  h.tapAt(ui::TouchSynthesizer::screenCenter(*zoom));
  h.advance(1);
  EXPECT_FALSE(screen->isShowedPicture());
  EXPECT_FALSE(bar().isHidden());
  EXPECT_FALSE(screen->commentView()->isHidden());
  EXPECT_FALSE(caption().isHidden());
  EXPECT_EQ(zoom->zoomScale(), 1);
}

TEST_F(GalleryScreenTest, TheTitleAreaTakesTheCommentsToTheirTopFromAPicturePage) {
  openShown(kFive);
  const auto& list = screen->commentListViewController()->commentListView();
  ASSERT_TRUE(h.runUntil([&] { return !list->isLoading(); }));
  h.advance(0);
  list->tableView()->layoutIfNeeded();
  list->tableView()->setContentOffset({0, 300});
  h.tapAt({W / 2, 42});
  h.advance(1);
  EXPECT_EQ(list->tableView()->contentOffset().y, 0);
  EXPECT_EQ(pager()->contentOffset().x, 0);
}

TEST_F(GalleryScreenTest, TheSystemBarIsHiddenWhileTheGalleryShowsAndAFavouriteOfTheStoreShowsAtOnce) {
  ASSERT_TRUE(MtSqlInterFace::shareInstance().addFavoriteToNewsData(listRecord(kFive, "1")));
  openShown(kFive);
  EXPECT_TRUE(screen->isFavorited());
  EXPECT_EQ(screen->favoriteButton()->backgroundImageForState(ui::ControlState::Normal).name(), "favorited");
  EXPECT_TRUE(nav->isNavigationBarHidden());
  EXPECT_EQ(screen->view()->frame(), (graphics::Rect{0, 0, W, H}));
  EXPECT_EQ(screen->data()->imgUrl, "http://127.0.0.1:1/first.jpg");  // the list's first picture, shared

  nav->pushViewController(std::make_shared<BaseViewController>(), false);
  EXPECT_FALSE(nav->isNavigationBarHidden());
  nav->popViewControllerAnimated(false);
  EXPECT_TRUE(nav->isNavigationBarHidden());
  ASSERT_TRUE(h.tap(bar().subviews().at(1)));  // the back button
  h.advance(ui::NavigationController::kTransitionDuration);
  EXPECT_NE(nav->topViewController(), screen);
  EXPECT_FALSE(nav->isNavigationBarHidden());
}

TEST_F(GalleryScreenTest, AFailedAnswerOffersARetryOnTheBlackPage) {
  sim.script(kNewsDetail, {.status = 500, .body = "busy", .times = 1});
  open(listRecord(kFive, "1"));
  ASSERT_TRUE(h.runUntil([&] { return h.findText("重新加载") != nullptr; }));
  EXPECT_FALSE(pager());
  EXPECT_EQ(screen->view()->backgroundColor(), graphics::Color::black());
  ASSERT_TRUE(h.tapText("重新加载"));
  ASSERT_TRUE(h.runUntil([&] { return pager() != nullptr; }));
  EXPECT_EQ(pagesMade(), (std::vector<std::size_t>{0, 1}));
  EXPECT_FALSE(h.findText("重新加载"));
}

TEST_F(GalleryScreenTest, AGalleryAtRestLeavesTheRunLoopIdleWithAShortOrALongCaption) {
  auto& loop = foundation::RunLoop::main();
  // A turn that runs nothing: every layout the caption asked for is done.
  const auto goesIdle = [&] {
    for (int turn = 0; turn < 20; ++turn) {
      if (!loop.runOnce()) return true;
    }
    return false;
  };
  openShown(kFive);
  h.advance(1);
  EXPECT_TRUE(goesIdle());

  std::string longCaption;
  for (int i = 0; i < 100; ++i) longCaption += "岚州湾的晨雾里渔船归港。";
  caption().setText(longCaption);
  caption().setLineSpacing(7);
  h.advance(1);
  EXPECT_TRUE(goesIdle());
  EXPECT_GT(caption().contentSize().height, caption().frame().height());
}

// The first picture's caption in the answer turned into megabytes.
void setFirstCaption(foundation::Json& value, const std::string& caption) {
  if (!value.is_structured()) return;
  if (value.is_object() && value.contains("media") && value["media"].is_array()) {
    value["media"][0]["desc"] = caption;
    return;
  }
  for (auto& member : value) setFirstCaption(member, caption);
}

TEST_F(GalleryScreenTest, AHugeCaptionShowsWholeAndStillScrolls) {
  std::string huge;
  for (int i = 0; i < 100000; ++i) huge += "岚州湾的晨雾";
  portalsim::ScriptedAnswer bent;
  bent.ownAnswer = true;
  bent.reshape = [huge](portalsim::Answer& answer) {
    auto body = foundation::Json::parse(answer.body);
    setFirstCaption(body, huge);
    answer.body = body.dump();
  };
  sim.script(kNewsDetail, bent);
  openShown(kFive);
  const std::string whole = kLead + screen->data()->mediaArr.at(0)->introduceString;
  ASSERT_GT(whole.size(), huge.size());
  EXPECT_EQ(caption().text(), whole);
  EXPECT_LT(graphics::shapedLength(graphics::AttributedText::plain(caption().text(), caption().font()),
                                   {caption().frame().width(), graphics::kUnlimited}),
            64u * 1024);
  EXPECT_GT(caption().contentSize().height, caption().frame().height());
}

TEST_F(GalleryScreenTest, ALeftDragOfMoreThan50PointsTurnsToTheNextPictureAndFreesThePager) {
  struct Row {
    const char* id;
    double dx;
    double pagerX;
    std::string counter;
    bool captionHidden;
  };
  for (const Row& row : {Row{kFive, -50, 0, "1/5", false}, Row{kFive, -51, W, "2/5", false},
                         Row{kOne, -51, W, "1/1", true}}) {
    SCOPED_TRACE(std::string(row.id) + " " + std::to_string(row.dx));
    openShown(row.id);
    ASSERT_TRUE(panOnPager());
    ASSERT_FALSE(pager()->isScrollEnabled());
    const std::string countTitle = screen->commentBtn()->currentTitle();
    drag({row.dx});
    h.advance(1);
    EXPECT_EQ(pagerX(), row.pagerX);
    // The comments are a screen of their own: the button keeps its count.
    EXPECT_EQ(screen->commentBtn()->currentTitle(), countTitle);
    EXPECT_EQ(counter(), row.counter);
    EXPECT_EQ(caption().isHidden(), row.captionHidden);
    // Every caption after the opening one is the smaller one.
    if (!row.captionHidden) expectCaption(row.pagerX > 0 ? 1 : 0, 13, 5);
    // Turned, the reader pages the pager by hand; sprung back to the first
    // page, the pan handles the drags there again.
    EXPECT_EQ(pager()->isScrollEnabled(), row.pagerX > 0);
    EXPECT_EQ(panOnPager(), row.pagerX == 0);
    EXPECT_EQ(nav->topViewController(), screen);
  }
}

TEST_F(GalleryScreenTest, ARightDragOfMoreThan50PointsSlidesTheGalleryAwayAndLessSpringsBack) {
  for (const double dx : {50.0, 60.0}) {
    SCOPED_TRACE(dx);
    openShown(kFive);
    drag({dx});
    h.advance(HXNavigationController::kSlideDuration);
    h.advance(0);
    EXPECT_EQ(nav->view()->frame().x(), 0);
    EXPECT_EQ(pagerX(), 0);
    if (dx > 50) {
      EXPECT_EQ(nav->viewControllers().size(), 1u);
      EXPECT_FALSE(nav->isNavigationBarHidden());
    } else {
      EXPECT_EQ(nav->topViewController(), screen);
      EXPECT_TRUE(panOnPager());
    }
  }
}

TEST_F(GalleryScreenTest, TheFirstMoveFixesWhatTheDragMoves) {
  // Rightwards first: the gallery follows the finger and the pages never
  // move, even left of the start; the release there springs back.
  openShown(kFive);
  h.press({200, 300});
  h.move({210, 300});
  h.move({250, 300});
  EXPECT_EQ(nav->view()->frame().x(), 40);
  h.move({150, 300});
  EXPECT_EQ(pagerX(), 0);
  EXPECT_EQ(nav->view()->frame().x(), 40);
  h.release();
  h.advance(HXNavigationController::kSlideDuration);
  EXPECT_EQ(nav->view()->frame().x(), 0);
  EXPECT_EQ(nav->topViewController(), screen);
  EXPECT_EQ(pagerX(), 0);

  // Leftwards first: the pages follow and the gallery never slides, even
  // right of the start, where the release is a short page drag.
  h.press({200, 300});
  h.move({190, 300});
  h.move({150, 300});
  EXPECT_EQ(pagerX(), 40);
  h.move({300, 300});
  EXPECT_EQ(pagerX(), 40);
  EXPECT_EQ(nav->view()->frame().x(), 0);
  h.release();
  h.advance(1);
  EXPECT_EQ(pagerX(), 0);
  EXPECT_EQ(counter(), "1/5");
  EXPECT_EQ(nav->topViewController(), screen);
}

TEST_F(GalleryScreenTest, TheCountButtonPushesTheCommentsWithTheirBarAndTheWayBackHidesItAgain) {
  openShown(kFive);
  ASSERT_TRUE(h.tap(screen->commentBtn()));
  h.advance(ui::NavigationController::kTransitionDuration);
  auto list = std::dynamic_pointer_cast<CommentListViewController>(nav->topViewController());
  ASSERT_TRUE(list);
  EXPECT_EQ(list->targetId(), screen->targetId());
  EXPECT_FALSE(nav->isNavigationBarHidden());
  ASSERT_TRUE(h.runUntil([&] { return list->commentListView() && !list->data().empty(); }));
  EXPECT_EQ(list->commentListView()->titleLab(), screen->data()->title);
  EXPECT_EQ(list->commentListView()->source(), "岚州日报  04-01 08:00");
  // The gallery's pages stay where they were.
  EXPECT_EQ(pagerX(), 0);

  nav->popViewControllerAnimated(true);
  h.advance(ui::NavigationController::kTransitionDuration);
  EXPECT_EQ(nav->topViewController(), screen);
  EXPECT_TRUE(nav->isNavigationBarHidden());
}

// The photos of a gallery whose photos the simulator serves large, by
// their numbers (1 for the first), each time one was asked for.
std::multiset<int> photosAsked(const portalsim::PortalSim& sim) {
  const std::string prefix = "/media/large/";
  std::multiset<int> asked;
  for (const auto& request : sim.requests()) {
    if (request.path.rfind(prefix, 0) == 0) asked.insert(std::stoi(request.path.substr(prefix.size())));
  }
  return asked;
}

TEST_F(GalleryScreenTest, AHundredPhotosHavePagesAndPicturesOnlyForThePhotoShownAndItsNeighbours) {
  sim.script(kNewsDetail, *portalsim::failureAnswer({.kind = "biggallery"}));
  openShown(kFive);
  ASSERT_EQ(screen->data()->mediaArr.size(), 100u);
  ASSERT_TRUE(h.runUntilAllIdle());
  EXPECT_EQ(pager()->contentSize().width, W * 101);
  EXPECT_EQ(pagesMade(), (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(photosAsked(sim), (std::multiset<int>{1, 2}));
  EXPECT_EQ(counter(), "1/100");
  // Decoded for the screen, not whole.
  const graphics::DrawnSize screenSize = ui::ImageLoader::drawnSizeOf(*picture(0));
  for (const std::size_t page : {0, 1}) {
    EXPECT_TRUE(picture(page)->image().covers(screenSize)) << page;
    EXPECT_LT(picture(page)->image().pixelWidth(), portalsim::kLargePhotoWidth) << page;
  }

  // Swiped on to the fiftieth photo and past it: the pages follow the
  // reader, and what goes lets go of its picture.
  for (std::size_t page = 1; page < 60; ++page) {
    swipeLeft();
    ASSERT_EQ(pagerX(), W * static_cast<double>(page));
    EXPECT_EQ(pagesMade(), (std::vector<std::size_t>{page - 1, page, page + 1})) << page;
    EXPECT_LE(ui::ImageLoader::shared().downloadsRunning() + ui::ImageLoader::shared().downloadsWaiting(), 3u);
  }
  ASSERT_TRUE(h.runUntilAllIdle());
  EXPECT_EQ(counter(), "60/100");
  expectCaption(59, 13, 5);
  const std::multiset<int> asked = photosAsked(sim);
  EXPECT_EQ(*asked.rbegin(), 61);  // the neighbour of the sixtieth, and none beyond
  for (const int photo : {59, 60, 61}) EXPECT_EQ(asked.count(photo), 1u) << photo;
  for (const std::size_t page : {58, 59, 60}) EXPECT_TRUE(picture(page)->image().covers(screenSize)) << page;

  // Two photos back: the one left two swipes ago shows again.
  for (int i = 0; i < 2; ++i) {
    h.pan({60, 300}, {300, 300}, 8);
    h.advance(1);
  }
  ASSERT_EQ(pagerX(), W * 57);
  ASSERT_TRUE(h.runUntilAllIdle());
  EXPECT_EQ(pagesMade(), (std::vector<std::size_t>{56, 57, 58}));
  EXPECT_EQ(counter(), "58/100");
  for (const std::size_t page : {56, 57, 58}) EXPECT_TRUE(picture(page)->image().covers(screenSize)) << page;

  // Zoomed in all the way, the photo shown is decoded with the pixels it
  // shows then: whole.
  auto zoom = zoomViews().at(57);
  h.pinch(ui::TouchSynthesizer::screenCenter(*picture(57)), 60, 600);
  h.advance(1);
  ASSERT_EQ(zoom->zoomScale(), 3);
  ASSERT_TRUE(h.runUntilAllIdle());
  EXPECT_EQ(picture(57)->image().pixelWidth(), portalsim::kLargePhotoWidth);

  // Zoomed out and left behind, its page is taken for the photo that
  // comes near, which shows on it as on a page just made.
  h.pinch(ui::TouchSynthesizer::screenCenter(*zoom), 300, 20);
  h.advance(1);
  ASSERT_EQ(zoom->zoomScale(), 1);
  for (int i = 0; i < 2; ++i) swipeLeft();
  ASSERT_EQ(pagerX(), W * 59);
  ASSERT_TRUE(h.runUntilAllIdle());
  EXPECT_EQ(pagesMade(), (std::vector<std::size_t>{58, 59, 60}));
  EXPECT_EQ(zoomViews().at(60), zoom);
  EXPECT_EQ(picture(60)->frame(), (graphics::Rect{5, 0, W - 10, H - 211}));
  EXPECT_TRUE(picture(60)->image().covers(screenSize));
  EXPECT_LT(picture(60)->image().pixelWidth(), portalsim::kLargePhotoWidth);
}

}  // namespace
