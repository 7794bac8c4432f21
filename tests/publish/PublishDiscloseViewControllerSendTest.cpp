#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "api/RequestHandler.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Image.h"
#include "platform/media/AssetRepresentation.h"
#include "platform/media/AudioDecoder.h"
#include "platform/media/LibraryAsset.h"
#include "platform/media/MediaInput.h"
#include "platform/media/MicrophoneSource.h"
#include "platform/net/HttpClient.h"
#include "publish/AudioView.h"
#include "publish/ImageLoadCollectionViewCell.h"
#include "publish/MediaCache.h"
#include "publish/MediaFolders.h"
#include "publish/PublishDiscloseViewControllerTest.h"
#include "store/UserDataCache.h"
#include "support/TestMedia.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using composetest::kSavePath;
using composetest::kTokenPath;
using composetest::kUploadPath;
using Fields = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kFailed = "报料发布失败";
constexpr const char* kPublished = "报料发布成功";
// A failure after the reader left: the tip's texts kept as the draft, or a
// later draft kept instead of them.
constexpr const char* kKeptFailure = PublishDiscloseViewController::kSendFailedDraftKept;
constexpr const char* kLaterFailure = PublishDiscloseViewController::kSendFailedLaterDraftKept;
// A failure after the reader left, where another failed send kept its tip.
constexpr const char* kOtherFailure = "报料发布失败，已有发布失败的报料存为草稿，本条未保存";
// The answers to "是否保存草稿".
constexpr int kSave = 0;
constexpr int kDiscard = 1;
// Asked on 保存 where a failed send kept its tip as the draft after the
// screen opened; its answers.
constexpr const char* kReplaceQuestion = "已有发布失败的报料存为草稿，是否用本条替换";
constexpr int kReplace = 0;
constexpr int kStay = 1;
// A save held until the scripts are cleared, then failing or answered as
// the simulator answers.
const portalsim::ScriptedAnswer kHeldFailure{.status = 500, .delay = std::chrono::hours(1), .times = 1};
const portalsim::ScriptedAnswer kHeldSuccess{.delay = std::chrono::hours(1), .ownAnswer = true, .times = 1};
// Two tips' title and text.
const composetest::Draft kTipA{"路灯坏了", "东街口的路灯三天没亮。"};
const composetest::Draft kTipB{"井盖丢了", "西街的井盖不见了。"};

std::string bytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, ',');) parts.push_back(part);
  return parts;
}

// A tip on its way to the simulator: eight photos of widths 100, 110, …
// 170 in the library, a movie for the camera and a tone for the
// microphone, made once for the suite.
class ComposeUpload : public composetest::ComposeFixture {
 protected:
  static void SetUpTestSuite() {
    media_ = fs::temp_directory_path() / ("lanxi-compose-upload-" + std::to_string(::getpid()));
    fs::create_directories(media_);
    made_ = true;
    for (int i = 0; i < 8; ++i) made_ = made_ && testmedia::makePicture(photo(i), 100 + 10 * i, 80);
    testmedia::Movie movie;
    movie.seconds = 1;
    made_ = made_ && testmedia::makeMovie(media_ / "movie.mov", movie) && testmedia::makeTone(media_ / "voice.wav", 8);
    // Photos under grain, one of them stored turned as a phone held upright stores it.
    made_ = made_ && testmedia::makeNoisyPhoto(media_ / "camera.jpg", 1024, 768, 3) &&
            testmedia::makeNoisyPhoto(media_ / "flat.jpg", 1600, 1200, 4);
    std::ofstream(media_ / "library.jpg", std::ios::binary)
        << testmedia::withExifOrientation(bytesOf(media_ / "flat.jpg"), 6);
  }
  static void TearDownTestSuite() { fs::remove_all(media_); }
  static std::string photo(int i) { return media_ / ("p" + std::to_string(i) + ".jpg"); }

  void SetUp() override {
    ComposeFixture::SetUp();
    ASSERT_TRUE(made_);
  }

