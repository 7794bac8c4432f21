#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <thread>

#include "platform/foundation/FileUrl.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/media/AssetExportSession.h"
#include "platform/media/MediaInput.h"
#include "platform/media/MoviePlayerController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/media/Asset.h"
#include "publish/MediaFile.h"
#include "publish/MediaFolders.h"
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
    if (auto u = utility.lock(); u && u->mp4File()) kept.push_back(u->mp4File());
  }
  std::vector<Export> exports;
  std::weak_ptr<VideoUtility> utility;
  // The exports' files, as a tip keeps them.
  std::vector<std::shared_ptr<MediaFile>> kept;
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
  std::string cache() const { return mediafolders::path("video_cache"); }
  std::vector<std::string> cacheFiles() const { return mediafolders::names("video_cache"); }

  bool waitForExports(std::size_t n) {
    return app.runUntil([&] { return owner->exports.size() >= n; }, 60);
  }

  harness::AppHarness app;
  std::shared_ptr<Owner> owner = std::make_shared<Owner>();
  std::shared_ptr<VideoUtility> utility = [this] {
    auto u = std::make_shared<VideoUtility>();
    u->setDelegate(owner);
    owner->utility = u;
    return u;
  }();
  static std::string* folder_;
};
std::string* VideoUtilityTest::folder_ = nullptr;

TEST_F(VideoUtilityTest, AFilmedMovieIsCopiedAndExportedUnderNamesOfTheirOwn) {
  // Two at once: each copy and each export has its own file.
  utility->saveVideoToMp4BuyMediaURL(foundation::fileUrlWithPath(filmed()));
  utility->saveVideoToMp4BuyMediaURL(foundation::fileUrlWithPath(filmed()));
  ASSERT_TRUE(waitForExports(2));

  ASSERT_EQ(owner->exports.size(), 2u);
  EXPECT_NE(owner->exports[0].path, owner->exports[1].path);
  std::vector<std::string> exported;
  for (const Export& e : owner->exports) {
    EXPECT_EQ(e.status, media::ExportStatus::Completed);
    EXPECT_EQ(fs::path(e.path).parent_path(), fs::path(cache()));
    EXPECT_EQ(fs::path(e.path).extension(), ".mp4");
    auto input = media::MediaInput::openFile(e.path);
    ASSERT_TRUE(input) << e.path;
    EXPECT_EQ(media::displayRotation(*input->bestStream(AVMEDIA_TYPE_VIDEO)), 90);
    exported.push_back(fs::path(e.path).filename().string());
  }
  // The copies went once exported; the exports stay while the tip keeps them.
  ASSERT_TRUE(app.runUntilAllIdle());
  std::sort(exported.begin(), exported.end());
  EXPECT_EQ(cacheFiles(), exported);
  owner->kept.clear();
  ASSERT_TRUE(app.runUntilAllIdle());
  EXPECT_EQ(cacheFiles(), std::vector<std::string>{});
  // The source is the reader's: it stays.
  EXPECT_TRUE(fs::exists(filmed()));
}

TEST_F(VideoUtilityTest, AMovieOfTheAppsOwnIsTakenNotCopied) {
  const std::string own = app.home() + "/camera-copy.mov";
  fs::copy_file(filmed(), own);
  utility->saveVideoToMp4BuyMediaURL(foundation::fileUrlWithPath(own), true);
  ASSERT_TRUE(waitForExports(1));
  EXPECT_EQ(owner->exports[0].status, media::ExportStatus::Completed);
  EXPECT_FALSE(fs::exists(own));
}

