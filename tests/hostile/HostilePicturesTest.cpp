#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "drive/DriveAppFixture.h"
#include "platform/foundation/Sanitizers.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewFinder.h"
#include "tips/DisCloseDetailViewController.h"

namespace {

std::size_t residentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// The driver's app against a simulator whose every picture or movie is a
// bomb: a PNG of 64 megapixels in 65 KB, a GIF of 32 frames of 4
// megapixels, a progressive JPEG claiming 64 megapixels in under a KB, or a
// movie of 8192 × 8192 pictures in 260 KB.
class HostileMedia : public drivetest::DriveAppFixture {
 protected:
  // The largest resident memory while the condition is waited for.
  bool watchUntil(std::size_t& peak, const std::function<bool()>& done, double seconds) {
    return h.runUntil(
        [&] {
          peak = std::max(peak, residentBytes());
          return done();
        },
        seconds);
  }
  std::size_t pictureRequests() const {
    const auto all = sim.requests();
    return static_cast<std::size_t>(std::count_if(
        all.begin(), all.end(), [](const portalsim::ReceivedRequest& r) { return r.path.starts_with("/media/"); }));
  }
  // Until the screen has asked for its pictures and every one is served
  // (or refused): the largest resident memory meanwhile.
  std::size_t settle(std::size_t asked) {
    std::size_t peak = residentBytes();
    EXPECT_TRUE(watchUntil(peak, [&] { return pictureRequests() > asked; }, 20));
    EXPECT_TRUE(watchUntil(peak, [] { return ui::ImageLoader::shared().loadsUnderWay() == 0; }, 60));
    return peak;
  }
};

class HostilePictures : public HostileMedia, public testing::WithParamInterface<const char*> {};

// The sanitizers' build is not optimised: there a bomb takes seconds to
// read, some twenty a screen, past any wait a test can afford. The thread
// sanitizer's build is optimised but reads a bomb as slowly, and the
// resident memory holds its shadow of every byte, so the bound says
// nothing there. The normal build drives every screen; the decoders' own
// tests and fuzz targets run under the sanitizers.

// Each kind in an app of its own: a tab shown a third time in one run
// does not fetch its pictures again.
TEST_P(HostilePictures, ListsAndTheGalleryShowBombsAtTheirSizeOnScreen) {
  if (foundation::kUnderSanitizer) GTEST_SKIP() << "too slow for the sanitizers' build";
  ASSERT_EQ(run(std::string("fail /media/{*} ") + GetParam()), "");
  const std::size_t before = residentBytes();
  for (const char* screen : {"open news", "open tips", "open gallery 610009"}) {
    SCOPED_TRACE(screen);
    // The screens share pictures: each asks for its own.
    ui::ImageLoader::shared().clearMemory();
    ui::ImageLoader::shared().clearDisk();
    const std::size_t asked = pictureRequests();
    ASSERT_EQ(run(screen), "");
    // Coming back to the app refreshes a tab already shown.
    ASSERT_EQ(run("background"), "");
    ASSERT_EQ(run("foreground"), "");
    const std::size_t peak = settle(asked);
    EXPECT_LT(peak - std::min(peak, before), 300u << 20);
    // Every picture shown holds no more pixels than the screen at its scale.
    const auto isPicture = [](const ui::View& v) { return dynamic_cast<const ui::ImageView*>(&v) != nullptr; };
    for (const auto& view : ui::ViewFinder(false).all(isPicture)) {
      const auto& picture = static_cast<const ui::ImageView&>(*view);
      EXPECT_LE(picture.image().pixelWidth() * picture.image().pixelHeight(), 1125 * 2001);
    }
  }
}

// A tip's video of 8192 × 8192 pictures gets the alert of a video that
// cannot play, in the memory of an ordinary tip, and the tip is drawn again
// once the player is closed.
TEST_F(HostileMedia, ATipsVideoOfHugePicturesAlertsThatItCannotPlay) {
  constexpr const char* kTitle = "实验小学门口护学岗效果明显";
  constexpr const char* kCannotPlay = "播放出错，请检查视频源是否正确";
  ASSERT_EQ(run("fail /media/{*} bombmovie"), "");
  ASSERT_EQ(run("open tip 91047"), "");
  ASSERT_EQ(run("advance 1"), "");  // pushed
  ASSERT_EQ(run(std::string("waitfor ") + kTitle), "");
  const std::size_t before = residentBytes();
  std::size_t peak = before;
  ASSERT_EQ(run("tap tag " + std::to_string(DisCloseDetailViewController::kVideoTag)), "");
  ASSERT_EQ(run("advance 1"), "");  // the player's screen comes up and starts it
  EXPECT_TRUE(watchUntil(peak, [&] { return run(std::string("expect ") + kCannotPlay).empty(); }, 60));
  EXPECT_LT(peak - std::min(peak, before), 300u << 20);
  ASSERT_EQ(run("tap text 确定"), "");
  ASSERT_EQ(run("advance 1"), "");
  ASSERT_EQ(run("tap text 完成"), "");
  ASSERT_EQ(run("advance 1"), "");
  EXPECT_EQ(run(std::string("expect ") + kTitle), "");
}

INSTANTIATE_TEST_SUITE_P(Kinds, HostilePictures, testing::Values("bombpng", "bombgif", "bombjpeg"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