  // A new screen with a title, a text and the first `photos` photos.
  void compose(int photos, const std::string& title = "路灯坏了", const std::string& content = "东街口的路灯三天没亮。") {
    open();
    ASSERT_TRUE(typeTitle(title));
    ASSERT_TRUE(typeContent(content));
    if (photos == 0) return;
    const fs::path roll = fs::path(media::AssetsLibrary::rootDirectory()) / "相机胶卷";
    fs::remove_all(roll);
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<int> picks;
    for (int i = 0; i < photos; ++i) {
      files.emplace_back(photo(i), "p" + std::to_string(i) + ".jpg");
      picks.push_back(i);
    }
    fillLibrary(files);
    ASSERT_TRUE(chooseOnSheet(PublishDiscloseViewController::kPhotoSheetTag, 0));
    ASSERT_TRUE(pickFromAlbum(picks));
    ASSERT_EQ(screen->media()->imageCount(), photos);
  }
  void addVideo() {
    ASSERT_TRUE(film(media_ / "movie.mov", true));
    ASSERT_TRUE(waitForAlert("视频压缩完成"));
    ASSERT_TRUE(answer("视频压缩完成", 0));
  }
  void addClip() {
    media::MicrophoneSource::setFeed((media_ / "voice.wav").string());
    ASSERT_TRUE(openRecorder());
    ASSERT_TRUE(h.tap(parts::recordButton(*recorder())));
    h.advance(2);
    ASSERT_TRUE(h.tap(finishButton()));
    ASSERT_TRUE(h.runUntil([&] { return screen->media()->audio != nullptr; }));
    h.advance(1);
  }

  bool publish() {
    const bool tapped = h.tapText("发布");
    h.advance(0);
    return tapped;
  }
  // Until the send has ended with one of its alerts.
  bool waitForTheEnd() {
    return h.runUntil(
        [&] {
          h.advance(0.1);
          return alert(kFailed) || alert(kKeptFailure) || alert(kLaterFailure) || alert(kOtherFailure) ||
                 alert(kPublished);
        },
        60);
  }
  // Sends the tip on screen with its save held back as scripted, until the
  // save has reached the simulator.
  void sendHeld(const portalsim::ScriptedAnswer& save) {
    sim.clearRequests();
    sim.script(kSavePath, save);
    ASSERT_TRUE(publish());
    ASSERT_TRUE(h.runUntil([&] { return !sim.requestsTo(kSavePath).empty(); }, 30));
  }
  // The back button and the answer to the draft question.
  bool leave(int answerToDraftQuestion) {
    if (!tapBack() || !answer("是否保存草稿", answerToDraftQuestion)) return false;
    screen.reset();
    return stack->topViewController() == root;
  }
  // Types after what the inputs show.
  bool typeOnto(const composetest::Draft& typed) {
    const std::string title = typed.first.value_or(""), content = typed.second.value_or("");
    return (title.empty() || typeTitle(title)) && (content.empty() || typeContent(content));
  }
  // As on a first launch: the next screen opens empty.
  static void forgetDraft() { UserDataCache::sharedInstance().setDiscloseDraft(std::nullopt, std::nullopt); }
  // The stored draft, and what the next "我要报料" shows of it.
  void expectDraft(const composetest::Draft& draft) {
    EXPECT_EQ(composetest::storedDraft(), draft);
    open();
    EXPECT_EQ(titleField()->text(), draft.first.value_or(""));
    EXPECT_EQ(contentBox()->text(), draft.second.value_or(""));
    stack->popToRootViewControllerAnimated(false);
  }
  // What is on screen a while later: nothing more comes.
  void settle() {
    ASSERT_TRUE(h.runUntilRoadIdle());
    h.advance(1);
  }

  // The save's form without the token, in the order it went out.
  static Fields saveFields(const portalsim::ReceivedRequest& save) {
    Fields fields;
    for (const auto& field : save.formFields) {
      if (field.first != "MOD_CSRF_TOKEN") fields.push_back(field);
    }
    return fields;
  }
  // A file the simulator keeps for an attachment id ("image_12").
  std::string uploaded(const std::string& id, const char* extension) {
    httplib::Client client("127.0.0.1", sim.port());
    auto res = client.Get("/media/upload/" + id.substr(id.find('_') + 1) + "." + extension);
    return res && res->status == 200 ? res->body : std::string();
  }

  static inline fs::path media_;
  static inline bool made_ = false;
};

TEST_F(ComposeUpload, ATipWithoutAttachmentsFetchesATokenAndSaves) {
  compose(0);
  ASSERT_TRUE(publish());
  EXPECT_TRUE(overlayShows());
  ASSERT_TRUE(waitForTheEnd());
  ASSERT_TRUE(alert(kPublished));
  EXPECT_EQ(sim.requestsTo(kTokenPath).size(), 1u);
  EXPECT_TRUE(sim.requestsTo(kUploadPath).empty());
  const auto saves = sim.requestsTo(kSavePath);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].queryField("uin"), "12345678");
  EXPECT_FALSE(saves[0].field("MOD_CSRF_TOKEN").empty());
  EXPECT_EQ(saveFields(saves[0]), (Fields{{"cateid", "1"},
                                          {"uin", "o0012345678"},
                                          {"title", "路灯坏了"},
                                          {"content", "东街口的路灯三天没亮。"},
                                          {"attachments", ""},
                                          {"location_label", "   "},
                                          {"source", "5"},
                                          {"username", "岚汐读者"}}));
}

