#include <gtest/gtest.h>

#include <string>

#include "api/MemFacade.h"
#include "model/SrvMediaData.h"
#include "news/LanternViewController.h"
#include "news/NewsScreens.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "news/CaptionTextView.h"
#include "platform/ui/TouchSynthesizer.h"
#include "store/MtSqlInterFace.h"
#include "tips/CommentListView.h"
#include "tips/CommentListViewController.h"

using namespace newsscreens;

namespace {

constexpr double W = 375;
constexpr double H = 667;
const std::string kLead(11, ' ');

class GalleryScreenTest : public NewsScreenFixture<LanternViewController> {
 protected:
  void openShown(const std::string& id) {
    open(listRecord(id, "1"));
    ASSERT_TRUE(h.runUntil([&] { return screen->picScrollView() != nullptr; }));
    h.advance(0);
  }
  std::vector<std::shared_ptr<ui::ScrollView>> zoomViews() const {
    std::vector<std::shared_ptr<ui::ScrollView>> found;
    for (const auto& child : screen->picScrollView()->subviews()) {
      if (child->tag() == LanternViewController::kZoomTag) found.push_back(std::static_pointer_cast<ui::ScrollView>(child));
    }
    return found;
  }
  std::shared_ptr<ui::View> picture(std::size_t page) const {
    for (const auto& child : zoomViews().at(page)->subviews()) {
      if (std::dynamic_pointer_cast<ui::ImageView>(child)) return child;
    }
    return nullptr;
  }
  CaptionTextView& caption() const { return *screen->introduceTextView(); }
  std::string counter() const { return screen->currentNumPictureLab()->text(); }
  // A reader's swipe to the next page, let to settle.
  void swipeLeft() {
    h.pan({300, 300}, {60, 300}, 8);
    h.advance(1);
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
    EXPECT_EQ(zoomViews().size(), row.pictures);
    EXPECT_EQ(screen->picScrollView()->frame(), (graphics::Rect{0, 64, W, H - 109}));
    EXPECT_EQ(screen->picScrollView()->contentSize(), (graphics::Size{W * (n + 1), H - 109}));
    EXPECT_EQ(screen->commentListViewController()->view()->frame(), (graphics::Rect{W * n, 0, W, H - 109}));
    EXPECT_EQ(screen->commentListViewController()->commentListView()->source(), "岚州日报  04-01 08:00");
    for (std::size_t i = 0; i < row.pictures; ++i) {
      EXPECT_EQ(zoomViews()[i]->frame(), (graphics::Rect{W * static_cast<double>(i), 0, W, H - 211}));
      EXPECT_EQ(zoomViews()[i]->maximumZoomScale(), 3);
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
  EXPECT_EQ(screen->picScrollView()->contentOffset().x, W);
  EXPECT_EQ(counter(), "2/5");
  expectCaption(1, 13, 5);
  for (int i = 0; i < 4; ++i) swipeLeft();
  EXPECT_EQ(screen->picScrollView()->contentOffset().x, 5 * W);
  EXPECT_TRUE(caption().isHidden());

  openShown(kOne);
  swipeLeft();
  EXPECT_EQ(screen->picScrollView()->contentOffset().x, W);
  EXPECT_TRUE(caption().isHidden());
}

TEST_F(GalleryScreenTest, PicturesZoomBetweenOneAndThreeAndTheChromeTapKeepsThenResetsTheZoom) {
  openShown(kFive);
  auto zoom = zoomViews()[0];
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
  EXPECT_TRUE(screen->navigationBarView()->isHidden());
  EXPECT_TRUE(screen->commentView()->isHidden());
  EXPECT_TRUE(caption().isHidden());
  EXPECT_EQ(zoom->zoomScale(), 2);

  h.tapAt(ui::TouchSynthesizer::screenCenter(*zoom));
  h.advance(1);
  EXPECT_FALSE(screen->isShowedPicture());
  EXPECT_FALSE(screen->navigationBarView()->isHidden());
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
  EXPECT_EQ(screen->picScrollView()->contentOffset().x, 0);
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
  ASSERT_TRUE(h.tap(screen->navigationBarView()->subviews().at(1)));  // the back button
  h.advance(ui::NavigationController::kTransitionDuration);
  EXPECT_NE(nav->topViewController(), screen);
  EXPECT_FALSE(nav->isNavigationBarHidden());
}

TEST_F(GalleryScreenTest, AFailedAnswerOffersARetryOnTheBlackPage) {
  sim.script(kNewsDetail, {.status = 500, .body = "busy", .times = 1});
  open(listRecord(kFive, "1"));
  ASSERT_TRUE(h.runUntil([&] { return h.findText("重新加载") != nullptr; }));
  EXPECT_FALSE(screen->picScrollView());
  EXPECT_EQ(screen->view()->backgroundColor(), graphics::Color::black());
  ASSERT_TRUE(h.tapText("重新加载"));
  ASSERT_TRUE(h.runUntil([&] { return screen->picScrollView() != nullptr; }));
  EXPECT_EQ(zoomViews().size(), 5u);
  EXPECT_FALSE(h.findText("重新加载"));
}

}  // namespace