TEST_F(VideoUtilityTest, AMovieThatCannotBeReadIsReportedFailedAndLeavesNoFile) {
  const std::string text = app.home() + "/note.mov";
  std::ofstream(text) << "not a movie";
  utility->saveVideoToMp4BuyMediaURL(foundation::fileUrlWithPath(text));
  utility->saveVideoToMp4BuyMediaURL(foundation::fileUrlWithPath(app.home() + "/missing.mov"));
  utility->saveVideoToMp4BuyMediaURL("http://127.0.0.1/movie.mov");
  ASSERT_TRUE(waitForExports(3));
  for (const Export& e : owner->exports) {
    EXPECT_EQ(e.status, media::ExportStatus::Failed);
    EXPECT_EQ(e.error, "视频压缩失败");
    EXPECT_FALSE(fs::exists(e.path));
  }
  EXPECT_TRUE(owner->kept.empty());
  ASSERT_TRUE(app.runUntilAllIdle());
  EXPECT_EQ(cacheFiles(), std::vector<std::string>{});
}

// A movie's copy takes as long as its bytes take to read (a gigabyte
// movie, seconds; here, until its source is written): the main loop goes
// on meanwhile, the cache holds only a temporary that a launch would sweep,
// and letting go of the utility ends the copy with nothing left.
TEST_F(VideoUtilityTest, TheCopyRunsOffTheMainLoopAndEndsWithTheUtility) {
  const std::string source = app.home() + "/filming.mov";
  ASSERT_EQ(::mkfifo(source.c_str(), 0600), 0);
  utility->saveVideoToMp4BuyMediaURL(foundation::fileUrlWithPath(source));
  app.advance(1);
  EXPECT_TRUE(owner->exports.empty());
  EXPECT_FALSE(utility->progress().exporting);
  const auto files = cacheFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_NE(files[0].find(".mov.tmp-"), std::string::npos) << files[0];

  utility.reset();
  // The source's writer comes and goes, and the copy, told to stop, ends.
  ::close(::open(source.c_str(), O_WRONLY | O_CLOEXEC));
  ASSERT_TRUE(app.runUntilAllIdle());
  EXPECT_TRUE(owner->exports.empty());
  EXPECT_EQ(cacheFiles(), std::vector<std::string>{});
}

// The export of a long movie takes a while; letting go of the utility
// meanwhile ends it there, with nothing left.
TEST_F(VideoUtilityTest, LettingGoOfTheUtilityEndsItsExportAndLeavesNoFile) {
  // A stream that the export reads as it comes, which it waits for until
  // its writer goes: within a pipe's buffer, so it is written at once.
  testmedia::Movie movie;
  movie.width = 64;
  movie.height = 48;
  movie.seconds = 1;
  movie.container = "mpegts";
  const std::string stream = *folder_ + "/stream.ts";
  ASSERT_TRUE(testmedia::makeMovie(stream, movie));
  const std::string bytes = bytesOf(stream);
  ASSERT_LT(bytes.size(), 65536u);
  const std::string source = app.home() + "/stream.ts";
  ASSERT_EQ(::mkfifo(source.c_str(), 0600), 0);
  // The writer's open returns once the export has opened the stream; the
  // export then waits for the bytes, which come once it was told to stop.
  std::promise<void> opened, stopped;
  std::thread writer([&] {
    const int fd = ::open(source.c_str(), O_WRONLY | O_CLOEXEC);
    opened.set_value();
    stopped.get_future().wait();
    EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
  });

  foundation::LogCapture logs;
  utility->encodeToMp4(media::Asset::withUrl(foundation::fileUrlWithPath(source), true));
  // A guard against an export that never opens the stream, not a wait for
  // time to pass; a reader of the test's own then lets the writer go.
  const bool exportOpened = opened.get_future().wait_for(std::chrono::seconds(60)) == std::future_status::ready;
  const int guard = exportOpened ? -1 : ::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  utility.reset();
  stopped.set_value();
  writer.join();
  if (guard >= 0) ::close(guard);
  ASSERT_TRUE(exportOpened);
  ASSERT_TRUE(app.runUntilAllIdle());
  EXPECT_TRUE(logs.contains("video export cancelled"));
  EXPECT_TRUE(owner->exports.empty());
  EXPECT_EQ(cacheFiles(), std::vector<std::string>{});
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
