#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/foundation/FileUrl.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Settings.h"
#include "platform/graphics/Image.h"
#include "platform/media/AssetsLibrary.h"
#include "platform/media/CameraFeed.h"
#include "platform/media/ImagePickerController.h"
#include "platform/media/MediaInput.h"
#include "platform/media/MicrophoneSource.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressOverlay.h"
#include "publish/AudioView.h"
#include "publish/ImageLoadCollectionViewCell.h"
#include "publish/PreviewViewController.h"
#include "publish/PublishDiscloseViewControllerTest.h"
#include "publish/RecordViewController.h"
#include "publish/SelectAddressMapViewController.h"
#include "publish/SDAssetPickerController.h"
#include "publish/SDAssetViewController.h"
#include "publish/SetoutMediaLoadView.h"
#include "publish/MediaCache.h"
#include "publish/MediaFolders.h"
#include "publish/SetoutMediaView.h"
#include "support/TestMedia.h"

namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The files of the media cache folder with the extension.
std::vector<fs::path> cached(const std::string& folder, const std::string& extension) {
  std::vector<fs::path> found;
  const fs::path dir = fs::path(foundation::documentsDirectory()) / "quillon_cache_data" / folder;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (entry.path().extension() == extension) found.push_back(entry.path());
  }
  return found;
}

// The compose screen with real media: a photo and movies for the camera
// and the library, made once for the suite, and a tone for the microphone.
class ComposeIntake : public composetest::ComposeFixture {
 protected:
  static void SetUpTestSuite() {
    media_ = fs::temp_directory_path() / ("lanxi-compose-media-" + std::to_string(::getpid()));
    fs::create_directories(media_);
    testmedia::Movie movie;
    movie.width = 160;
    movie.height = 120;
    movie.seconds = 1;
    testmedia::Movie longer = movie;
    longer.seconds = 2;
    made_ = testmedia::makePicture(media_ / "photo.jpg", 640, 480) &&
            testmedia::makeMovie(media_ / "one.mov", movie) && testmedia::makeMovie(media_ / "two.mov", longer) &&
            testmedia::makeTone(media_ / "voice.wav", 8);
  }
  static void TearDownTestSuite() { fs::remove_all(media_); }
  static std::string file(const char* name) { return media_ / name; }

  void SetUp() override {
    ComposeFixture::SetUp();
    ASSERT_TRUE(made_);
    open();
  }

  // A filmed photo, a filmed movie once exported, and a recorded clip.
  void attachOneOfEach() {
  ASSERT_TRUE(film(file("photo.jpg"), false));
  ASSERT_TRUE(film(file("one.mov"), true));
  ASSERT_TRUE(waitForAlert("视频压缩完成"));
  ASSERT_TRUE(answer("视频压缩完成", 0));
  media::MicrophoneSource::setFeed(file("voice.wav"));
  ASSERT_TRUE(openRecorder());
  ASSERT_TRUE(h.tap(parts::recordButton(*recorder())));
  h.advance(1);
  ASSERT_TRUE(h.tap(finishButton()));
  ASSERT_TRUE(h.runUntil([&] { return screen->media()->audio != nullptr; }));
  }

  static inline fs::path media_;
  static inline bool made_ = false;
};

