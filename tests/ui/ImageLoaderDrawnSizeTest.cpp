#include "ImageLoaderFixture.h"
#include "portal-sim/SimControl.h"
#include "support/TestMedia.h"

using namespace std::chrono_literals;
using ui::ImageLoadError;
using ui::ImageLoader;
using ui::ImageView;

namespace {

class ImageLoaderDrawnSizeTest : public ImageLoaderFixture {
 protected:
  // A phone's photo, served at the path.
  void servePhoto(const std::string& path, int seed = 1, std::chrono::milliseconds delay = 0ms) {
    const std::string file = std::filesystem::temp_directory_path() / ("lanxi-photo-" + std::to_string(::getpid()) +
                                                                       "-" + std::to_string(seed) + ".jpg");
    ASSERT_TRUE(testmedia::makeNoisyPhoto(file, 3264, 2448, seed));
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::filesystem::remove(file);
    sim.script(path, {.status = 200, .body = bytes.str(), .contentType = "image/jpeg", .delay = delay});
  }
};

// A camera photo in a thumbnail costs the thumbnail's pixels, in the view
// and in the memory cache, yet lays out as the photo; a larger view of the
// same picture decodes it again, larger, from the disk.
TEST_F(ImageLoaderDrawnSizeTest, APhotoIsDecodedAtTheSizeItIsDrawn) {
  servePhoto("/media/photo.jpg");
  auto thumb = std::make_shared<ImageView>(graphics::Rect{0, 0, 110, 82});
  thumb->setContentMode(graphics::ContentMode::ScaleAspectFill);
  auto report = load(thumb, url("media/photo.jpg"), placeholder);
  ASSERT_TRUE(waitFor(report));
  ASSERT_EQ((*report)->error, ImageLoadError::none);
  const graphics::Image small = thumb->image();
  EXPECT_GE(small.pixelWidth(), 220);  // @2x
  EXPECT_GE(small.pixelHeight(), 164);
  EXPECT_LE(small.pixelWidth() * small.pixelHeight(), 1.5 * 220 * 165 + 1);
  EXPECT_NEAR(small.size().width, 3264, 16);
  EXPECT_NEAR(small.size().height, 2448, 16);
  EXPECT_LT(ImageLoader::shared().memoryBytes(), 300'000u);

  // Another thumbnail is served from memory at once.
  auto again = std::make_shared<ImageView>(graphics::Rect{0, 0, 110, 82});
  auto served = load(again, url("media/photo.jpg"));
  EXPECT_TRUE(served->has_value());

  // A viewer the screen's size needs more pixels: decoded again, from the disk.
  auto viewer = std::make_shared<ImageView>(graphics::Rect{0, 0, 375, 667});
  viewer->setContentMode(graphics::ContentMode::ScaleAspectFit);
  auto large = load(viewer, url("media/photo.jpg"));
  EXPECT_FALSE(large->has_value());
  ASSERT_TRUE(waitFor(large));
  EXPECT_GE(viewer->image().pixelWidth(), 750);
  EXPECT_LE(viewer->image().pixelWidth(), 1125);
  // Zoomed in three times, it asks for three times the pixels.
  auto zoomed = std::make_shared<std::optional<Report>>();
  ui::setImageWithURL(viewer, url("media/photo.jpg"), viewer->image(),
                      [zoomed](const graphics::Image& image, ImageLoadError error) { *zoomed = Report{image, error}; }, 3);
  ASSERT_TRUE(waitFor(zoomed));
  EXPECT_GE(viewer->image().pixelWidth(), 2250);
  EXPECT_EQ(sim.requestsTo("/media/photo.jpg").size(), 1u);
}

// Many views asking for one picture make one download; many pictures at
// once make at most a few downloads at a time, and each still arrives.
TEST_F(ImageLoaderDrawnSizeTest, DownloadsAreSharedAndBounded) {
  const std::string bytes = sampleBytes("list_1.jpg");
  std::vector<std::shared_ptr<ImageView>> views;
  std::vector<std::shared_ptr<std::optional<Report>>> reports;
  for (int i = 0; i < 5; ++i) {
    views.push_back(std::make_shared<ImageView>(graphics::Rect{0, 0, 80, 60}));
    reports.push_back(load(views.back(), url("media/list_2.jpg")));
  }
  constexpr int kPictures = 20;
  for (int i = 0; i < kPictures; ++i) {
    const std::string path = "/slow/" + std::to_string(i) + ".jpg";
    sim.script(path, {.status = 200, .body = bytes, .contentType = "image/jpeg", .delay = 300ms});
    views.push_back(std::make_shared<ImageView>(graphics::Rect{0, 0, 80, 60}));
    reports.push_back(load(views.back(), url(path.substr(1))));
  }
  std::size_t mostAtOnce = 0;
  const bool allArrived = foundation::RunLoop::main().runUntil(
      [&] {
        mostAtOnce = std::max(mostAtOnce, ImageLoader::shared().downloadsRunning());
        return std::all_of(reports.begin(), reports.end(), [](const auto& r) { return r->has_value(); });
      },
      20s);
  ASSERT_TRUE(allArrived);
  EXPECT_LE(mostAtOnce, ImageLoader::kMaxDownloads);
  EXPECT_GE(mostAtOnce, 2u);
  for (const auto& report : reports) EXPECT_EQ((*report)->error, ImageLoadError::none);
  EXPECT_EQ(sim.requestsTo("/media/list_2.jpg").size(), 1u);
  EXPECT_EQ(ImageLoader::shared().downloadsRunning(), 0u);
  EXPECT_EQ(ImageLoader::shared().downloadsWaiting(), 0u);
}

// A download every view has let go of ends, and frees its place.
TEST_F(ImageLoaderDrawnSizeTest, ADownloadNoViewWaitsForEnds) {
  sim.script("/slow/held.jpg",
             {.status = 200, .body = sampleBytes("list_1.jpg"), .contentType = "image/jpeg", .delay = 2s});
  auto a = std::make_shared<ImageView>();
  auto b = std::make_shared<ImageView>();
  auto first = load(a, url("slow/held.jpg"));
  auto second = load(b, url("slow/held.jpg"));
  // Both views wait on the one download once their disk reads have missed.
  ASSERT_TRUE(foundation::RunLoop::main().runUntil(
      [&] { return ImageLoader::shared().viewsWaitingFor(url("slow/held.jpg")) == 2; }, 5s));
  EXPECT_EQ(ImageLoader::shared().downloadsRunning(), 1u);
  ImageLoader::shared().cancel(*a);
  EXPECT_EQ(ImageLoader::shared().downloadsRunning(), 1u);  // b still waits
  b.reset();
  auto other = std::make_shared<ImageView>();
  auto third = load(other, url("media/list_3.jpg"));  // sweeps the view that went
  ASSERT_TRUE(waitFor(third));
  EXPECT_EQ(ImageLoader::shared().downloadsRunning(), 0u);
  EXPECT_FALSE(first->has_value());
  EXPECT_FALSE(second->has_value());
}

// A view that goes lets go of its load at once, though no later load comes
// to sweep it: its download ends, running or waiting for a place.
TEST_F(ImageLoaderDrawnSizeTest, AViewThatGoesLetsGoOfItsDownloadAtOnce) {
  sim.script("/slow/{}", *portalsim::failureAnswer({.kind = "delay"}));
  std::vector<std::shared_ptr<ImageView>> views;
  for (std::size_t i = 0; i <= ImageLoader::kMaxDownloads; ++i) {
    views.push_back(std::make_shared<ImageView>());
    load(views.back(), url("slow/" + std::to_string(i) + ".jpg"));
  }
  ASSERT_TRUE(foundation::RunLoop::main().runUntil([] { return ImageLoader::shared().downloadsWaiting() == 1; }, 10s));
  EXPECT_EQ(ImageLoader::shared().downloadsRunning(), ImageLoader::kMaxDownloads);
  views.clear();
  EXPECT_EQ(ImageLoader::shared().loadsUnderWay(), 0u);
  EXPECT_EQ(ImageLoader::shared().downloadsRunning(), 0u);
  EXPECT_EQ(ImageLoader::shared().downloadsWaiting(), 0u);
}

}  // namespace
