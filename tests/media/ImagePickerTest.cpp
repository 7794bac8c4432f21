/*
 * Tests the camera picker against a shared camera feed. Items are queued on CameraFeed::shared()
 * or come from a folder named by the LANXI_CAMERA_FEED setting, and a PickerCaller presents the
 * picker. Taps on 拍摄 and 取消 drive a take whose answer a worker prepares, and the harness's
 * run-until helpers wait for those workers and the main loop. The fixture resets the feed before
 * and after each test so that queued items do not carry over. The checks cover which item a picker
 * shows for its media types, how a turned photo comes back upright, and how movies are copied into
 * the data root's tmp folder and cut at the maximum. They also cover what is left after a cancel,
 * after the caller goes, or after a failed cut.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/FileUrl.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/Canvas.h"
#include "platform/media/AssetRepresentation.h"
#include "platform/media/CaptureAuthorization.h"
#include "platform/media/ImagePickerController.h"
#include "platform/media/MediaDuration.h"
#include "platform/media/MediaInput.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"
#include "support/AppHarness.h"
#include "support/ScopedSetting.h"
#include "support/TestMedia.h"

namespace {

namespace fs = std::filesystem;

// The caller's side: keeps the answers and dismisses the picker as the
// compose screen does.
class PickerCaller : public ui::ViewController, public media::ImagePickerControllerDelegate {
 public:
  // Answers are kept in arrival order so tests can count them and read the last one. Dismissing
  // here is what leaves presentedViewController null once the harness advances.
  void imagePickerController(media::ImagePickerController&, const media::MediaInfo& info) override {
    answers.push_back(info);
    dismissViewController(true);
  }
  // The count is kept apart from the answers so a test can tell a cancel from a take.
  void imagePickerControllerDidCancel(media::ImagePickerController&) override {
    ++cancels;
    dismissViewController(true);
  }
  std::vector<media::MediaInfo> answers;
  int cancels = 0;
};

class ImagePickerTest : public ::testing::Test {
 protected:
  // The feed is reset before the caller starts so an item queued by an earlier test is not shown.
  // The caller is the harness's root, which lets it present the picker.
  ImagePickerTest() {
    media::CameraFeed::shared().reset();
    caller_ = std::make_shared<PickerCaller>();
    app_.start(caller_);
  }
  // CameraFeed::shared() outlives the fixture, so it is reset again here.
  ~ImagePickerTest() override { media::CameraFeed::shared().reset(); }

  // The picker, once a worker has decoded the item it shows (when one is
  // expected; else once the workers have had their go) and the presentation
  // is over.
  std::shared_ptr<media::ImagePickerController> present(std::vector<std::string> mediaTypes, bool shows = true) {
    auto picker = std::make_shared<media::ImagePickerController>();
    picker->mediaTypes = std::move(mediaTypes);
    picker->setDelegate(caller_);
    caller_->presentViewController(picker, true);
    // One step lets the presentation begin before the wait below.
    app_.advance(1);
    // When nothing matches, there is no shown item to wait for. Waiting for the workers to go idle
    // instead lets the test check that nothing was shown.
    if (shows) app_.runUntil([&] { return picker->shownItem().has_value(); });
    else app_.runUntilRoadIdle();
    return picker;
  }
  // "拍摄", and the answer that a worker prepares.
  bool shoot() {
    // The count before the tap is kept so the wait succeeds only on a new answer. The method
    // returns false if no 拍摄 text is found or no answer comes in time.
    const std::size_t before = caller_->answers.size();
    if (!app_.tapText("拍摄")) return false;
    return app_.runUntil([&] { return caller_->answers.size() > before; });
  }
  std::shared_ptr<ui::Button> button(const std::string& title) const {
    // Matches on the current title, so it gives null when no such button is on screen.
    return app_.find<ui::Button>([&](const ui::Button& b) { return b.currentTitle() == title; });
  }
  std::shared_ptr<ui::Button> captureButton() const { return button("拍摄"); }
  // The alerts that tell of a file the camera cannot read.
  static int unreadableAlerts() {
    // Every visible alert must have this exact form, so any other alert fails the test rather than
    // being counted. With no alerts the loop does not run and the count is 0.
    int count = 0;
    for (const auto& alert : ui::AlertView::visibleAlerts()) {
      EXPECT_EQ(alert->title(), "");
      EXPECT_EQ(alert->message(), "该文件无法读取");
      EXPECT_EQ(alert->numberOfButtons(), 1);
      EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
      ++count;
    }
    return count;
  }
  // The movie copy of the last answer.
  std::string answeredCopy() const {
    // Needs at least one answer. A URL that is not a file URL gives an empty path, so the later
    // checks on it fail instead of reading some other file.
    return foundation::pathOfFileUrl(caller_->answers.back().text(media::kImagePickerMediaUrl)).value_or("");
  }
  std::string file(const std::string& name) const { return (fs::path(app_.home()) / name).string(); }
  // A second of 160 × 120, as the camera tests film it.
  bool makeSmallMovie(const std::string& name) const {
    // The cases below that cut movies use the same size, so what they copy matches what the camera
    // tests film.
    testmedia::Movie movie;
    movie.width = 160;
    movie.height = 120;
    movie.seconds = 1;
    return testmedia::makeMovie(file(name), movie);
  }
  // The camera's copies left in the data root's tmp folder.
  std::vector<fs::path> copiesLeft() const {
    std::vector<fs::path> left;
    std::error_code ec;
    // Passing the error_code means a tmp folder that was never made gives an empty list rather
    // than throwing.
    for (const auto& entry : fs::directory_iterator(fs::path(app_.home()) / "tmp", ec)) left.push_back(entry.path());
    return left;
  }

  harness::AppHarness app_;
  std::shared_ptr<PickerCaller> caller_;
};

// Availability needs a queued item or a feed path that is an existing folder; a missing path, a
// file or an empty value does not count. The status follows only the permission setting. An empty
// or absent setting gives authorized, and both spellings of not determined give notDetermined. An
// absent optional becomes "" through value_or, so unset and empty are tested alike.
TEST_F(ImagePickerTest, CameraAvailabilityAndPermissionFollowTheFeedAndTheSettings) {
  const std::string folder = file("feed");
  fs::create_directories(folder);
  const std::string photo = file("queued.jpg");
  struct Case {
    bool queued;
    std::optional<std::string> feed;
    std::optional<std::string> permission;
    bool available;
    media::AuthorizationStatus status;
  };
  using Status = media::AuthorizationStatus;
  const std::vector<Case> cases = {
      {false, std::nullopt, std::nullopt, false, Status::authorized},
      {true, std::nullopt, "denied", true, Status::denied},
      {false, folder, "restricted", true, Status::restricted},
      {false, folder, "not determined", true, Status::notDetermined},
      {true, folder, "notDetermined", true, Status::notDetermined},
      {false, file("missing"), "authorized", false, Status::authorized},
      {false, photo, "denied", false, Status::denied},
      {false, "", "", false, Status::authorized},
  };
  // The photo is made before the loop because case six uses it as the feed path, and the queued
  // cases queue it.
  ASSERT_TRUE(testmedia::makePicture(photo, 32, 32));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(i);
    // The reset runs on each turn so a photo queued by an earlier case does not make a later case
    // available.
    media::CameraFeed::shared().reset();
    if (c.queued) ASSERT_TRUE(media::CameraFeed::shared().queue(photo));
    ScopedSetting feed("LANXI_CAMERA_FEED", c.feed.value_or(""));
    ScopedSetting permission("LANXI_CAMERA_PERMISSION", c.permission.value_or(""));
    EXPECT_EQ(media::ImagePickerController::isSourceTypeAvailable(media::ImagePickerSourceType::camera), c.available);
    EXPECT_EQ(media::CaptureAuthorization::cameraStatus(), c.status);
  }
  // Only photos and videos can be queued.
  EXPECT_FALSE(media::CameraFeed::shared().queue(file("notes.txt")));
}

// EXIF orientation 8 is a quarter turn, so the 60 × 40 picture must be answered as 40 × 60 for the
// test to pass.
TEST_F(ImagePickerTest, TakingAPhotoAnswersTheImageUprightAndUsesItUp) {
  graphics::Canvas canvas({60, 40});
  canvas.fillRect({0, 0, 60, 40}, graphics::Color::white());
  std::ofstream(file("turned.jpg"), std::ios::binary)
      << testmedia::withExifOrientation(canvas.takeImage().jpegData(0.9), 8);
  ASSERT_TRUE(makeSmallMovie("clip.mov"));
  auto& feed = media::CameraFeed::shared();
  // The movie is queued ahead of the photo, so a photo-only picker has to pass over it to show the
  // photo.
  ASSERT_TRUE(feed.queue(file("clip.mov")));
  ASSERT_TRUE(feed.queue(file("turned.jpg")));

  // A photo camera passes over the movie.
  auto picker = present({media::kMediaTypeImage});
  ASSERT_TRUE(picker->shownItem());
  EXPECT_EQ(picker->shownItem()->path, file("turned.jpg"));
  // The button is off while the take is under way: a second tap adds nothing.
  ASSERT_TRUE(app_.tapText("拍摄"));
  EXPECT_FALSE(captureButton()->isEnabled());
  app_.tapText("拍摄");
  ASSERT_TRUE(app_.runUntil([&] { return !caller_->answers.empty(); }));
  // Waiting until idle after the first answer gives a second take, had the second tap started one,
  // time to finish before the count is checked.
  ASSERT_TRUE(app_.runUntilRoadIdle());
  ASSERT_EQ(caller_->answers.size(), 1u);
  const auto& info = caller_->answers[0];
  EXPECT_EQ(info.text(media::kImagePickerMediaType), "public.image");
  const auto image = info.image(media::kImagePickerOriginalImage);
  EXPECT_EQ(image.pixelWidth(), 40);
  EXPECT_EQ(image.pixelHeight(), 60);
  // The step lets the dismissal started in imagePickerController finish.
  app_.advance(1);
  EXPECT_EQ(caller_->presentedViewController(), nullptr);

  // The photo is used up; the movie waits for a movie camera.
  EXPECT_FALSE(feed.peek({media::AssetType::photo}));
  ASSERT_TRUE(feed.peek({media::AssetType::video}));
  // No photo is left, so the picker is presented without waiting for a shown item.
  picker = present({media::kMediaTypeImage}, false);
  EXPECT_FALSE(picker->shownItem());
  EXPECT_FALSE(captureButton()->isEnabled());
  // A tap on the disabled button must not produce an answer even after the workers go idle.
  app_.tapText("拍摄");
  ASSERT_TRUE(app_.runUntilRoadIdle());
  EXPECT_EQ(caller_->answers.size(), 1u);
}

TEST_F(ImagePickerTest, TakingAMovieAnswersTheUrlOfAnOwnCopyEachTime) {
  ASSERT_TRUE(makeSmallMovie("clip.mov"));
  // A movie readable by all makes a copy for the reader alone.
  ::umask(022);
  fs::permissions(file("clip.mov"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                        fs::perms::others_read);
  auto& feed = media::CameraFeed::shared();
  ASSERT_TRUE(feed.queue(file("clip.mov")));
  // The movie is queued twice because each take uses up one entry.
  ASSERT_TRUE(feed.queue(file("clip.mov")));

  std::vector<std::string> copies;
  for (int take = 0; take < 2; ++take) {
    present({media::kMediaTypeMovie});
    ASSERT_TRUE(shoot());
    app_.advance(1);
    ASSERT_EQ(caller_->answers.size(), static_cast<std::size_t>(take + 1));
    const auto& info = caller_->answers.back();
    EXPECT_EQ(info.text(media::kImagePickerMediaType), "public.movie");
    EXPECT_TRUE(info.image(media::kImagePickerOriginalImage).isNull());
    const auto path = foundation::pathOfFileUrl(info.text(media::kImagePickerMediaUrl));
    ASSERT_TRUE(path);
    EXPECT_EQ(fs::path(*path).parent_path(), fs::path(app_.home()) / "tmp");
    EXPECT_EQ(fs::path(*path).extension(), ".mov");
    EXPECT_EQ(foundation::readWholeFile(*path), foundation::readWholeFile(file("clip.mov")));
    // Masking with perms::all drops everything but the permission bits before comparing.
    EXPECT_EQ(fs::status(*path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    copies.push_back(*path);
  }
  // Each take gets its own copy, and the queued file itself is neither moved nor deleted.
  EXPECT_NE(copies[0], copies[1]);
  EXPECT_TRUE(fs::exists(file("clip.mov")));
}

TEST_F(ImagePickerTest, CancellingAnswersCancelAndLeavesTheItemForNextTime) {
  ASSERT_TRUE(testmedia::makePicture(file("photo.png"), 32, 24));
  ASSERT_TRUE(media::CameraFeed::shared().queue(file("photo.png")));
  // The picker takes both media types, yet the photo is still there for a later photo-only picker.
  present({media::kMediaTypeImage, media::kMediaTypeMovie});
  ASSERT_TRUE(app_.tapText("取消"));
  app_.advance(1);
  EXPECT_EQ(caller_->cancels, 1);
  EXPECT_TRUE(caller_->answers.empty());
  EXPECT_EQ(caller_->presentedViewController(), nullptr);

  auto picker = present({media::kMediaTypeImage});
  ASSERT_TRUE(picker->shownItem());
  EXPECT_EQ(picker->shownItem()->path, file("photo.png"));
}

TEST_F(ImagePickerTest, ATakeCancelledOrLeftBeforeItsAnswerLeavesNoCopyAndTheItemForNextTime) {
  testmedia::Movie movie;
  movie.seconds = 1;
  ASSERT_TRUE(testmedia::makeMovie(file("clip.mov"), movie));
  ASSERT_TRUE(media::CameraFeed::shared().queue(file("clip.mov")));
  // The take is ended in two ways: a cancel from the picker while the caller stays, and the caller
  // going away with the delegate cleared.
  for (const bool callerStays : {true, false}) {
    SCOPED_TRACE(callerStays ? "cancelled" : "the caller went");
    foundation::LogCapture log;
    auto picker = present({media::kMediaTypeMovie});
    // Both in one turn of the loop, so the take is still under way when
    // the reader cancels or the caller goes.
    captureButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    if (callerStays) {
      button("取消")->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    } else {
      // An empty weak_ptr clears the delegate, so neither a cancel nor an answer can reach the
      // caller. The dismissal then follows as it would when a caller leaves.
      picker->setDelegate(std::weak_ptr<media::ImagePickerControllerDelegate>{});
      caller_->dismissViewController(true);
    }
    // The test drops its own reference so it does not keep the picker alive while the take is
    // still running.
    picker.reset();
    app_.advance(1);
    // This log line is the sign that the take ended with no one to answer. The copy and feed
    // checks are only meaningful after it.
    ASSERT_TRUE(app_.runUntil([&] { return log.contains("camera: a take ended after the camera was left"); }));
    EXPECT_TRUE(caller_->answers.empty());
    EXPECT_EQ(caller_->cancels, callerStays ? 1 : 0);
    EXPECT_TRUE(copiesLeft().empty());
    ASSERT_TRUE(media::CameraFeed::shared().peek({media::AssetType::video}));
    // caller_ lives across both turns, so its cancel count is cleared for the second turn.
    caller_->cancels = 0;
  }
}

// 0.txt is not media and is skipped with no alert. 1.jpg has a picture's name but text for bytes,
// so it gets one alert and is passed over. 3.PNG shows that an upper-case extension is accepted.
// Widths 20 and then 30 prove name order and that each item is used once.
TEST_F(ImagePickerTest, TheFeedFolderGivesItsItemsInNameOrderOnceEachPassingOverBrokenOnes) {
  const std::string folder = file("相机");
  fs::create_directories(folder);
  ASSERT_TRUE(testmedia::makePicture(folder + "/2.jpg", 20, 10));
  ASSERT_TRUE(testmedia::makePicture(folder + "/3.PNG", 30, 10));
  std::ofstream(folder + "/1.jpg") << "not a picture";
  std::ofstream(folder + "/0.txt") << "not media";
  ScopedSetting feed("LANXI_CAMERA_FEED", folder);

  std::vector<int> widths;
  for (int take = 0; take < 2; ++take) {
    present({media::kMediaTypeImage});
    // The broken photo before the first is told of, once.
    ASSERT_EQ(unreadableAlerts(), take == 0 ? 1 : 0);
    // The alert is closed on the first take only, because it is not shown again.
    if (take == 0) ASSERT_TRUE(app_.tapText("确定"));
    ASSERT_TRUE(shoot());
    app_.advance(1);
    widths.push_back(caller_->answers.back().image(media::kImagePickerOriginalImage).pixelWidth());
  }
  EXPECT_EQ(widths, (std::vector<int>{20, 30}));
  // The folder is used up, so the picker shows nothing.
  auto picker = present({media::kMediaTypeImage}, false);
  EXPECT_FALSE(picker->shownItem());
  EXPECT_FALSE(captureButton()->isEnabled());
  // Still a camera: the folder is there.
  EXPECT_TRUE(media::ImagePickerController::isSourceTypeAvailable(media::ImagePickerSourceType::camera));
}

// The half-length copy is queued first, so the picker has to pass over it to show whole.mov. The
// alert count drops to 0 after 确定, and it stays 0 for a later picker, so the broken item is told
// of only once.
TEST_F(ImagePickerTest, ABrokenMovieIsToldOfOnceAndPassedOver) {
  ASSERT_TRUE(makeSmallMovie("whole.mov"));
  const auto bytes = foundation::readWholeFile(file("whole.mov"));
  ASSERT_TRUE(bytes);
  // Cut off before the movie's index, which the container writes last.
  std::ofstream(file("cut.mov"), std::ios::binary) << bytes->substr(0, bytes->size() / 2);
  auto& feed = media::CameraFeed::shared();
  ASSERT_TRUE(feed.queue(file("cut.mov")));
  ASSERT_TRUE(feed.queue(file("whole.mov")));

  auto picker = present({media::kMediaTypeMovie});
  ASSERT_TRUE(picker->shownItem());
  EXPECT_EQ(picker->shownItem()->path, file("whole.mov"));
  EXPECT_EQ(unreadableAlerts(), 1);
  ASSERT_TRUE(app_.tapText("确定"));
  EXPECT_EQ(unreadableAlerts(), 0);
  ASSERT_TRUE(shoot());
  app_.advance(1);

  // Used up: the next camera says nothing more of it.
  picker = present({media::kMediaTypeMovie}, false);
  EXPECT_FALSE(picker->shownItem());
  EXPECT_EQ(unreadableAlerts(), 0);
}

// A camera stops filming at its maximum: a longer movie is answered as its
// first seconds, in its own container, turned and with sound as it was; a
// shorter one whole.
TEST_F(ImagePickerTest, AMovieLongerThanTheMaximumIsCutThere) {
  struct Case {
    const char* name;
    double seconds;
    double maximum;
  } cases[] = {{"longer.mov", 2, 1}, {"longer.mp4", 2, 0.5}, {"shorter.mov", 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testmedia::Movie movie;
    movie.width = 160;
    movie.height = 120;
    movie.seconds = c.seconds;
    movie.rotation = 90;
    // substr(1) drops the dot, so ".mov" becomes "mov".
    movie.container = fs::path(c.name).extension().string().substr(1);
    ASSERT_TRUE(testmedia::makeMovie(file(c.name), movie));
    ASSERT_TRUE(media::CameraFeed::shared().queue(file(c.name)));
    auto picker = present({media::kMediaTypeMovie});
    // The maximum is set only after the picker is shown, and the take still follows it.
    picker->videoMaximumDuration = c.maximum;
    ASSERT_TRUE(shoot());
    app_.advance(1);

    const std::string copy = answeredCopy();
    EXPECT_EQ(fs::path(copy).extension(), fs::path(c.name).extension());
    EXPECT_EQ(fs::status(copy).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    // A movie within the maximum must come back byte for byte.
    if (c.seconds <= c.maximum) {
      EXPECT_EQ(foundation::readWholeFile(copy), foundation::readWholeFile(file(c.name)));
      continue;
    }
    const auto seconds = media::durationOfFile(copy);
    ASSERT_TRUE(seconds);
    // The cut may land up to 0.1 s from the maximum.
    EXPECT_NEAR(*seconds, c.maximum, 0.1);
    auto input = media::MediaInput::openFile(copy);
    ASSERT_TRUE(input);
    ASSERT_TRUE(input->bestStream(AVMEDIA_TYPE_VIDEO));
    // The copy must keep the 90° display rotation and the sound track, and a thumbnail must still
    // be made from it.
    EXPECT_EQ(media::displayRotation(*input->bestStream(AVMEDIA_TYPE_VIDEO)), 90);
    EXPECT_TRUE(input->bestStream(AVMEDIA_TYPE_AUDIO));
    EXPECT_TRUE(media::AssetRepresentation(copy, media::AssetType::video).imageFittedWithin({64, 64}));
  }
}

TEST_F(ImagePickerTest, ACutThatFailsLeavesNoCopyAndTheItemShown) {
  // QuickTime's plain PCM sound in a file named .mp4: FFmpeg reads it, but
  // an MP4 cannot hold that sound.
  ASSERT_TRUE(testmedia::run({"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                              "testsrc2=size=160x120:rate=10:duration=3", "-f", "lavfi", "-i", "sine=duration=3",
                              "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "pcm_s16le",
                              "-f", "mov", file("pcm.mp4")}));
  ASSERT_TRUE(media::CameraFeed::shared().queue(file("pcm.mp4")));
  auto picker = present({media::kMediaTypeMovie});
  // A 1 s maximum is under the 3 s of the file, so a cut is needed.
  picker->videoMaximumDuration = 1;
  // Log capture starts before the tap so the failure line cannot be missed.
  foundation::LogCapture log;
  ASSERT_TRUE(app_.tapText("拍摄"));
  ASSERT_TRUE(app_.runUntil([&] { return log.contains("camera: the item could not be taken"); }));
  EXPECT_TRUE(caller_->answers.empty());
  EXPECT_TRUE(copiesLeft().empty());
  // After the failure the button is enabled again, so the reader can try once more.
  EXPECT_TRUE(captureButton()->isEnabled());
}

}  // namespace