TEST_F(ComposeIntake, TheToolbarOpensASheetTheRecorderOrThePickerUntilTheTipHoldsThatKind) {
  struct Sheet {
    int tag;
    std::vector<std::string> titles;
  };
  // Without attachments: the photo and video sheets, whose "取消" does nothing.
  for (const Sheet& row : {Sheet{0, {"从相册选择", "拍照", "取消"}}, Sheet{1110, {"从手机相册选择", "拍视频", "取消"}}}) {
    SCOPED_TRACE(row.tag);
    auto sheet = openSheet(row.tag);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->tag(), row.tag);
    ASSERT_EQ(sheet->numberOfButtons(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(sheet->buttonTitleAtIndex(i), row.titles[i]);
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->cancelButtonIndex(), 2);
    ASSERT_TRUE(h.tap(sheet->buttonViews()[2]));
    h.advance(1);
    EXPECT_FALSE(sheetShown());
    EXPECT_FALSE(stack->presentedViewController());
    EXPECT_TRUE(onTop());
    EXPECT_EQ(alertCount(), 0u);
  }
  ASSERT_TRUE(openRecorder());
  stack->popViewControllerAnimated(false);
  // The place row opens the map picker whatever the tip holds.
  const auto openPicker = [&] {
    if (!h.tap(toolbar()->addressLbl())) return false;
    h.advance(1);
    const bool shown = std::dynamic_pointer_cast<SelectAddressMapViewController>(stack->presentedViewController()) != nullptr;
    stack->dismissViewController(false);
    h.advance(1);
    return shown;
  };
  EXPECT_TRUE(openPicker());

  // With one of each, a button only shows its kind in the strip.
  ASSERT_NO_FATAL_FAILURE(attachOneOfEach());
  h.advance(1);
  struct Shown {
    std::shared_ptr<ui::Button> button;
    int loadType;
  };
  for (const Shown& row : {Shown{toolbar()->imageBtn(), SetoutMediaLoadView::photos},
                           Shown{toolbar()->videoBtn(), SetoutMediaLoadView::videos},
                           Shown{toolbar()->audioBtn(), SetoutMediaLoadView::voice}}) {
    SCOPED_TRACE(row.loadType);
    ASSERT_TRUE(h.tap(row.button));
    h.advance(1);
    EXPECT_EQ(strip()->loadType(), row.loadType);
    EXPECT_FALSE(sheetShown());
    EXPECT_TRUE(onTop());
    EXPECT_FALSE(stack->presentedViewController());
  }
  EXPECT_TRUE(openPicker());
}

TEST_F(ComposeIntake, ACameraPhotoIsStoredAsAReducedJpegAndJoinsThePhotoList) {
  ASSERT_TRUE(film(file("photo.jpg"), false));
  const auto stored = cached("image_cache", ".jpg");
  ASSERT_EQ(stored.size(), 1u);
  const std::string expected = graphics::Image::fromFile(file("photo.jpg")).jpegData(0.3);
  EXPECT_EQ(bytesOf(stored[0]), expected);
  EXPECT_EQ(stored[0].stem().string().size(), 14u);  // yyyyMMddHHmmss

  ASSERT_EQ(screen->media()->imageCount(), 1);
  // What is kept to send is made from the stored JPEG.
  EXPECT_TRUE(screen->media()->images->front()->jpeg() == graphics::Image::decode(expected).jpegData(0.7));
  EXPECT_EQ(strip()->loadType(), SetoutMediaLoadView::photos);
  EXPECT_EQ(toolbar()->imageCount(), 1);
}

TEST_F(ComposeIntake, TheMediaCacheHoldsOwnerOnlyFoldersAndFiles) {
  ::umask(022);
  ASSERT_NO_FATAL_FAILURE(attachOneOfEach());
  ASSERT_TRUE(h.runUntilAllIdle());

  const fs::path root = fs::path(foundation::documentsDirectory()) / "quillon_cache_data";
  std::size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const auto rights = entry.status().permissions() & fs::perms::all;
    if (entry.is_directory()) {
      EXPECT_EQ(rights, fs::perms::owner_all) << entry.path();
    } else {
      ++files;
      EXPECT_EQ(rights & ~fs::perms::owner_all, fs::perms::none) << entry.path();
    }
  }
  EXPECT_EQ(files, 3u);  // the photo, the movie's export, the clip
}

