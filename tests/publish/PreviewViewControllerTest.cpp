/*
 * Checks the photo preview: a paging scroll view with one zoomable page per image, opened at a
 * chosen index, whose delete button reports the shown index to its delegate and then pops. Tests
 * push it on a navigation stack the harness starts with a photo owner, over four grey images of
 * different shapes, and drive it with pans, taps and pinches, turning the clock after each. Other
 * tests check the page class alone: fitting, double-tap zoom, updateSize, placeholder pictures,
 * and library assets shown upright once the workers have made their pictures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "platform/media/LibraryAsset.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TouchSynthesizer.h"
#include "publish/PreviewViewController.h"
#include "publish/SDAssetThumbnail.h"
#include "publish/SDZoomScrollView.h"
#include "support/AppHarness.h"
#include "support/TestMedia.h"

using graphics::Point;
using graphics::Rect;
using graphics::Size;

namespace {

// The compose screen's part: it owns the photos and writes down removals.
class PhotoOwner : public BaseViewController, public PreviewViewControllerDelegate {
 public:
  // Only records the index; the photo list is left untouched, which lets the delete test check the
  // preview does not shrink it.
  void removeImgWithIndex(int index) override { removed.push_back(index); }
  std::vector<int> removed;
};

// Four photos of different shapes: tall, wide, square, wide.
class PreviewTest : public ::testing::Test {
 protected:
  // Index 0 is 300x900 tall, 1 is 900x300 wide, 2 is 400x400 square and 3 is 640x480 wide; the
  // tests pick pages by these indices.
  PreviewTest() {
    for (Size size : {Size{300, 900}, Size{900, 300}, Size{400, 400}, Size{640, 480}})
      photos->push_back(graphics::Image::filled(graphics::Color::fromWhite(0.5), size));
    nav = h.start(owner);
  }

  std::shared_ptr<PreviewViewController> open(int index, bool hiddenDelete = false) {
    // A new preview on the shared list for each call; the index and the hidden delete are set
    // before the push that builds its view.
    preview = PreviewViewController::initWithImages(photos);
    preview->setM_delegate(owner);
    preview->setCurrentImageIndex(index);
    preview->setIsHiddenDelete(hiddenDelete);
    nav->pushViewController(preview, true);
    h.advance(1);
    return preview;
  }

  std::vector<std::shared_ptr<SDZoomScrollView>> pages() const {
    std::vector<std::shared_ptr<SDZoomScrollView>> found;
    // Only zoom pages count, in subview order, which the tests take as page order.
    for (auto& sub : preview->scrollView()->subviews())
      if (auto page = std::dynamic_pointer_cast<SDZoomScrollView>(sub)) found.push_back(page);
    return found;
  }

  // The next page comes in from the right.
  void swipeLeft() {
    // A 280-point leftward pan on a 375-point-wide screen, enough to turn one page.
    h.pan({320, 300}, {40, 300});
    h.advance(1);
  }

  // A nullptr target gives window coordinates, which the finger taps use.
  static Point screenPoint(const ui::View& view, Point point) { return view.convertPointToView(point, nullptr); }

  harness::AppHarness h;
  std::shared_ptr<PhotoOwner> owner = std::make_shared<PhotoOwner>();
  std::shared_ptr<ui::NavigationController> nav;
  std::shared_ptr<PreviewViewController::ImageList> photos = std::make_shared<PreviewViewController::ImageList>();
  std::shared_ptr<PreviewViewController> preview;
  ui::TouchSynthesizer fingers;
};

}  // namespace

TEST_F(PreviewTest, OnePagePerPhotoOverTheWholeViewOpenedOnTheGivenPage) {
  open(2);
  const Rect view = preview->view()->frame();
  // Down to the screen's foot: the base screen's height under the bar, given
  // back the 49 points it keeps for a tab bar.
  EXPECT_EQ(view.size, (Size{375, 667 - 20 - 44}));
  EXPECT_EQ(preview->scrollView()->frame(), (Rect{0, 0, 375, view.height()}));
  EXPECT_TRUE(preview->scrollView()->isPagingEnabled());
  // Four pages of 375 give 1500 points across, and index 2 opens at offset 2 × 375 = 750.
  EXPECT_EQ(preview->scrollView()->contentSize(), (Size{4 * 375, view.height()}));
  EXPECT_EQ(preview->scrollView()->contentOffset(), (Point{2 * 375, 0}));
  auto shown = pages();
  ASSERT_EQ(shown.size(), 4u);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i]->frame(), (Rect{375.0 * i, 0, 375, view.height()}));
    EXPECT_EQ(shown[i]->imageView()->image().size(), (*photos)[i].size());
    EXPECT_DOUBLE_EQ(shown[i]->maximumZoomScale(), 2.5);
    // Every page starts at scale 1, not zoomed in.
    EXPECT_FALSE(shown[i]->isAmplification());
  }
}

TEST_F(PreviewTest, PushedWithTheBottomBarHiddenItStillEndsAtTheScreensFoot) {
  preview = PreviewViewController::initWithImages(photos);
  preview->setHidesBottomBarWhenPushed(true);
  nav->pushViewController(preview, false);
  EXPECT_EQ(preview->view()->frame().size, (Size{375, 667 - 20 - 44}));
  EXPECT_EQ(pages()[0]->frame().size, (Size{375, 667 - 20 - 44}));
}

TEST_F(PreviewTest, DeleteRemovesThePhotoOnThePageShownAndLeaves) {
  struct Case {
    int opened;
    int swipes;
    int removed;
  };
  // Opened at 2 with no swipe leaves 2; opened at 0 with three swipes reaches 3; opened at 1 with
  // one swipe reaches 2. The trace shows opened × 10 + swipes, for example 11 for the last case.
  for (Case c : {Case{2, 0, 2}, Case{0, 3, 3}, Case{1, 1, 2}}) {
    SCOPED_TRACE(c.opened * 10 + c.swipes);
    owner->removed.clear();
    open(c.opened);
    for (int i = 0; i < c.swipes; ++i) swipeLeft();
    EXPECT_EQ(preview->currentImageIndex(), c.removed);
    EXPECT_EQ(preview->scrollView()->contentOffset(), (Point{375.0 * c.removed, 0}));

    auto button = std::dynamic_pointer_cast<ui::Button>(preview->navigationItem()->rightBarButtonItem()->customView());
    ASSERT_TRUE(button);
    // The delete button is 44 by 25 with a corner radius of 5.
    EXPECT_EQ(button->frame().size, (Size{44, 25}));
    EXPECT_EQ(button->layer().cornerRadius(), 5);
    ASSERT_TRUE(h.tapText("删除"));
    EXPECT_EQ(owner->removed, std::vector<int>{c.removed});
    h.advance(1);
    EXPECT_EQ(nav->topViewController(), owner);
    // The preview leaves the owner's list to the owner.
    EXPECT_EQ(photos->size(), 4u);
  }
}

TEST_F(PreviewTest, WithoutDeleteOrPhotosThereIsNothingToRemove) {
  open(0, true);
  // With delete hidden there is no right bar item at all.
  EXPECT_FALSE(preview->navigationItem()->rightBarButtonItem());
  EXPECT_FALSE(h.findText("删除"));
  nav->popViewControllerAnimated(false);

  photos->clear();
  open(0);
  EXPECT_TRUE(pages().empty());
  EXPECT_EQ(preview->scrollView()->contentSize().width, 0);
  // With no photos the content is 0 wide, so a swipe cannot move past index 0.
  swipeLeft();
  EXPECT_EQ(preview->currentImageIndex(), 0);
}

TEST_F(PreviewTest, EveryPictureKeepsItsShapeFittedAndCentred) {
  open(0);
  for (auto& page : pages()) {
    const Size picture = page->imageView()->image().size();
    const Rect frame = page->imageView()->frame();
    const Size bounds = page->bounds().size;
    // The trace shows width × 10000 + height, for example 3000900 for the 300x900 photo.
    SCOPED_TRACE(picture.width * 10000 + picture.height);
    EXPECT_NEAR(frame.width() / frame.height(), picture.width / picture.height, 1e-9);
    EXPECT_LE(frame.width(), bounds.width + 1e-9);
    EXPECT_LE(frame.height(), bounds.height + 1e-9);
    // Fitted means touching at least one side: on a 375x603 page the 300x900 photo becomes
    // 201x603.
    EXPECT_TRUE(std::abs(frame.width() - bounds.width) < 1e-9 || std::abs(frame.height() - bounds.height) < 1e-9);
    EXPECT_DOUBLE_EQ(frame.midX(), bounds.width / 2);
    EXPECT_DOUBLE_EQ(frame.midY(), bounds.height / 2);
  }
}

TEST_F(PreviewTest, DoubleTapZoomsInAboutTheTappedPointAndBackOut) {
  open(2);  // the square photo
  auto page = pages()[2];
  const Rect fitted = page->imageView()->frame();
  const Point middle = screenPoint(*page, {page->bounds().midX(), page->bounds().midY()});
  // The tap is 30 points right of and 20 below the page's middle, so zooming about it must also
  // scroll the page.
  const Point tapped{middle.x + 30, middle.y + 20};
  const Point onPicture = page->imageView()->convertPointFromView(tapped, nullptr);

  fingers.tap(tapped, 2);
  h.advance(1);
  // A double tap zooms straight to the maximum scale, 2.5.
  EXPECT_DOUBLE_EQ(page->zoomScale(), 2.5);
  EXPECT_TRUE(page->isAmplification());
  // The tapped point of the picture has come to the middle of the page.
  const Point now = screenPoint(*page->imageView(), onPicture);
  EXPECT_NEAR(now.x, middle.x, 1e-6);
  EXPECT_NEAR(now.y, middle.y, 1e-6);
  EXPECT_EQ(preview->currentImageIndex(), 2);

  fingers.tap(tapped, 2);
  h.advance(1);
  EXPECT_DOUBLE_EQ(page->zoomScale(), 1);
  EXPECT_FALSE(page->isAmplification());
  // Zooming back out resets the scroll offset and restores the fitted frame exactly.
  EXPECT_EQ(page->contentOffset(), (Point{0, 0}));
  EXPECT_EQ(page->imageView()->frame(), fitted);
}

TEST_F(PreviewTest, ADoubleTapAfterPinchingInZoomsOut) {
  // One pinch, or two in a row: the page is zoomed in either way.
  for (const std::vector<double>& spreads : {std::vector<double>{120}, std::vector<double>{90, 90}}) {
    open(3);
    auto page = pages()[3];
    const Point middle = screenPoint(*page, {page->bounds().midX(), page->bounds().midY()});
    // Each pinch spreads the fingers from 60 apart by the given amount about the middle.
    for (double spread : spreads) h.pinch(middle, 60, spread);
    EXPECT_GT(page->zoomScale(), 1.4);
    EXPECT_TRUE(page->isAmplification());

    fingers.tap(middle, 2);
    h.advance(1);
    EXPECT_DOUBLE_EQ(page->zoomScale(), 1);
    EXPECT_FALSE(page->isAmplification());
    nav->popViewControllerAnimated(false);
  }
}

TEST_F(PreviewTest, UpdateSizeGrowsAShortPageIntoTheBandOf441Points) {
  struct Case {
    Rect made;
    Rect sized;
  };
  // The expected frames: a page 100 high grows to 375 by 250, centred in the 441-point band at
  // (441 − 250) / 2 = 95.5; a page 200 high fills the band; a page already 441 high is left as it
  // is.
  for (Case c : {Case{{10, 0, 300, 100}, {10, 95.5, 375, 250}}, Case{{10, 0, 300, 200}, {10, 0, 375, 441}},
                 Case{{10, 0, 300, 441}, {10, 0, 300, 441}}}) {
    auto page = SDZoomScrollView::initWithFrame(c.made, (*photos)[0]);
    page->updateSize();
    EXPECT_EQ(page->frame(), c.sized);
    // viewFrame keeps the frame the page was made with, whatever updateSize does to its frame.
    EXPECT_EQ(page->viewFrame(), c.made);
  }
  // Zoomed in, the page goes back to the frame it was made with.
  auto page = SDZoomScrollView::initWithFrame({10, 0, 300, 100}, (*photos)[0]);
  page->setZoomScale(2);
  ASSERT_TRUE(page->isAmplification());
  page->setFrame({0, 0, 50, 50});
  page->updateSize();
  // Zoomed in, updateSize ignores the frame set just before and puts back the frame the page was
  // made with.
  EXPECT_EQ(page->frame(), (Rect{10, 0, 300, 100}));
}

TEST_F(PreviewTest, APictureThatComesToAZoomedPageShowsFittedAtRest) {
  auto page = SDZoomScrollView::initWithFrame({0, 0, 375, 603}, graphics::Image::named(SDAssetThumbnail::kPlaceholder));
  // The true flag shows the placeholder as a mark and not as a photo.
  page->setPicture(graphics::Image::named(SDAssetThumbnail::kPlaceholder), true);
  // A mark keeps its own size in the middle of the page.
  EXPECT_EQ(page->imageView()->frame(), page->bounds());
  EXPECT_EQ(page->imageView()->contentMode(), graphics::ContentMode::Center);
  page->setZoomScale(2.5);
  ASSERT_TRUE(page->isAmplification());

  page->setPicture((*photos)[1]);
  EXPECT_DOUBLE_EQ(page->zoomScale(), 1);
  EXPECT_FALSE(page->isAmplification());
  // Fitted at rest: 900x300 across 375 points is 125 high, centred on the 603-point page at (603 −
  // 125) / 2 = 239.
  EXPECT_EQ(page->imageView()->frame(), (Rect{0, 239, 375, 125}));
  EXPECT_EQ(page->imageView()->contentMode(), graphics::ContentMode::ScaleToFill);
  // The pixels the page shows zoomed in all the way, at the screen's two a
  // point.
  EXPECT_EQ(page->largestPicturePixels(), (Size{1875, 3015}));
}

TEST_F(PreviewTest, LibraryItemsShowUprightNeverEnlargedWithoutDelete) {
  // Both stored red above blue, each with a quarter turn clockwise to show upright.
  graphics::Canvas canvas({200, 100});
  canvas.fillRect({0, 0, 200, 50}, graphics::Color{1, 0, 0, 1});
  canvas.fillRect({0, 50, 200, 50}, graphics::Color{0, 0, 1, 1});
  const std::string photo = h.home() + "/turned.jpg";
  // Orientation 6 in the EXIF data is the quarter turn clockwise; the stored pixels stay 200 wide
  // and 100 high.
  std::ofstream(photo, std::ios::binary) << testmedia::withExifOrientation(canvas.takeImage().jpegData(0.9), 6);
  testmedia::Movie movie;
  movie.width = 160;
  movie.height = 120;
  movie.seconds = 1;
  // The movie is stored 160 by 120 and carries a 90-degree rotation to show upright.
  movie.rotation = 90;
  movie.audioChannels = 0;
  movie.redTopBlueBottom = true;
  const std::string video = h.home() + "/turned.mov";
  ASSERT_TRUE(testmedia::makeMovie(video, movie));

  preview = PreviewViewController::initWithAssets({
      std::make_shared<media::LibraryAsset>(photo, media::AssetType::photo),
      std::make_shared<media::LibraryAsset>(video, media::AssetType::video),
      nullptr,
  });
  preview->setIsHiddenDelete(true);
  nav->pushViewController(preview, true);
  h.advance(1);
  EXPECT_FALSE(h.findText("删除"));
  // Until the workers have made both pictures.
  ASSERT_TRUE(h.runUntil([&] {
    const auto made = pages();
    return std::none_of(made.begin(), made.end(), [](const auto& page) {
      return page->imageView()->image().name() == SDAssetThumbnail::kPlaceholder;
    });
  }));

  auto shown = pages();
  ASSERT_EQ(shown.size(), 3u);  // a missing item keeps its page, empty
  EXPECT_TRUE(shown[2]->imageView()->image().isNull());
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const graphics::Image& picture = shown[i]->imageView()->image();
    const int across = picture.pixelWidth(), down = picture.pixelHeight();
    // Upright sizes at pixel size, never enlarged: the photo turns from 200x100 to 100x200 and the
    // movie from 160x120 to 120x160.
    EXPECT_EQ((std::pair{across, down}), i == 0 ? (std::pair{100, 200}) : (std::pair{120, 160}));
    // Turned clockwise, the stored top is on the right.
    EXPECT_GT(picture.pixelAt(across - 10, down / 2).red, 0.8);
    EXPECT_GT(picture.pixelAt(10, down / 2).blue, 0.8);
    const Rect frame = shown[i]->imageView()->frame();
    // The frame keeps the upright picture's shape.
    EXPECT_NEAR(frame.width() / frame.height(), double(across) / down, 1e-9);
  }
}