TEST_F(ComposeUpload, EightPhotosAVideoAClipAndAPlaceGoOutAsTenUploadsThenTheSaveInItemOrder) {
  foundation::LogCapture logs;
  foundation::changeSetting("LANXI_LOCATION", "31.234567,121.765432");
  compose(8);
  addVideo();
  addClip();
  ASSERT_TRUE(h.runUntil([&] {
    h.advance(0.1);
    return toolbar()->addressLbl()->text() == "岚州市民中心";
  }));
  ASSERT_TRUE(publish());
  ASSERT_TRUE(waitForTheEnd());
  ASSERT_TRUE(alert(kPublished));

  const auto uploads = sim.requestsTo(kUploadPath);
  ASSERT_EQ(uploads.size(), 10u);
  EXPECT_LE(sim.mostUploadsAtOnce(), 4u);
  const auto saves = sim.requestsTo(kSavePath);
  ASSERT_EQ(saves.size(), 1u);
  const std::string token = saves[0].field("MOD_CSRF_TOKEN");
  for (const auto& upload : uploads) {
    EXPECT_EQ(upload.field("MOD_CSRF_TOKEN"), token);
    EXPECT_EQ(upload.field("uin"), uploads[0].field("uin"));
    EXPECT_EQ(upload.field("uin").size(), 4u);
  }
  EXPECT_EQ(saves[0].queryField("uin"), "12345678");
  Fields fields = saveFields(saves[0]);
  ASSERT_EQ(fields.size(), 8u);
  fields[4].second = "(ids)";
  EXPECT_EQ(fields, (Fields{{"cateid", "1"},
                            {"uin", "o0012345678"},
                            {"title", "路灯坏了"},
                            {"content", "东街口的路灯三天没亮。"},
                            {"attachments", "(ids)"},
                            {"location_label", "岚州市民中心"},
                            {"source", "5"},
                            {"username", "岚汐读者"}}));
  // Neither the token nor where the reader stands reaches the log.
  for (const auto& line : logs.lines()) {
    EXPECT_EQ(line.find(token), std::string::npos) << line;
    EXPECT_EQ(line.find("31.23"), std::string::npos) << line;
    EXPECT_EQ(line.find("121.76"), std::string::npos) << line;
  }

  // Photos in list order, then the video, then the clip.
  const auto ids = split(saves[0].field("attachments"));
  ASSERT_EQ(ids.size(), 10u);
  for (int i = 0; i < 8; ++i) {
    ASSERT_EQ(ids[i].rfind("image_", 0), 0u) << ids[i];
    const graphics::Image picture = graphics::Image::decode(uploaded(ids[i], "jpg"));
    EXPECT_EQ(picture.pixelWidth(), 100 + 10 * i) << ids[i];
  }
  ASSERT_EQ(ids[8].rfind("video_", 0), 0u);
  ASSERT_EQ(ids[9].rfind("audio_", 0), 0u);

  // An H.264 and AAC MP4 within 192×144, and an MP3 that decodes.
  const std::string mp4 = h.home() + "/got.mp4";
  std::ofstream(mp4, std::ios::binary) << uploaded(ids[8], "mp4");
  auto movie = media::MediaInput::openFile(mp4);
  ASSERT_TRUE(movie);
  const AVStream* video = movie->bestStream(AVMEDIA_TYPE_VIDEO);
  const AVStream* sound = movie->bestStream(AVMEDIA_TYPE_AUDIO);
  ASSERT_TRUE(video && sound);
  EXPECT_EQ(video->codecpar->codec_id, AV_CODEC_ID_H264);
  EXPECT_EQ(sound->codecpar->codec_id, AV_CODEC_ID_AAC);
  EXPECT_LE(video->codecpar->width, 192);
  EXPECT_LE(video->codecpar->height, 144);
  auto clip = media::AudioDecoder::open(
      media::MediaInput::openBytes(std::make_shared<const std::string>(uploaded(ids[9], "mp3"))), 8000, 1);
  ASSERT_TRUE(clip);
  std::vector<std::int16_t> samples(8000 * 3);
  EXPECT_GT(clip->read(samples.data(), samples.size()), 8000u);

  // Sent, the tip's media are of no more use: no photo, movie, export or
  // clip of it is left.
  ASSERT_TRUE(answer(kPublished, 0));
  screen.reset();
  ASSERT_TRUE(h.runUntilAllIdle());
  EXPECT_EQ(mediaCacheSize(), 0u);
  for (const char* folder : {"image_cache", "video_cache", "audio_cache"}) {
    EXPECT_EQ(mediafolders::names(folder), std::vector<std::string>{}) << folder;
  }
}