TEST_F(ComposeIntake, WithoutACameraOrItsPermissionTheReaderIsTold) {
  struct Row {
    const char* permission;  // nullptr: allowed
    bool feed;
    bool opens;
  };
  for (const Row& row : {Row{"denied", true, false}, Row{nullptr, false, false}, Row{"restricted", true, true},
                         Row{"not-determined", true, true}}) {
    SCOPED_TRACE(row.permission ? row.permission : "no camera");
    foundation::changeSetting("LANXI_CAMERA_PERMISSION", row.permission ? row.permission : "");
    media::CameraFeed::shared().reset();
    if (row.feed) ASSERT_TRUE(media::CameraFeed::shared().queue(file("photo.jpg")));
    ASSERT_TRUE(chooseOnSheet(PublishDiscloseViewController::kPhotoSheetTag, 1));
    auto shown = alert("请在iPhone的“设置-隐私-相机”中允许岚汐报事访问相机", "无法使用相机");
    EXPECT_EQ(shown == nullptr, row.opens);
    EXPECT_EQ(stack->presentedViewController() != nullptr, row.opens);
    if (shown) ASSERT_TRUE(answer(shown->message(), 0));
    if (row.opens) {
      ASSERT_TRUE(h.tapText("取消"));
      h.advance(1);
    }
    EXPECT_EQ(screen->media()->imageCount(), 0);
  }
}

TEST_F(ComposeIntake, AFilmedMovieIsExportedUnderTheOverlayIntoTheVideoList) {
  ASSERT_TRUE(film(file("one.mov"), true));
  EXPECT_TRUE(overlayShows());
  EXPECT_TRUE(h.findText("视频压缩中..."));
  ASSERT_TRUE(waitForAlert("视频压缩完成"));
  h.advance(1);
  EXPECT_FALSE(overlayShows());
  EXPECT_EQ(alertCount(), 1u);

  ASSERT_EQ(screen->media()->videoCount(), 1);
  const auto mp4 = cached("video_cache", ".mp4");
  ASSERT_EQ(mp4.size(), 1u);
  EXPECT_EQ(screen->media()->videos->front()->url(), foundation::fileUrlWithPath(mp4[0]));
  EXPECT_EQ(strip()->loadType(), SetoutMediaLoadView::videos);
  EXPECT_EQ(toolbar()->videoCount(), 1);
  // The camera's own copy went once the tip had its copy.
  EXPECT_TRUE(fs::is_empty(fs::path(h.home()) / "tmp"));
}

TEST_F(ComposeIntake, AMovieFilmedWithARelativeDataFolderIsExported) {
  // The data folder named relative to the current folder, as `--home work/x` names it.
  const fs::path home = h.home();
  const fs::path before = fs::current_path();
  fs::current_path(home.parent_path());
  foundation::changeSetting("LANXI_HOME", home.filename());
  foundation::makeHomeDirectoryAbsolute();
  // Made absolute at start, the folder stays the same wherever the process goes.
  fs::current_path(before);
  std::error_code ec;
  EXPECT_TRUE(fs::equivalent(foundation::homeDirectory(), home, ec));
  ASSERT_TRUE(film(file("one.mov"), true));
  ASSERT_TRUE(waitForAlert("视频压缩完成"));
  EXPECT_EQ(screen->media()->videoCount(), 1);
}

TEST_F(ComposeIntake, ABrokenMovieIsReportedOnceAndTheNextOneStillWorks) {
  fillLibrary({{file("one.mov"), "a.mov"}, {file("one.mov"), "b.mov"}});
  ASSERT_TRUE(chooseOnSheet(PublishDiscloseViewController::kVideoSheetTag, 0));
  // Listed by the library, gone bad before the export.
  ASSERT_TRUE(pickFromAlbum({0, 1}, [] { spoilInLibrary("a.mov", "not a movie"); }));
  ASSERT_TRUE(h.runUntil(
      [&] {
        h.advance(0.1);
        return !overlayShows();
      },
      60));
  // Both were tried; the one alert tells how many failed and that the
  // other one was added, as the strip shows.
  EXPECT_EQ(alertCount(), 1u);
  ASSERT_TRUE(answer("1个视频压缩失败，其余1个已添加", 0));
  EXPECT_EQ(screen->media()->videoCount(), 1);
  EXPECT_EQ(strip()->loadType(), SetoutMediaLoadView::videos);

  ASSERT_TRUE(film(file("one.mov"), true));
  ASSERT_TRUE(waitForAlert("视频压缩完成"));
  EXPECT_EQ(screen->media()->videoCount(), 2);
}

