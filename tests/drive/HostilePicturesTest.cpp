#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "drive/DriveAppFixture.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewFinder.h"

namespace {

std::size_t residentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// The driver's app against a simulator whose every picture is a bomb: a
// PNG of 64 megapixels in 65 KB, a GIF of 32 frames of 4 megapixels, or a
// progressive JPEG claiming 64 megapixels in under a KB.
class HostilePictures : public drivetest::DriveAppFixture, public testing::WithParamInterface<const char*> {
 protected:
  std::size_t pictureRequests() const {
    const auto all = sim.requests();
    return static_cast<std::size_t>(std::count_if(
        all.begin(), all.end(), [](const portalsim::ReceivedRequest& r) { return r.path.starts_with("/media/"); }));
  }
  // Until the screen has asked for its pictures and every one is served
  // (or refused): the largest resident memory meanwhile.
  std::size_t settle(std::size_t asked) {
    std::size_t peak = residentBytes();
    const auto watch = [&](bool done) {
      peak = std::max(peak, residentBytes());
      return done;
    };
    EXPECT_TRUE(h.runUntil([&] { return watch(pictureRequests() > asked); }, 20));
    EXPECT_TRUE(h.runUntil([&] { return watch(ui::ImageLoader::shared().loadsUnderWay() == 0); }, 60));
    return peak;
  }
};

// The sanitizers' build is not optimised: there a bomb takes seconds to
// read, some twenty a screen, past any wait a test can afford. The thread
// sanitizer's build is optimised but reads a bomb as slowly, and the
// resident memory holds its shadow of every byte, so the bound says
// nothing there. The normal build drives every screen; the decoders' own
// tests and fuzz targets run under the sanitizers.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define LANXI_SANITIZED 1
#endif
#endif

// Each kind in an app of its own: a tab shown a third time in one run
// does not fetch its pictures again.
TEST_P(HostilePictures, ListsAndTheGalleryShowBombsAtTheirSizeOnScreen) {
#ifdef LANXI_SANITIZED
  GTEST_SKIP() << "too slow for the sanitizers' build";
#endif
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

INSTANTIATE_TEST_SUITE_P(Kinds, HostilePictures, testing::Values("bombpng", "bombgif", "bombjpeg"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