TEST_F(ComposeUpload, UploadedPhotosAreTheBytesTheyAlwaysWere) {
  // A camera photo was kept as decoded from its JPEG of quality 0.3; a
  // library photo upright within the screen; both went out at quality 0.7.
  const std::string camera = (media_ / "camera.jpg").string();
  const std::string library = (media_ / "library.jpg").string();
  const std::string cameraBytes =
      graphics::Image::decode(graphics::Image::fromFile(camera).jpegData(0.3)).jpegData(0.7);
  const std::string libraryBytes =
      media::AssetRepresentation(library, media::AssetType::photo).fullScreenImage().jpegData(0.7);
  ASSERT_FALSE(cameraBytes.empty());
  ASSERT_FALSE(libraryBytes.empty());

  compose(0);
  ASSERT_TRUE(film(camera, false));
  fillLibrary({{library, "a.jpg"}});
  ASSERT_TRUE(chooseOnSheet(PublishDiscloseViewController::kPhotoSheetTag, 0));
  ASSERT_TRUE(pickFromAlbum({0}));
  ASSERT_TRUE(publish());
  ASSERT_TRUE(waitForTheEnd());
  ASSERT_TRUE(alert(kPublished));
  const auto ids = split(sim.requestsTo(kSavePath).at(0).field("attachments"));
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_TRUE(uploaded(ids[0], "jpg") == cameraBytes);
  EXPECT_TRUE(uploaded(ids[1], "jpg") == libraryBytes);
}

TEST_F(ComposeUpload, AnUnreadableLibraryPhotoIsRefusedWithAWordAndNeverSent) {
  compose(0);
  fillLibrary({{photo(0), "a.jpg"}, {photo(0), "b.jpg"}, {photo(0), "c.jpg"}});
  ASSERT_TRUE(chooseOnSheet(PublishDiscloseViewController::kPhotoSheetTag, 0));
  // Two go bad between the pick and the attaching.
  ASSERT_TRUE(pickFromAlbum({0, 1, 2}, [] {
    spoilInLibrary("a.jpg", "not a picture");
    spoilInLibrary("b.jpg", "");
  }));
  // Told once for the pick; only the good photo joins the tip.
  EXPECT_EQ(alertCount(), 1u);
  ASSERT_TRUE(answer("图片无法读取", 0));
  EXPECT_EQ(screen->media()->imageCount(), 1);
  EXPECT_EQ(toolbar()->imageCount(), 1);

  ASSERT_TRUE(publish());
  ASSERT_TRUE(waitForTheEnd());
  ASSERT_TRUE(alert(kPublished));
  const auto uploads = sim.requestsTo(kUploadPath);
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_EQ(graphics::Image::decode(uploads[0].parts.at(2).content).pixelWidth(), 100);
}