TEST_F(ComposeIntake, AlbumVideosAreExportedOneAfterAnotherWithOneAlert) {
  fillLibrary({{file("two.mov"), "a.mov"}, {file("one.mov"), "b.mov"}, {file("photo.jpg"), "c.jpg"}});
  ASSERT_TRUE(chooseOnSheet(PublishDiscloseViewController::kVideoSheetTag, 0));
  ASSERT_TRUE(pickFromAlbum({1, 0}));
  EXPECT_TRUE(h.findText("视频压缩中..."));
  ASSERT_TRUE(h.runUntil(
      [&] {
        h.advance(0.1);
        return !overlayShows();
      },
      60));
  ASSERT_TRUE(alert("视频压缩完成"));
  EXPECT_EQ(alertCount(), 1u);
  // In pick order: the one-second movie first.
  ASSERT_EQ(screen->media()->videoCount(), 2);
  EXPECT_NEAR((*screen->media()->videos)[0]->duration(), 1, 0.2);
  EXPECT_NEAR((*screen->media()->videos)[1]->duration(), 2, 0.2);
  EXPECT_EQ(screen->media()->imageCount(), 0);
  EXPECT_EQ(toolbar()->videoCount(), 2);
}

TEST_F(ComposeIntake, ThePickerOffersWhatTheTipCanStillTake) {
  std::vector<std::pair<std::string, std::string>> photos;
  for (int i = 0; i < 11; ++i) photos.emplace_back(file("photo.jpg"), "p" + std::to_string(10 + i) + ".jpg");
  fillLibrary(photos);
  ASSERT_TRUE(chooseOnSheet(PublishDiscloseViewController::kPhotoSheetTag, 0));
  auto picker = pickFromAlbum({0, 1, 2, 3, 4, 5});
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->maximumCount(), 8);
  ASSERT_EQ(screen->media()->imageCount(), 6);
  EXPECT_EQ(strip()->loadType(), SetoutMediaLoadView::photos);

  // The strip's "+" opens the sheet again; five taps pick two.
  ASSERT_TRUE(chooseOnSheet(PublishDiscloseViewController::kPhotoSheetTag, 0));
  picker = pickFromAlbum({6, 7, 8, 9, 10});
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->maximumCount(), 2);
  EXPECT_EQ(screen->media()->imageCount(), 8);
  EXPECT_EQ(toolbar()->imageCount(), 8);
}

