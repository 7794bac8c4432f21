#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/foundation/FileUrl.h"
#include "platform/foundation/Paths.h"
#include "platform/media/AssetExportSession.h"
#include "platform/media/MediaInput.h"
#include "platform/media/MoviePlayerController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "publish/VideoUtility.h"
#include "support/AppHarness.h"
#include "support/TestMedia.h"

namespace {

namespace fs = std::filesystem;

struct Export {
  media::ExportStatus status;
  std::string error;
  std::string path;
};

class Owner : public VideoUtilityDelegate {
 public:
  void encodeToMp4WithExportSession(const std::shared_ptr<media::AssetExportSession>& session,
                                    const std::string& mp4FilePath) override {
    exports.push_back({session->status(), session->error(), mp4FilePath});
  }
  std::vector<Export> exports;
};

std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class VideoUtilityTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A folder of this process's own: two suites on one machine, or two
    // shards of this program, each film their own movie.
    folder_ = new std::string(fs::temp_directory_path() / ("lanxi-video-utility-" + std::to_string(getpid())));
    fs::create_directories(*folder_);
    testmedia::Movie movie;
    movie.seconds = 1;
    movie.rotation = 90;
    ASSERT_TRUE(testmedia::makeMovie(*folder_ + "/filmed.mov", movie));
  }
  static void TearDownTestSuite() {
    fs::remove_all(*folder_);
    delete folder_;
  }
  static std::string filmed() { return *folder_ + "/filmed.mov"; }
  std::string cache() const { return foundation::documentsDirectory() + "/quillon_cache_data/video_cache"; }

  bool waitForExports(std::size_t n) {
    return app.runUntil([&] { return owner->exports.size() >= n; }, 60);
  }

  harness::AppHarness app;
  std::shared_ptr<Owner> owner = std::make_shared<Owner>();
  std::shared_ptr<VideoUtility> utility = [this] {
    auto u = std::make_shared<VideoUtility>();
    u->setDelegate(owner);
    return u;
  }();
  static std::string* folder_;
};
std::string* VideoUtilityTest::folder_ = nullptr;

TEST_F(VideoUtilityTest, AFilmedMovieIsCopiedAndExportedUnderNamesOfTheirOwn) {
  // Two in one second: each copy and each export keeps its own file.
  utility->saveVideoToMp4BuyMediaURL(foundation::fileUrlWithPath(filmed()));
  const std::string firstMov = utility->movFileName();
  utility->saveVideoToMp4BuyMediaURL(foundation::fileUrlWithPath(filmed()));
  ASSERT_TRUE(waitForExports(2));

  EXPECT_NE(utility->movFileName(), firstMov);
  for (const std::string& mov : {firstMov, utility->movFileName()}) {
    EXPECT_EQ(bytesOf(cache() + "/" + mov), bytesOf(filmed())) << mov;
  }
  ASSERT_EQ(owner->exports.size(), 2u);
  EXPECT_NE(owner->exports[0].path, owner->exports[1].path);
  for (const Export& e : owner->exports) {
    EXPECT_EQ(e.status, media::ExportStatus::Completed);
    EXPECT_EQ(fs::path(e.path).parent_path(), fs::path(cache()));
    EXPECT_EQ(fs::path(e.path).extension(), ".mp4");
    auto input = media::MediaInput::openFile(e.path);
    ASSERT_TRUE(input) << e.path;
    EXPECT_EQ(media::displayRotation(*input->bestStream(AVMEDIA_TYPE_VIDEO)), 90);
  }
}

TEST_F(VideoUtilityTest, AMovieThatCannotBeReadIsReportedFailedAndLeavesNoMp4) {
  const std::string text = app.home() + "/note.mov";
  std::ofstream(text) << "not a movie";
  utility->saveVideoToMp4BuyMediaURL(foundation::fileUrlWithPath(text));
  utility->saveVideoToMp4BuyMediaURL(foundation::fileUrlWithPath(app.home() + "/missing.mov"));
  ASSERT_TRUE(waitForExports(2));
  for (const Export& e : owner->exports) {
    EXPECT_EQ(e.status, media::ExportStatus::Failed);
    EXPECT_EQ(e.error, "视频压缩失败");
    EXPECT_FALSE(fs::exists(e.path));
  }
  EXPECT_FALSE(utility->saveVideoToMovBuyMediaURL("http://127.0.0.1/movie.mov"));
}

TEST_F(VideoUtilityTest, PlaysFullScreenOverTheKeyWindowUntilTheReaderLeaves) {
  utility->playVideoWithVideoURL(foundation::fileUrlWithPath(filmed()));
  auto view = utility->movie()->view();
  EXPECT_EQ(view->superview(), app.window().get());
  EXPECT_EQ(view->frame(), ui::Screen::main().bounds());
  ASSERT_TRUE(app.runUntil([&] { return app.findText("完成") != nullptr; }));
  app.advance(0.1);
  ASSERT_TRUE(app.tapText("完成"));
  EXPECT_EQ(view->superview(), nullptr);
  EXPECT_TRUE(utility->movie());

  // A second video replaces the first; the clip's end closes it.
  utility->playVideoWithVideoURL(foundation::fileUrlWithPath(filmed()));
  auto second = utility->movie()->view();
  EXPECT_TRUE(app.runUntil([&]() -> bool {
    app.advance(0.5);
    return second->superview() == nullptr;
  }));
}

}  // namespace