TEST_F(ComposeUpload, AnyFailureShowsOneAlertKeepsTheTipAndASecondSendWorks) {
  struct Row {
    const char* what;
    const char* path;
    portalsim::ScriptedAnswer answer;
    std::size_t saves;      // that reached the simulator
    bool timesOut = false;  // ended by the request's time-out, made short for it
  };
  const std::string noToken = R"({"sys_param":{"ret_code":0},"data":{}})";
  const std::string noData = R"({"sys_param":{"ret_code":0}})";
  for (const Row& row : {
           Row{"token 500", kTokenPath, {.status = 500, .times = 1}, 0},
           Row{"token dropped", kTokenPath, {.dropConnection = true}, 0},
           Row{"no token", kTokenPath, {.body = noToken, .times = 1}, 0},
           Row{"an upload 500", kUploadPath, {.status = 500, .times = 1}, 0},
           Row{"an upload without data", kUploadPath, {.body = noData, .times = 1}, 0},
           Row{"uploads dropped", kUploadPath, {.dropConnection = true}, 0},
           Row{"save code 1", kSavePath, {.body = R"({"sys_param":{"ret_code":1}})", .times = 1}, 1},
           Row{"save answers a JSON array", kSavePath, {.body = "[]", .times = 1}, 1},
           Row{"save times out", kSavePath, {.delay = std::chrono::hours(1), .times = 1}, 1, true},
       }) {
    SCOPED_TRACE(row.what);
    sim.clearRequests();
    compose(2);
    sim.script(row.path, row.answer);
    if (row.timesOut) RequestHandler::setFormTimeoutForTests(2s);
    ASSERT_TRUE(publish());
    ASSERT_TRUE(waitForTheEnd());
    RequestHandler::setFormTimeoutForTests(std::nullopt);
    settle();
    EXPECT_EQ(alertCount(), 1u);
    ASSERT_TRUE(alert(kFailed));
    EXPECT_FALSE(overlayShows());
    EXPECT_EQ(sim.requestsTo(kSavePath).size(), row.saves);
    // Everything stays for another try.
    EXPECT_EQ(titleField()->text(), "路灯坏了");
    EXPECT_EQ(contentBox()->text(), "东街口的路灯三天没亮。");
    EXPECT_EQ(screen->media()->imageCount(), 2);
    ASSERT_TRUE(answer(kFailed, 0));
    EXPECT_TRUE(onTop());

    sim.clearScripts();
    ASSERT_TRUE(publish());
    ASSERT_TRUE(waitForTheEnd());
    ASSERT_TRUE(answer(kPublished, 0));
    EXPECT_EQ(stack->topViewController(), root);
  }
}

TEST_F(ComposeUpload, ATricklingTokenOrSaveFailsAtAnOrdinaryRequestsTotalDeadline) {
  // An ordinary request waits 300 ms for a byte and 0.9 s in all; the
  // answers below keep moving for 40 s.
  net::HttpClient::shared().setDefaultTimeout(300ms);
  for (const char* path : {kTokenPath, kSavePath}) {
    SCOPED_TRACE(path);
    compose(0);
    sim.script(path, {.body = std::string(400, ' '), .trickle = 100ms, .times = 1});
    ASSERT_TRUE(publish());
    ASSERT_TRUE(h.runUntil(
        [&] {
          h.advance(0.1);
          return alert(kFailed) != nullptr;
        },
        10));
    EXPECT_FALSE(overlayShows());
    EXPECT_EQ(titleField()->text(), "路灯坏了");
    ui::AlertView::reset();
    sim.clearScripts();
    stack->popToRootViewControllerAnimated(false);
  }
}

TEST_F(ComposeUpload, ASuccessEmptiesTheInputsAndTheDraftAndItsAnswerLeaves) {
  auto& defaults = foundation::UserDefaults::standard();
  defaults.setString("discloseTitleStr", "草稿标题");
  defaults.setString("discloseContentStr", "草稿内容");
  compose(1);
  ASSERT_TRUE(publish());
  // A second press while the send runs (the overlay keeps taps off) is ignored.
  toolbar()->sendBtnClick();
  ASSERT_TRUE(waitForTheEnd());
  settle();
  EXPECT_EQ(sim.requestsTo(kTokenPath).size(), 1u);
  EXPECT_EQ(sim.requestsTo(kSavePath).size(), 1u);
  EXPECT_EQ(alertCount(), 1u);
  auto done = alert(kPublished);
  ASSERT_TRUE(done);
  EXPECT_EQ(done->tag(), 2439);
  EXPECT_FALSE(overlayShows());
  EXPECT_EQ(titleField()->text(), "");
  EXPECT_EQ(contentBox()->text(), "");
  defaults.reload();
  EXPECT_FALSE(defaults.stringForKey("discloseTitleStr"));
  EXPECT_FALSE(defaults.stringForKey("discloseContentStr"));

  ASSERT_TRUE(h.tap(done->buttonViews()[0]));
  EXPECT_EQ(stack->topViewController(), root);  // without animation, and no draft question
  EXPECT_FALSE(alert("是否保存草稿"));
}

TEST_F(ComposeUpload, AReaderWhoLeftDuringTheSendStillHearsOfItAndStaysWhereHeIs) {
  compose(1);
  sim.script(kSavePath, {.body = R"({"sys_param":{"ret_code":0}})", .delay = 500ms, .times = 1});
  ASSERT_TRUE(publish());
  std::weak_ptr<PublishDiscloseViewController> left = screen;
  screen->goBackBtnClick();
  ASSERT_TRUE(answer("是否保存草稿", 1));
  screen.reset();
  ASSERT_EQ(stack->topViewController(), root);
  ASSERT_TRUE(waitForTheEnd());
  ASSERT_TRUE(answer(kPublished, 0));
  EXPECT_EQ(stack->topViewController(), root);
  EXPECT_EQ(stack->viewControllers().size(), 1u);
  settle();
  EXPECT_TRUE(left.expired());
}