TEST_F(ComposeIntake, ARecordingBecomesTheVoiceClip) {
  media::MicrophoneSource::setFeed(file("voice.wav"));
  ASSERT_TRUE(openRecorder());
  ASSERT_TRUE(h.tap(parts::recordButton(*recorder())));
  h.advance(3);
  ASSERT_TRUE(h.tap(finishButton()));
  // The conversion runs off the main loop, under the overlay.
  ASSERT_TRUE(h.runUntil([&] { return overlayShows(); }));
  EXPECT_EQ(ui::ProgressOverlay::overlayOf(*screen->view())->labelText(), "录音转换中...");
  EXPECT_FALSE(screen->media()->audio);
  ASSERT_TRUE(h.runUntil([&] { return screen->media()->audio != nullptr; }));
  h.advance(1);
  EXPECT_FALSE(overlayShows());
  EXPECT_TRUE(onTop());
  EXPECT_FALSE(screen->currentAudioUtility());

  // The recording went once the clip was made from it.
  ASSERT_TRUE(h.runUntilAllIdle());
  const auto mp3 = cached("audio_cache", ".mp3");
  ASSERT_EQ(mp3.size(), 1u);
  EXPECT_EQ(mediafolders::names("audio_cache"), std::vector<std::string>{mp3[0].filename().string()});
  EXPECT_EQ(screen->media()->audio->url(), foundation::fileUrlWithPath(mp3[0]));
  // What the taps take of the clock, and the encoder's padding, come on top.
  EXPECT_GE(screen->media()->audio->duration(), 3);
  EXPECT_LT(screen->media()->audio->duration(), 4);
  EXPECT_EQ(strip()->loadType(), SetoutMediaLoadView::voice);
  EXPECT_EQ(strip()->audioView()->audioDurationLabel()->text(), "3'");
  EXPECT_EQ(toolbar()->audioCount(), 1);

  // The chip's delete takes the clip from the tip, and its file goes.
  ASSERT_TRUE(h.tap(strip()->audioView()->deleteBtn()));
  EXPECT_FALSE(screen->media()->audio);
  EXPECT_EQ(toolbar()->audioCount(), 0);
  ASSERT_TRUE(h.runUntilAllIdle());
  EXPECT_TRUE(mediafolders::names("audio_cache").empty());
}

TEST_F(ComposeIntake, ADiscardedRecordingLeavesNoClipAndNoFile) {
  media::MicrophoneSource::setFeed(file("voice.wav"));
  ASSERT_TRUE(openRecorder());
  ASSERT_TRUE(h.tap(parts::recordButton(*recorder())));
  h.advance(1);
  ASSERT_EQ(mediafolders::names("audio_cache").size(), 1u);
  ASSERT_TRUE(h.tap(parts::recordButton(*recorder())));  // discard
  ASSERT_TRUE(h.runUntilAllIdle());
  EXPECT_TRUE(mediafolders::names("audio_cache").empty());
  EXPECT_FALSE(screen->currentAudioUtility());

  // Finishing after the discard attaches nothing.
  ASSERT_TRUE(h.tap(finishButton()));
  h.advance(1);
  EXPECT_TRUE(onTop());
  EXPECT_FALSE(screen->media()->audio);
  EXPECT_TRUE(cached("audio_cache", ".mp3").empty());
  EXPECT_EQ(alertCount(), 0u);

  // The voice button still finds no clip: the recorder again.
  ASSERT_TRUE(openRecorder());
}

TEST_F(ComposeIntake, ARefusedMicrophoneShowsWhyAndNoRecorder) {
  foundation::changeSetting("LANXI_MIC_PERMISSION", "denied");
  EXPECT_FALSE(openRecorder());
  auto shown = alert("请在iPhone的“设置-隐私-麦克风”中允许岚汐报事访问你的麦克风", "麦克风被禁用");
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->buttonTitleAtIndex(0), "确定");
  EXPECT_TRUE(onTop());
}

TEST_F(ComposeIntake, ARecordingThatFailsAttachesNothing) {
  // A feed without sound: the recorder cannot start.
  media::MicrophoneSource::setFeed(file("photo.jpg"));
  ASSERT_TRUE(openRecorder());
  ASSERT_TRUE(h.tap(parts::recordButton(*recorder())));
  ASSERT_TRUE(waitForAlert("录音失败"));
  ASSERT_TRUE(answer("录音失败", 0));
  ASSERT_TRUE(h.tap(finishButton()));
  h.advance(1);
  EXPECT_TRUE(onTop());
  EXPECT_FALSE(screen->media()->audio);
  EXPECT_EQ(alertCount(), 0u);
}

