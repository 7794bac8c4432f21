/*
 * Drives the compose screen's media strip through its three modes (photos, videos and voice). It
 * checks the tiles the strip lays out, the count notifications it posts and the calls it makes on
 * its delegate. The suite films one rotated MP4 and writes one unreadable file, once, into a
 * temporary folder. Each test then gets a fresh strip in the harness window, with a recording
 * delegate and observers that log every count notification. Tests hand the strip a TipMedia, call
 * the matching setup method, and read the cells back through layout, comparing them with short
 * letter strings or exact frames.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/FileUrl.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "publish/AudioView.h"
#include "publish/ImageLoadCollectionViewCell.h"
#include "publish/ImageWhiteCollectionViewCell.h"
#include "publish/MediaAddCollectionViewCell.h"
#include "publish/SetoutMediaLoadView.h"
#include "publish/SetoutUploadNotifications.h"
#include "publish/VideoThumbnailCollectionViewCell.h"
#include "publish/VideoThumbnailView.h"
#include "support/AppHarness.h"
#include "support/TestMedia.h"
#include "widgets/ColorExtend.h"

namespace {

namespace fs = std::filesystem;
using graphics::Rect;

// What the compose screen hears from the strip, in order.
class ComposeScreen : public SetoutMediaLoadViewDelegate {
 public:
  // Each callback appends one readable line, so a test can compare the whole order of requests
  // with a single vector.
  void addSetoutUploadImage() override { asked.push_back("add photo"); }
  void addSetoutUploadVideo() override { asked.push_back("add video"); }
  void playVideoWithVideoURL(const std::string& url) override { asked.push_back("play " + url); }
  void previewImageWithIndex(int index) override { asked.push_back("preview " + std::to_string(index)); }
  void removeImgWithIndex(int index) override { asked.push_back("remove " + std::to_string(index)); }
  std::vector<std::string> asked;
};

using Posted = std::vector<std::pair<std::string, int>>;

// Maps each cell class to the reuse identifier it is expected to carry. Any cell that is none of
// the three photo-side classes counts as a video tile, so the check only separates the kinds the
// layout test produces.
const char* identifierOf(const ui::CollectionViewCell& cell) {
  if (dynamic_cast<const MediaAddCollectionViewCell*>(&cell)) return "imageAddViewCellIdentifier";
  if (dynamic_cast<const ImageWhiteCollectionViewCell*>(&cell)) return "imageWhiteViewCellIdentifier";
  if (dynamic_cast<const ImageLoadCollectionViewCell*>(&cell)) return "imageLoadViewCellIdentifier";
  return "videoThumbnailCellIdentifier";
}

// Made once for the suite: ffmpeg takes seconds.
struct Movies {
  // Temporary folder made by mkdtemp; both movie paths live inside it, so teardown removes
  // everything with one remove_all.
  std::string folder;
  std::string exported;  // an MP4 filmed turned: 800 × 400 stored, shown upright
  std::string broken;
};
// Shared by every test of the suite: set in SetUpTestSuite and cleared in TearDownTestSuite.
Movies* movies = nullptr;

class SetoutMediaLoadViewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string pattern = (fs::temp_directory_path() / "lanxi-strip-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX inside the buffer in place and returns it, which is why the
    // pattern's writable data is passed.
    movies = new Movies{mkdtemp(pattern.data()), {}, {}};
    movies->exported = movies->folder + "/exported.mp4";
    movies->broken = movies->folder + "/broken.mp4";
    testmedia::Movie movie;
    movie.width = 800;
    movie.height = 400;
    // A rotation of 90 makes the stored 800 × 400 frames display as 400 × 800, which the
    // still-frame test checks; with no audio channels the file holds only video.
    movie.rotation = 90;
    movie.audioChannels = 0;
    movie.container = "mp4";
    // Every picture up to a tile's still frame, a second in, is decoded,
    // turned and scaled, and the lists show up to nine tiles.
    movie.fps = 5;
    ASSERT_TRUE(testmedia::makeMovie(movies->exported, movie));
    // Text under an .mp4 name gives a file that exists but cannot be decoded, one of the grey-tile
    // cases.
    std::ofstream(movies->broken) << "no movie in here";
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing during teardown.
    fs::remove_all(movies->folder, ec);
    delete movies;
    movies = nullptr;
  }

  void SetUp() override {
    // Each of the three count notifications is logged under its own name with the count
    // setoutUploadCount reads from it, so a test sees which kind was announced and in what order.
    auto& center = foundation::NotificationCenter::defaultCenter();
    for (const char* name : {kSetoutUploadImageCountChange, kSetoutUploadVideoCountChange,
                             kSetoutUploadAudioCountChange})
      center.addObserver(observer, name, [this, name](const foundation::Notification& n) {
        posted.emplace_back(name, setoutUploadCount(n));
      });
    strip->setDelegate(screen);
    h.window()->addSubview(strip);
  }

  static std::shared_ptr<media::Asset> video(const std::string& path) {
    return media::Asset::withUrl(foundation::fileUrlWithPath(path));
  }
  // Photo i is i + 10 points wide, so a tile tells which photo it shows.
  static TipMedia::Images photos(int count) {
    TipMedia::Images list;
    for (int i = 0; i < count; ++i) {
      // Photo i is a grey picture i + 10 points wide; shown() subtracts 10 from a tile's image
      // width to get i back, so a 12-point image prints p2.
      list.push_back(std::make_shared<TipPhoto>(
          *TipPhoto::fromPicture(graphics::Image::filled(graphics::Color::gray(), {i + 10.0, 10}), {{750, 1334}, 130})));
    }
    return list;
  }

  std::vector<std::shared_ptr<ui::CollectionViewCell>> cells() {
    // Layout runs first so the collection view has built its cells before they are read; every
    // item of section 0 is then fetched by index.
    ui::Application::shared().layoutIfNeeded();
    auto& view = *strip->imageCollectionView();
    std::vector<std::shared_ptr<ui::CollectionViewCell>> list;
    for (int i = 0; i < view.numberOfItemsInSection(0); ++i) list.push_back(view.cellForItemAtIndexPath({0, i}));
    return list;
  }
  // One letter a cell: "+" add, "w" placeholder ("W" with its title
  // showing), "p<n>" the photo n, "v" a video tile, "g" a grey tile without a video.
  std::string shown() {
    std::string text;
    for (const auto& cell : cells()) {
      if (!text.empty()) text += ' ';
      // A question mark marks an index for which the collection view returned no cell, so a
      // missing cell shows up in the string instead of failing a later cast.
      if (!cell) text += '?';
      else if (std::dynamic_pointer_cast<MediaAddCollectionViewCell>(cell)) text += '+';
      else if (auto white = std::dynamic_pointer_cast<ImageWhiteCollectionViewCell>(cell))
        text += white->titleLab()->isHidden() ? 'w' : 'W';
      else if (auto photo = std::dynamic_pointer_cast<ImageLoadCollectionViewCell>(cell))
        text += "p" + std::to_string(static_cast<int>(photo->image().size().width) - 10);
      else if (auto tile = std::dynamic_pointer_cast<VideoThumbnailCollectionViewCell>(cell))
        text += tile->videoURL().empty() ? 'g' : 'v';
    }
    return text;
  }

  harness::AppHarness h;
  // Only its identity is used, as the token the three observers are registered under for the life
  // of the fixture.
  std::shared_ptr<int> observer = std::make_shared<int>();
  Posted posted;
  std::shared_ptr<ComposeScreen> screen = std::make_shared<ComposeScreen>();
  // As the compose screen places it.
  std::shared_ptr<SetoutMediaLoadView> strip = SetoutMediaLoadView::initWithFrame({0, 265, 375, 175});
  std::shared_ptr<TipMedia> media = std::make_shared<TipMedia>();
};

TEST_F(SetoutMediaLoadViewTest, ListsShowAsTilesAndTheirCountsAreAnnounced) {
  struct Case {
    const char* what;
    bool videos;
    std::optional<int> count;  // none: the tip has no list yet
    const char* cells;
    Posted posted;
  };
  // Eight tiles, not nine: with nine videos the expected strip ends after the eighth tile and, as
  // with eight photos, has no add tile.
  const std::string nineVideos = "v v v v v v v v";
  // No list shows four add tiles, while an empty list shows one add tile and placeholders, of
  // which only the first shows its title. A list below eight ends in an add tile and a list of
  // eight does not, and every setup posts exactly one count of its own kind.
  const Case cases[] = {
      {"no list", false, {}, "+ + + +", {{kSetoutUploadImageCountChange, 0}}},
      {"an empty list", false, 0, "+ W w w", {{kSetoutUploadImageCountChange, 0}}},
      {"1 photo", false, 1, "p0 +", {{kSetoutUploadImageCountChange, 1}}},
      {"7 photos", false, 7, "p0 p1 p2 p3 p4 p5 p6 +", {{kSetoutUploadImageCountChange, 7}}},
      {"8 photos", false, 8, "p0 p1 p2 p3 p4 p5 p6 p7", {{kSetoutUploadImageCountChange, 8}}},
      {"no video list", true, {}, "+ + + +", {{kSetoutUploadVideoCountChange, 0}}},
      {"2 videos", true, 2, "v v +", {{kSetoutUploadVideoCountChange, 2}}},
      {"9 videos", true, 9, nineVideos.c_str(), {{kSetoutUploadVideoCountChange, 9}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh TipMedia per case, so no list carries over; only the list the case names is filled
    // and the other stays unset.
    media = std::make_shared<TipMedia>();
    // emplace(count, asset) fills the video list with count references to the same exported movie.
    if (c.count && c.videos) media->videos.emplace(*c.count, video(movies->exported));
    if (c.count && !c.videos) media->images = photos(*c.count);
    posted.clear();
    if (c.videos) strip->setupVideoThumbnailLoadViewWithAVURLAssets(media);
    else strip->setupImageLoadViewWithImages(media);
    EXPECT_EQ(posted, c.posted);
    EXPECT_EQ(shown(), c.cells);
    EXPECT_EQ(strip->loadType(), c.videos ? SetoutMediaLoadView::videos : SetoutMediaLoadView::photos);

    // Each tile at its place of the flow, each kind under its identifier.
    const auto list = cells();
    for (std::size_t i = 0; i < list.size(); ++i) {
      // Four tiles a row, 15 points in from each side, with the 65 points left over shared by
      // three gaps. For i = 5 (column 1) this gives x = 15 + 70 + 65/3 ≈ 106.67, and the second
      // row starts at y 90, which is 70 + 5 below the first.
      const double x = 15 + (i % 4) * (70 + (375 - 30 - 4 * 70) / 3.0);
      const Rect frame = list[i]->frame();
      EXPECT_NEAR(frame.minX(), x, 1e-9) << i;
      EXPECT_EQ(frame.minY(), i < 4 ? 15 : 90) << i;
      EXPECT_EQ(frame.size, (graphics::Size{70, 70})) << i;
      EXPECT_EQ(list[i]->reuseIdentifier(), identifierOf(*list[i])) << i;
    }
  }
}

TEST_F(SetoutMediaLoadViewTest, EveryPlaceOfAnEmptyPhotoListAsksForAPhoto) {
  // emplace() makes an empty list, which differs from no list: it yields an add tile and three
  // placeholders.
  media->images.emplace();
  strip->setupImageLoadViewWithImages(media);
  const auto list = cells();
  ASSERT_EQ(list.size(), 4u);
  auto add = std::static_pointer_cast<MediaAddCollectionViewCell>(list[0]);
  EXPECT_EQ(add->addButton()->frame(), (Rect{2.5, 2.5, 65, 65}));
  EXPECT_EQ(add->addButton()->backgroundImageForState(ui::ControlState::Normal).name(), "media_add_btn");
  auto title = std::static_pointer_cast<ImageWhiteCollectionViewCell>(list[1])->titleLab();
  EXPECT_EQ(title->text(), "添加图片");
  EXPECT_EQ(title->frame(), (Rect{0, 0, 65, 65}));
  EXPECT_EQ(title->textColor(), getColor("a1a1a1"));

  ASSERT_TRUE(h.tap(add->addButton()));
  // The three placeholders are tapped as whole cells and the add tile only through its button; all
  // four must ask for a photo.
  for (std::size_t i = 1; i < 4; ++i) ASSERT_TRUE(h.tap(list[i])) << i;
  EXPECT_EQ(screen->asked, std::vector<std::string>(4, "add photo"));
}

TEST_F(SetoutMediaLoadViewTest, DeletingAPhotoDeletesItFromTheTip) {
  media->images = photos(3);
  strip->setupImageLoadViewWithImages(media);
  // Cell 1 holds photo 1, so tapping its picture must report index 1.
  auto second = std::static_pointer_cast<ImageLoadCollectionViewCell>(cells()[1]);
  EXPECT_EQ(second->imageView()->frame(), (Rect{1.25, 1.25, 65, 65}));
  EXPECT_EQ(second->imageView()->contentMode(), graphics::ContentMode::ScaleAspectFill);
  EXPECT_EQ(second->deleteButton()->frame(), (Rect{37, 2, 26, 26}));
  ASSERT_TRUE(h.tap(second->imageView()));
  EXPECT_EQ(screen->asked, std::vector<std::string>{"preview 1"});

  posted.clear();
  ASSERT_TRUE(h.tap(second->deleteButton()));
  ASSERT_EQ(media->imageCount(), 2);
  // Photo i is i + 10 wide, so a width of 12 shows that photo 2 now sits at index 1.
  EXPECT_EQ((*media->images)[1]->thumbnail().size().width, 12);  // photo 3 moved up
  EXPECT_EQ(shown(), "p0 p2 +");
  EXPECT_EQ(posted, (Posted{{kSetoutUploadImageCountChange, 2}}));
  EXPECT_EQ(screen->asked, std::vector<std::string>{"preview 1"});  // the button's tap is not the photo's

  posted.clear();
  // With two photos left, index 2 is one past the end and -1 is before the start; neither changes
  // the list or posts a count.
  strip->deleteImageWithIndex(2);
  strip->deleteImageWithIndex(-1);
  EXPECT_EQ(media->imageCount(), 2);
  EXPECT_TRUE(posted.empty());
}

TEST_F(SetoutMediaLoadViewTest, DeletingTheOnlyVideoLeavesGreyTilesThatDoNothing) {
  // The play callback receives the file URL form of the path, not the bare path.
  const std::string url = foundation::fileUrlWithPath(movies->exported);
  media->videos.emplace(1, video(movies->exported));
  strip->setupVideoThumbnailLoadViewWithAVURLAssets(media);
  auto tile = std::static_pointer_cast<VideoThumbnailCollectionViewCell>(cells()[0]);
  ASSERT_TRUE(h.tap(tile->thumbnailView()));
  EXPECT_EQ(screen->asked, std::vector<std::string>{"play " + url});

  posted.clear();
  ASSERT_TRUE(h.tap(tile->deleteBtn()));
  EXPECT_EQ(media->videoCount(), 0);
  EXPECT_EQ(posted, (Posted{{kSetoutUploadVideoCountChange, 0}}));
  // Deleting the last video leaves an add tile and three video cells with no URL, rather than the
  // photo side's white placeholders.
  EXPECT_EQ(shown(), "+ g g g");

  posted.clear();
  screen->asked.clear();
  const auto list = cells();
  for (std::size_t i = 1; i < list.size(); ++i) {
    auto grey = std::static_pointer_cast<VideoThumbnailCollectionViewCell>(list[i]);
    EXPECT_TRUE(grey->thumbnailView()->thumbanailImage().isNull()) << i;
    EXPECT_EQ(grey->thumbnailView()->thumbanailImageView()->backgroundColor(), graphics::Color::gray());
    // Both the delete button and the picture of each grey tile are tapped; none of these taps may
    // post, ask or change the list.
    ASSERT_TRUE(h.tap(grey->deleteBtn())) << i;
    ASSERT_TRUE(h.tap(grey->thumbnailView())) << i;
  }
  EXPECT_TRUE(posted.empty());
  EXPECT_TRUE(screen->asked.empty());
  EXPECT_EQ(media->videoCount(), 0);
}

TEST_F(SetoutMediaLoadViewTest, VideoTilesShowTheStillFrameUprightAndFittedOrGrey) {
  media->videos = TipMedia::Videos{video(movies->exported), video(movies->broken), video(movies->folder + "/gone.mp4")};
  strip->setupVideoThumbnailLoadViewWithAVURLAssets(media);
  const auto list = cells();
  auto still = std::static_pointer_cast<VideoThumbnailCollectionViewCell>(list[0])->thumbnailView();
  // 800 × 400 turned upright is 400 × 800, fitted within (375, 640).
  EXPECT_EQ(still->thumbanailImage().pixelWidth(), 320);
  EXPECT_EQ(still->thumbanailImage().pixelHeight(), 640);
  EXPECT_EQ(still->frame(), (Rect{3.75, 3.75, 60, 60}));
  EXPECT_EQ(still->thumbanailImageView()->frame(), (Rect{0, 0, 60, 60}));
  EXPECT_EQ(still->videoIconView()->image().name(), "asset_video_badge");
  // The video badge sits centred on the 60-point thumbnail, at (30, 30).
  EXPECT_EQ(still->videoIconView()->center(), (graphics::Point{30, 30}));
  const graphics::Size icon = graphics::Image::named("delete_icon").size();
  auto tile = std::static_pointer_cast<VideoThumbnailCollectionViewCell>(list[0]);
  // The delete button belongs to the thumbnail view and is sized to the delete_icon picture, with
  // its lower right corner at (63, 63), 3 points past the thumbnail's own edge.
  EXPECT_EQ(tile->deleteBtn()->frame(), (Rect{63 - icon.width, 63 - icon.height, icon.width, icon.height}));
  EXPECT_EQ(tile->deleteBtn()->superview(), still.get());
  // Index 1 is the text file and index 2 a path with no file behind it; both end as tiles without
  // an image.
  for (std::size_t i : {1u, 2u}) {
    auto grey = std::static_pointer_cast<VideoThumbnailCollectionViewCell>(list[i])->thumbnailView();
    EXPECT_TRUE(grey->thumbanailImage().isNull()) << i;
  }
}

TEST_F(SetoutMediaLoadViewTest, VoiceModeShowsOnlyTheChipAndItsDeleteEmptiesTheSlot) {
  media->images = photos(2);
  strip->setupImageLoadViewWithImages(media);
  // No clip.mp3 is ever written: the strip holds the asset without reading it.
  media->audio = media::Asset::withUrl(foundation::fileUrlWithPath(movies->folder + "/clip.mp3"), true);
  posted.clear();
  // Switching to voice posts an audio count of 1 and hides the photo grid, while the two photos
  // stay in the tip.
  strip->setupAudioLoadViewWithAVURLAssets(media);
  EXPECT_EQ(posted, (Posted{{kSetoutUploadAudioCountChange, 1}}));
  EXPECT_EQ(strip->loadType(), SetoutMediaLoadView::voice);
  EXPECT_TRUE(strip->imageCollectionView()->isHidden());
  auto chip = strip->audioView();
  EXPECT_FALSE(chip->isHidden());
  EXPECT_EQ(chip->frame(), (Rect{15, 20, 98, 42}));
  EXPECT_EQ(chip->audioAVURLAsset(), media->audio);

  // Back to photos hides the chip; voice again shows the same one.
  strip->setupImageLoadViewWithImages(media);
  EXPECT_TRUE(chip->isHidden());
  EXPECT_FALSE(strip->imageCollectionView()->isHidden());
  strip->setupAudioLoadViewWithAVURLAssets(media);
  EXPECT_EQ(strip->audioView(), chip);

  posted.clear();
  // The test drops its own reference so the weak pointer shows whether the strip still holds the
  // chip after the delete.
  std::weak_ptr<AudioView> gone = chip;
  chip.reset();
  ASSERT_TRUE(h.tap(strip->audioView()->deleteBtn()));
  EXPECT_EQ(media->audio, nullptr);
  EXPECT_EQ(posted, (Posted{{kSetoutUploadAudioCountChange, 0}}));
  EXPECT_FALSE(strip->hasAudioView());
  EXPECT_TRUE(gone.expired());
  // After the audio is deleted the strip keeps the voice layout: the grid stays hidden and the
  // photos are untouched.
  EXPECT_TRUE(strip->imageCollectionView()->isHidden());
  EXPECT_EQ(media->imageCount(), 2);
}

TEST_F(SetoutMediaLoadViewTest, AddAsksForTheKindShownAndNothingInVoiceMode) {
  media->images.emplace();
  media->videos.emplace();
  strip->setupImageLoadViewWithImages(media);
  ASSERT_TRUE(h.tap(std::static_pointer_cast<MediaAddCollectionViewCell>(cells()[0])->addButton()));
  strip->setupVideoThumbnailLoadViewWithAVURLAssets(media);
  ASSERT_TRUE(h.tap(std::static_pointer_cast<MediaAddCollectionViewCell>(cells()[0])->addButton()));
  strip->setupAudioLoadViewWithAVURLAssets(media);
  // In voice mode the add call asks nothing, so the delegate's log holds only the two earlier
  // requests.
  strip->addImage();
  EXPECT_EQ(screen->asked, (std::vector<std::string>{"add photo", "add video"}));
}

}  // namespace