// Whatever the reader does while a send is under way, it ends keeping the
// draft saved last: a success clears only the draft it was written from or
// left as, and a failure keeps its texts only where no later draft stands.
TEST_F(ComposeUpload, ASendThatEndsAfterTheReaderLeftLeavesTheDraftSavedLast) {
  using composetest::Draft;
  struct Row {
    const char* what;
    int answerA;                  // to the draft question, leaving during the send
    std::optional<Draft> typedB;  // on the next screen after what it shows (none: no next screen)
    int answerB;                  // leaving the next screen
    portalsim::ScriptedAnswer save;
    const char* outcome;
    Draft draft;
  };
  const Draft none{std::nullopt, std::nullopt};
  const Draft nothing{"", ""};  // the next screen left as it opened
  const Draft aWithMore{"路灯坏了二", "东街口的路灯三天没亮。又"};
  for (const Row& row : {
           Row{"不保存, fails", kDiscard, std::nullopt, 0, kHeldFailure, kKeptFailure, kTipA},
           Row{"不保存, succeeds", kDiscard, std::nullopt, 0, kHeldSuccess, kPublished, none},
           Row{"不保存, B saved, succeeds", kDiscard, kTipB, kSave, kHeldSuccess, kPublished, kTipB},
           Row{"不保存, B saved, fails", kDiscard, kTipB, kSave, kHeldFailure, kLaterFailure, kTipB},
           Row{"保存, B written over A and saved, succeeds", kSave, Draft{"二", "又"}, kSave, kHeldSuccess, kPublished,
               aWithMore},
           Row{"保存, B written over A and saved, fails", kSave, Draft{"二", "又"}, kSave, kHeldFailure, kLaterFailure,
               aWithMore},
           Row{"保存 twice, succeeds", kSave, nothing, kSave, kHeldSuccess, kPublished, none},
           Row{"保存 twice, fails", kSave, nothing, kSave, kHeldFailure, kKeptFailure, kTipA},
           Row{"不保存, B not saved either, fails", kDiscard, kTipB, kDiscard, kHeldFailure, kKeptFailure, kTipA},
       }) {
    SCOPED_TRACE(row.what);
    forgetDraft();
    compose(1, *kTipA.first, *kTipA.second);
    sendHeld(row.save);
    ASSERT_TRUE(leave(row.answerA));
    if (row.typedB) {
      open();
      ASSERT_TRUE(typeOnto(*row.typedB));
      ASSERT_TRUE(leave(row.answerB));
    }

    sim.clearScripts();
    ASSERT_TRUE(waitForTheEnd());
    ASSERT_TRUE(answer(row.outcome, 0));
    expectDraft(row.draft);
  }
}

// A second tip sent from the next screen while the first is under way:
// neither end takes the other's draft.
TEST_F(ComposeUpload, ASecondSendWhileTheFirstIsUnderWayLeavesTheDraftSavedLast) {
  {
    SCOPED_TRACE("B fails on its screen and is saved, then A succeeds");
    forgetDraft();
    compose(0, *kTipA.first, *kTipA.second);
    sendHeld(kHeldSuccess);
    ASSERT_TRUE(leave(kDiscard));
    open();
    ASSERT_TRUE(typeOnto(kTipB));
    sim.script(kSavePath, {.status = 500, .times = 1});
    ASSERT_TRUE(publish());
    ASSERT_TRUE(waitForTheEnd());
    ASSERT_TRUE(answer(kFailed, 0));
    ASSERT_TRUE(leave(kSave));
    sim.clearScripts();
    ASSERT_TRUE(waitForTheEnd());
    ASSERT_TRUE(answer(kPublished, 0));
    expectDraft(kTipB);
  }
  {
    SCOPED_TRACE("A saved, B written over it succeeds, then A fails");
    forgetDraft();
    compose(0, *kTipA.first, *kTipA.second);
    sendHeld(kHeldFailure);
    ASSERT_TRUE(leave(kSave));
    open();
    ASSERT_TRUE(typeOnto({"二", "又"}));
    ASSERT_TRUE(publish());
    ASSERT_TRUE(waitForTheEnd());
    ASSERT_TRUE(answer(kPublished, 0));
    sim.clearScripts();
    ASSERT_TRUE(waitForTheEnd());
    ASSERT_TRUE(answer(kKeptFailure, 0));
    expectDraft(kTipA);
  }
  {
    SCOPED_TRACE("A fails and is kept while B is written, then B succeeds");
    forgetDraft();
    compose(0, *kTipA.first, *kTipA.second);
    sendHeld(kHeldFailure);
    ASSERT_TRUE(leave(kDiscard));
    open();
    ASSERT_TRUE(typeOnto(kTipB));
    sim.clearScripts();
    ASSERT_TRUE(waitForTheEnd());
    ASSERT_TRUE(answer(kKeptFailure, 0));
    ASSERT_TRUE(publish());
    ASSERT_TRUE(waitForTheEnd());
    ASSERT_TRUE(answer(kPublished, 0));
    expectDraft(kTipA);
  }
}

