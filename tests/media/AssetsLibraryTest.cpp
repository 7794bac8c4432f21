/*
 * Checks the photo library's view of a folder tree under `AssetsLibrary::rootDirectory()`: albums
 * as subfolders, the camera roll as one named folder, and media files as items. `enumerate` starts
 * an asynchronous group listing and collects the answers into a shared `Listing`. A null group
 * marks the end, and a failure goes to a separate error string. `runLoopUntilAnswered` drives the
 * main loop until either one arrives. The fixture builds the tree fresh in `SetUp`, and the tests
 * then check group order, filtering, counting, poster and thumbnails, the permission setting, and
 * how EXIF orientation and movie rotation affect image sizes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/graphics/Canvas.h"
#include "platform/media/AssetsLibrary.h"
#include "support/AppHarness.h"
#include "support/TestMedia.h"

namespace {

namespace fs = std::filesystem;

// Shared between the caller and both callbacks, so answers that arrive after `enumerate` returns
// still have somewhere to go.
struct Listing {
  std::vector<std::shared_ptr<media::AssetsGroup>> groups;
  // Set by the null group that closes a successful listing; a failed listing leaves it false.
  bool ended = false;
  // An empty string means no failure, so `runLoopUntilAnswered` treats any text as an answer.
  std::string failure;
};

// Albums as the picker asks for them: each call answers on the main loop.
std::shared_ptr<Listing> enumerate(media::AssetsGroupType types) {
  auto listing = std::make_shared<Listing>();
  media::AssetsLibrary().enumerateGroups(
      types,
      [listing](std::shared_ptr<media::AssetsGroup> group) {
        if (group) {
          listing->groups.push_back(std::move(group));
        } else {
          listing->ended = true;
        }
      },
      [listing](const std::string& error) { listing->failure = error; });
  return listing;
}

void runLoopUntilAnswered(const std::shared_ptr<Listing>& listing) {
  // Passes no timeout, so a listing that neither ends nor fails keeps this call waiting.
  foundation::RunLoop::main().runUntil([&] { return listing->ended || !listing->failure.empty(); });
}

std::vector<std::string> names(const std::vector<std::shared_ptr<media::AssetsGroup>>& groups) {
  std::vector<std::string> found;
  for (const auto& group : groups) found.push_back(group->name());
  return found;
}

// Writes text only; the library is expected to skip such files when it lists media.
void writeText(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

// 相机胶卷: two photos, a movie (capital extension), a note; 旅行: a movie;
// 家人: a photo; Zoo: a photo; 空: nothing; a loose file beside the albums.
class AssetsLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each file is created before any test asks for listings, so every test sees the full tree.
    root_ = media::AssetsLibrary::rootDirectory();
    for (const char* album : {"相机胶卷", "旅行", "家人", "Zoo", "空"}) fs::create_directories(root_ / album);
    testmedia::Movie movie;
    movie.width = 160;
    movie.height = 120;
    movie.seconds = 1;
    ASSERT_TRUE(testmedia::makePicture(root_ / "相机胶卷" / "b.jpg", 320, 240));
    ASSERT_TRUE(testmedia::makePicture(root_ / "相机胶卷" / "a.png", 100, 200));
    ASSERT_TRUE(testmedia::makeMovie(root_ / "相机胶卷" / "c.MOV", movie));
    writeText(root_ / "相机胶卷" / "notes.txt", "not media");
    // The same 160×120, 1-second settings are reused with a different container for the second
    // album's movie.
    movie.container = "mp4";
    ASSERT_TRUE(testmedia::makeMovie(root_ / "旅行" / "x.mp4", movie));
    ASSERT_TRUE(testmedia::makePicture(root_ / "家人" / "p.jpeg", 64, 64));
    ASSERT_TRUE(testmedia::makePicture(root_ / "Zoo" / "z.JPG", 64, 64));
    writeText(root_ / "readme.txt", "not an album");
  }
  // Clears the permission setting that `ARefusedLibraryFailsOnTheMainLoop` sets to denied, so
  // later tests are not refused.
  void TearDown() override { foundation::changeSetting("LANXI_PHOTOS_PERMISSION", ""); }

  harness::AppHarness app_;
  fs::path root_;
};

TEST_F(AssetsLibraryTest, AnswersOnTheMainLoopWithTheCameraRollFirstThenTheAlbumsByName) {
  auto cameraRoll = enumerate(media::kAssetsGroupSavedPhotos);
  // For this type mask the expected answer is the four albums without the camera roll.
  auto others = enumerate(47);
  // Nothing comes before the call has returned.
  EXPECT_FALSE(cameraRoll->ended);
  EXPECT_TRUE(cameraRoll->groups.empty());
  runLoopUntilAnswered(cameraRoll);
  runLoopUntilAnswered(others);

  EXPECT_EQ(names(cameraRoll->groups), std::vector<std::string>{"相机胶卷"});
  EXPECT_EQ(cameraRoll->groups[0]->type(), media::kAssetsGroupSavedPhotos);
  // The ASCII name sorts before the CJK names, which is what a comparison by byte or code point
  // gives.
  EXPECT_EQ(names(others->groups), (std::vector<std::string>{"Zoo", "家人", "旅行", "空"}));
  EXPECT_EQ(others->groups[0]->type(), media::kAssetsGroupAlbum);
  auto all = enumerate(media::kAssetsGroupAll);
  runLoopUntilAnswered(all);
  // With all types, the camera roll comes first, then the albums in the same name order.
  EXPECT_EQ(names(all->groups), (std::vector<std::string>{"相机胶卷", "Zoo", "家人", "旅行", "空"}));
}

// Each case sets a filter on one album and then checks that the count, the listed order, the end
// marker and the poster agree. The text note, and files outside the filter, must be left out.
TEST_F(AssetsLibraryTest, FiltersCountListAndPosterTheItemsInFileNameOrder) {
  auto all = enumerate(media::kAssetsGroupAll);
  runLoopUntilAnswered(all);
  ASSERT_EQ(all->groups.size(), 5u);
  std::map<std::string, std::shared_ptr<media::AssetsGroup>> byName;
  // Keys by name so the cases do not depend on listing order.
  for (const auto& group : all->groups) byName[group->name()] = group;

  struct Case {
    std::string album;
    media::AssetsFilter filter;
    std::vector<std::string> files;
  };
  const std::vector<Case> cases = {
      {"相机胶卷", media::AssetsFilter::allAssets, {"a.png", "b.jpg", "c.MOV"}},
      {"相机胶卷", media::AssetsFilter::allPhotos, {"a.png", "b.jpg"}},
      {"相机胶卷", media::AssetsFilter::allVideos, {"c.MOV"}},
      {"旅行", media::AssetsFilter::allPhotos, {}},
      {"旅行", media::AssetsFilter::allVideos, {"x.mp4"}},
      {"家人", media::AssetsFilter::allAssets, {"p.jpeg"}},
      {"Zoo", media::AssetsFilter::allPhotos, {"z.JPG"}},
      {"空", media::AssetsFilter::allAssets, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.album + " filter " + std::to_string(static_cast<int>(c.filter)));
    auto& group = *byName.at(c.album);
    group.setAssetsFilter(c.filter);
    EXPECT_EQ(group.numberOfAssets(), c.files.size());
    std::vector<std::string> listed;
    // Starts at 99 so that a missing end call, which would set it to the item count, is visible.
    std::size_t endIndex = 99;
    group.enumerateAssets([&](std::shared_ptr<media::LibraryAsset> asset, std::size_t index) {
      // The end is a null asset whose index equals the number of items listed.
      if (!asset) {
        endIndex = index;
        return;
      }
      EXPECT_EQ(index, listed.size());
      listed.push_back(fs::path(asset->path()).filename().string());
      // The extension is matched case-sensitively against the names in this tree only, so "c.MOV"
      // counts as a video.
      const bool isVideo = listed.back().ends_with("MOV") || listed.back().ends_with("mp4");
      EXPECT_EQ(asset->type(), isVideo ? media::AssetType::video : media::AssetType::photo);
      // Thumbnails are square at the asked size whatever the source's shape, from 100×200 to
      // 320×240.
      const auto thumbnail = asset->thumbnail(156);
      EXPECT_EQ(thumbnail.pixelWidth(), 156);
      EXPECT_EQ(thumbnail.pixelHeight(), 156);
    });
    EXPECT_EQ(listed, c.files);
    EXPECT_EQ(endIndex, c.files.size());
    const auto poster = group.posterAsset();
    // The poster is the last item in file-name order, or null for an empty filtered album.
    EXPECT_EQ(poster ? fs::path(poster->path()).filename().string() : "", c.files.empty() ? "" : c.files.back());
  }
  // An item added meanwhile is counted at the next look.
  auto& family = *byName.at("家人");
  ASSERT_TRUE(testmedia::makePicture(root_ / "家人" / "q.png", 32, 32));
  // `numberOfAssets` rereads the folder, so a file written after the listing raises the count from
  // 1 to 2.
  EXPECT_EQ(family.numberOfAssets(), 2u);
}

TEST_F(AssetsLibraryTest, ARefusedLibraryFailsOnTheMainLoop) {
  foundation::changeSetting("LANXI_PHOTOS_PERMISSION", "denied");
  auto listing = enumerate(media::kAssetsGroupSavedPhotos);
  // The refusal is not delivered during the call itself; it only arrives once the loop runs.
  EXPECT_TRUE(listing->failure.empty());
  runLoopUntilAnswered(listing);
  EXPECT_FALSE(listing->failure.empty());
  // A refused listing reports only the failure, with no end marker and no groups.
  EXPECT_FALSE(listing->ended);
  EXPECT_TRUE(listing->groups.empty());
}

TEST_F(AssetsLibraryTest, PicturesComeAsStoredAndTurnedByTheirOrientation) {
  // Stored 200×100, red above blue, with the orientation "turn clockwise".
  graphics::Canvas canvas({200, 100});
  canvas.fillRect({0, 0, 200, 50}, graphics::Color{1, 0, 0, 1});
  canvas.fillRect({0, 50, 200, 50}, graphics::Color{0, 0, 1, 1});
  // Orientation 6 is the EXIF value for a picture that must be turned 90 degrees clockwise to show
  // upright.
  const std::string jpeg = testmedia::withExifOrientation(canvas.takeImage().jpegData(0.9), 6);
  std::ofstream(root_ / "家人" / "turned.jpg", std::ios::binary) << jpeg;
  // Larger than the screen's 750×1334 pixels.
  ASSERT_TRUE(testmedia::makePicture(root_ / "家人" / "wide.jpg", 2000, 1000));
  testmedia::Movie movie;
  movie.width = 160;
  movie.height = 120;
  movie.seconds = 1;
  movie.rotation = 90;
  ASSERT_TRUE(testmedia::makeMovie(root_ / "家人" / "upright.mov", movie));

  // Built directly from the folder path, name and type rather than through an enumeration.
  media::AssetsGroup family((root_ / "家人").string(), "家人", media::kAssetsGroupAlbum);
  std::map<std::string, std::shared_ptr<media::AssetRepresentation>> pictures;
  family.enumerateAssets([&](std::shared_ptr<media::LibraryAsset> asset, std::size_t) {
    if (asset) pictures[fs::path(asset->path()).filename().string()] = asset->defaultRepresentation();
  });

  const auto& turned = *pictures.at("turned.jpg");
  EXPECT_EQ(turned.orientation(), 6);
  // The full-resolution image keeps the stored 200×100 pixels and ignores the orientation.
  EXPECT_EQ(turned.fullResolutionImage().pixelWidth(), 200);
  EXPECT_EQ(turned.fullResolutionImage().pixelHeight(), 100);
  const auto shown = turned.fullScreenImage();
  // The full-screen image applies the orientation, so 200×100 becomes 100×200.
  ASSERT_EQ(shown.pixelWidth(), 100);
  ASSERT_EQ(shown.pixelHeight(), 200);
  // Turned clockwise, the stored top is on the right.
  EXPECT_GT(shown.pixelAt(90, 100).red, 0.8);
  EXPECT_GT(shown.pixelAt(10, 100).blue, 0.8);

  const auto& wide = *pictures.at("wide.jpg");
  EXPECT_EQ(wide.orientation(), 1);
  EXPECT_EQ(wide.fullResolutionImage().pixelWidth(), 2000);
  // Scaled to the 750-pixel screen width: 2000×1000 × 0.375 gives 750×375, so the 1334 height does
  // not limit it.
  EXPECT_EQ(wide.fullScreenImage().pixelWidth(), 750);
  EXPECT_EQ(wide.fullScreenImage().pixelHeight(), 375);

  // For a thumbnail: upright, decoded with only the pixels that cover the
  // box, the whole picture's size in points.
  const auto covering = wide.imageCovering({100, 100});
  EXPECT_EQ(covering.size(), (graphics::Size{2000, 1000}));
  EXPECT_GE(covering.pixelHeight(), 100);
  // The pixel height lies between the box's 100 and a quarter of the full height, so the image is
  // decoded below full size.
  EXPECT_LT(covering.pixelHeight(), 250);
  // The turned picture reports its upright size, 100×200, rather than the stored size.
  EXPECT_EQ(turned.imageCovering({40, 40}).size(), (graphics::Size{100, 200}));
  const auto thumbnail = media::LibraryAsset((root_ / "家人" / "turned.jpg").string(), media::AssetType::photo).thumbnail(40);
  ASSERT_EQ(thumbnail.pixelWidth(), 40);
  ASSERT_EQ(thumbnail.pixelHeight(), 40);
  // The thumbnail is turned too: red, the stored top, is at the right (x=35) and blue at the left
  // (x=5).
  EXPECT_GT(thumbnail.pixelAt(35, 20).red, 0.8);
  EXPECT_GT(thumbnail.pixelAt(5, 20).blue, 0.8);

  const auto& upright = *pictures.at("upright.mov");
  // A movie with a 90-degree turn reports the same orientation value as the turned picture, so
  // callers can handle both one way.
  EXPECT_EQ(upright.orientation(), 6);
  EXPECT_EQ(upright.fullResolutionImage().pixelWidth(), 160);
  EXPECT_EQ(upright.fullScreenImage().pixelWidth(), 120);
  EXPECT_EQ(upright.fullScreenImage().pixelHeight(), 160);
  // As with the turned photo, the movie's covering image has the upright 120×160 size rather than
  // the stored 160×120.
  EXPECT_EQ(upright.imageCovering({40, 40}).size(), (graphics::Size{120, 160}));
}

}  // namespace