TEST_F(ComposeIntake, APhotoDeletedInThePreviewLeavesTheTip) {
  ASSERT_TRUE(film(file("photo.jpg"), false));
  ASSERT_TRUE(media::CameraFeed::shared().queue(file("photo.jpg")));
  ASSERT_TRUE(film(file("photo.jpg"), false));
  ASSERT_EQ(screen->media()->imageCount(), 2);
  auto tile = std::dynamic_pointer_cast<ImageLoadCollectionViewCell>(
      strip()->imageCollectionView()->cellForItemAtIndexPath({0, 1}));
  ASSERT_TRUE(h.tap(tile));
  h.advance(1);
  auto preview = std::dynamic_pointer_cast<PreviewViewController>(stack->topViewController());
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->currentImageIndex(), 1);
  ASSERT_TRUE(h.tapText("删除"));
  h.advance(1);
  EXPECT_TRUE(onTop());
  EXPECT_EQ(screen->media()->imageCount(), 1);
  EXPECT_EQ(toolbar()->imageCount(), 1);
}

// The screen's work ends with it: a reader who leaves during a movie's
// export or a recording's conversion finds nothing of them left, and
// hears nothing of them.
TEST_F(ComposeIntake, LeavingDuringAnExportOrAConversionLeavesNoFile) {
  ASSERT_TRUE(film(file("two.mov"), true));
  EXPECT_TRUE(overlayShows());
  std::weak_ptr<PublishDiscloseViewController> gone = screen;
  stack->popViewControllerAnimated(false);
  screen.reset();
  h.advance(1);
  ASSERT_TRUE(gone.expired());
  ASSERT_TRUE(h.runUntilAllIdle(60));
  h.advance(2);
  EXPECT_EQ(alertCount(), 0u);
  EXPECT_EQ(stack->topViewController(), root);
  EXPECT_TRUE(mediafolders::names("video_cache").empty());
  EXPECT_TRUE(fs::is_empty(fs::path(h.home()) / "tmp"));

  open();
  media::MicrophoneSource::setFeed(file("voice.wav"));
  ASSERT_TRUE(openRecorder());
  ASSERT_TRUE(h.tap(parts::recordButton(*recorder())));
  h.advance(8);
  ASSERT_TRUE(h.tap(finishButton()));
  ASSERT_TRUE(h.runUntil([&] { return overlayShows(); }));
  gone = screen;
  stack->popToRootViewControllerAnimated(false);
  screen.reset();
  h.advance(1);
  ASSERT_TRUE(gone.expired());
  ASSERT_TRUE(h.runUntilAllIdle(60));
  EXPECT_EQ(alertCount(), 0u);
  EXPECT_TRUE(mediafolders::names("audio_cache").empty());
}

// A tip's media are kept while the tip may still use them, and go with it;
// the settings' clearing leaves them to the tip.
TEST_F(ComposeIntake, TheTipsMediaGoWithTheTip) {
  ASSERT_NO_FATAL_FAILURE(attachOneOfEach());
  ASSERT_TRUE(h.runUntilAllIdle());
  const auto held = [] {
    std::vector<std::string> files;
    for (const char* folder : {"image_cache", "video_cache", "audio_cache"}) {
      for (const auto& file : mediafolders::names(folder)) files.push_back(file);
    }
    return files;
  };
  // The photo, the export and the clip; the movie's copy and the
  // recording served their turn.
  ASSERT_EQ(held().size(), 3u);
  EXPECT_TRUE(removeUnusedMedia());
  EXPECT_EQ(held().size(), 3u);

  // A video deleted in the strip goes at once.
  ASSERT_TRUE(h.tap(toolbar()->videoBtn()));
  h.advance(1);
  strip()->deleteVideoWithIndex(0);
  ASSERT_TRUE(h.runUntilAllIdle());
  EXPECT_TRUE(mediafolders::names("video_cache").empty());

  // The rest go when the reader leaves without sending.
  ASSERT_TRUE(tapBack());
  ASSERT_TRUE(answer("是否保存草稿", 1));
  screen.reset();
  ASSERT_TRUE(h.runUntilAllIdle());
  EXPECT_TRUE(held().empty());
}

}  // namespace