// A tip that a failed send kept as the draft while the next screen was
// open is the reader's: 不保存 there discards only that screen's texts, and
// 保存 asks before writing over it.
TEST_F(ComposeUpload, TheNextScreenLosesNoDraftThatAFailedSendKeptMeanwhile) {
  using composetest::Draft;
  struct Row {
    const char* what;
    int answerA;   // to the draft question, leaving A during its send
    Draft typedB;  // on the next screen after what it shows
    bool sendB;    // B is sent, held and failing, before it is left
    int answerB;
    int replace;  // to the replace question; -1: not asked
    const char* outcomeB;
    Draft draft;
  };
  const Draft nothing{"", ""};
  const Draft aWithMore{"路灯坏了二", "东街口的路灯三天没亮。又"};
  for (const Row& row : {
           Row{"A 不保存, B 不保存", kDiscard, kTipB, false, kDiscard, -1, nullptr, kTipA},
           Row{"A 保存, B shows A, 不保存", kSave, nothing, false, kDiscard, -1, nullptr, kTipA},
           Row{"A 不保存, B 保存, replaced", kDiscard, kTipB, false, kSave, kReplace, nullptr, kTipB},
           Row{"A 保存, B written over A, 保存, replaced", kSave, Draft{"二", "又"}, false, kSave, kReplace, nullptr,
               aWithMore},
           Row{"A 不保存, B 保存, kept: B stays on screen", kDiscard, kTipB, false, kSave, kStay, nullptr, kTipA},
           Row{"A 保存, B shows A, 保存: the same texts, nothing asked", kSave, nothing, false, kSave, -1, nullptr,
               kTipA},
           Row{"A 不保存, B sent and left 不保存, B fails", kDiscard, kTipB, true, kDiscard, -1, kOtherFailure, kTipA},
       }) {
    SCOPED_TRACE(row.what);
    forgetDraft();
    compose(0, *kTipA.first, *kTipA.second);
    sendHeld(kHeldFailure);
    ASSERT_TRUE(leave(row.answerA));
    open();
    ASSERT_TRUE(typeOnto(row.typedB));
    const Draft onB{titleField()->text(), contentBox()->text()};
    sim.clearScripts();
    ASSERT_TRUE(waitForTheEnd());
    ASSERT_TRUE(answer(kKeptFailure, 0));
    if (row.sendB) sendHeld(kHeldFailure);

    ASSERT_TRUE(tapBack());
    ASSERT_TRUE(answer("是否保存草稿", row.answerB));
    if (row.replace < 0) {
      EXPECT_FALSE(alert(kReplaceQuestion));
    } else {
      auto question = alert(kReplaceQuestion);
      ASSERT_TRUE(question);
      EXPECT_EQ(question->title(), "");
      EXPECT_EQ(question->buttonTitleAtIndex(kReplace), "替换");
      EXPECT_EQ(question->buttonTitleAtIndex(kStay), "取消");
      EXPECT_TRUE(onTop());
      ASSERT_TRUE(answer(kReplaceQuestion, row.replace));
    }
    if (row.replace == kStay) {
      ASSERT_TRUE(onTop());
      EXPECT_EQ((Draft{titleField()->text(), contentBox()->text()}), onB);
      stack->popToRootViewControllerAnimated(false);
    }
    EXPECT_EQ(stack->topViewController(), root);
    screen.reset();
    if (row.outcomeB) {
      sim.clearScripts();
      ASSERT_TRUE(waitForTheEnd());
      ASSERT_TRUE(answer(row.outcomeB, 0));
    }
    expectDraft(row.draft);
  }
}

// The screen's own send, begun before the reader asked to leave, succeeds
// while the screen asks about its draft: the question goes with the screen
// that 确定 removes, and the draft is as the success leaves it.
TEST_F(ComposeUpload, AQuestionGoesWithItsScreenWhenTheScreensSendSucceeds) {
  using composetest::Draft;
  struct Row {
    const char* what;
    bool keptA;  // a failed send kept tip A while this screen was open
    const char* question;
    Draft draft;
  };
  for (const Row& row : {
           Row{"是否保存草稿", false, "是否保存草稿", Draft{std::nullopt, std::nullopt}},
           Row{"替换 or 取消", true, kReplaceQuestion, kTipA},
       }) {
    SCOPED_TRACE(row.what);
    forgetDraft();
    if (row.keptA) {
      compose(0, *kTipA.first, *kTipA.second);
      sendHeld(kHeldFailure);
      ASSERT_TRUE(leave(kDiscard));
    }
    open();
    ASSERT_TRUE(typeOnto(kTipB));
    if (row.keptA) {
      sim.clearScripts();
      ASSERT_TRUE(waitForTheEnd());
      ASSERT_TRUE(answer(kKeptFailure, 0));
    }
    sendHeld(kHeldSuccess);
    ASSERT_TRUE(tapBack());
    if (row.keptA) ASSERT_TRUE(answer("是否保存草稿", kSave));
    ASSERT_TRUE(alert(row.question));

    sim.clearScripts();
    ASSERT_TRUE(waitForTheEnd());
    ASSERT_TRUE(answer(kPublished, 0));
    EXPECT_EQ(stack->topViewController(), root);
    EXPECT_EQ(alertCount(), 0u);
    screen.reset();
    settle();
    expectDraft(row.draft);
    ui::AlertView::reset();
  }
}

TEST_F(ComposeUpload, TextsArriveIntactAndRemovedMediaStayHome) {
  std::string longText;
  for (int i = 0; i < 10000; ++i) longText += (i % 2 ? "报" : "x");
  const std::string title = "a&b=c+d%e 😀";
  compose(2, title, longText.substr(0, 3));
  // The rest of the text, pasted.
  contentBox()->insertText(longText.substr(3));
  addClip();
  ASSERT_TRUE(h.tap(strip()->audioView()->deleteBtn()));
  ASSERT_TRUE(h.tap(toolbar()->imageBtn()));
  auto tile = std::dynamic_pointer_cast<ImageLoadCollectionViewCell>(
      strip()->imageCollectionView()->cellForItemAtIndexPath({0, 0}));
  ASSERT_TRUE(h.tap(tile));
  h.advance(1);
  ASSERT_TRUE(h.tapText("删除"));
  h.advance(1);

  ASSERT_TRUE(publish());
  ASSERT_TRUE(waitForTheEnd());
  ASSERT_TRUE(alert(kPublished));
  const auto uploads = sim.requestsTo(kUploadPath);
  ASSERT_EQ(uploads.size(), 1u);
  const auto ids = split(sim.requestsTo(kSavePath).at(0).field("attachments"));
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(graphics::Image::decode(uploaded(ids[0], "jpg")).pixelWidth(), 110);
  const auto save = sim.requestsTo(kSavePath).at(0);
  EXPECT_EQ(save.field("title"), title);
  EXPECT_EQ(save.field("content"), longText);
}

TEST_F(ComposeUpload, PublishingLoggedOutLogsInFirstAndSendsOnlyAWholeTip) {
  struct Row {
    const char* content;
    std::size_t tokens;
  };
  for (const Row& row : {Row{"", 0}, Row{"正文", 1}}) {
    SCOPED_TRACE(row.content);
    reader.loggedIn();
    sim.clearRequests();
    open();
    reader.loggedOut();
    ASSERT_TRUE(typeTitle("标题"));
    if (*row.content) ASSERT_TRUE(typeContent(row.content));
    ASSERT_TRUE(publish());
    h.advance(1);
    ASSERT_TRUE(loginShown());
    EXPECT_TRUE(sim.requestsTo(kTokenPath).empty());
    ASSERT_TRUE(logInThroughTheLoginScreen());
    settle();
    if (row.tokens) ASSERT_TRUE(waitForTheEnd());
    EXPECT_EQ(sim.requestsTo(kTokenPath).size(), row.tokens);
    ui::AlertView::reset();
    stack->popToRootViewControllerAnimated(false);
  }
}

}  // namespace
