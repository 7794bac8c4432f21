/*
 * Tests DiscloseLogic, which sends a tip in three stages: fetch an upload token, upload each media
 * item as a multipart form, then save the report with the attachment ids. The ReaderFixture
 * supplies a logged-in reader, a portal simulator that records requests and can be scripted to
 * fail, and a harness that runs the clock. send() chains the stages on one RequestQueue, and the
 * tests inspect what the simulator received. Other tests call uploadItems and mediaCachePath
 * directly to check which files may leave the device.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "api/MemFacade.h"
#include "api/RequestHandler.h"
#include "platform/foundation/FileUrl.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "platform/net/RequestQueue.h"
#include "portal-sim/SimControl.h"
#include "publish/DiscloseLogic.h"
#include "publish/MediaCache.h"
#include "publish/TipMedia.h"
#include "support/ReaderFixture.h"
#include "support/TestMedia.h"

namespace {

namespace fs = std::filesystem;
using foundation::Json;

// Endpoint paths as the simulator records them, used to filter its request log by stage.
constexpr const char* kToken = "/api/upload/getUploadToken/of/json";
constexpr const char* kUpload = "/api/upload/fileupload/of/json";
constexpr const char* kSave = "/api/report/saveReport/of/json";

// Reads the whole file as binary so compared bytes match upload contents exactly.
std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Only for items holding in-memory bytes; std::get throws bad_variant_access on a path item.
std::string textOf(const DiscloseLogic::Item& item) {
  const auto& bytes = std::get<net::Bytes>(item);
  return {bytes.begin(), bytes.end()};
}

class DiscloseLogicTest : public harness::ReaderFixture {
 protected:
  void SetUp() override {
    ReaderFixture::SetUp();
    // The save's account fields in later expectations come from this login.
    reader.loggedIn();
  }

  // The send as the compose screen chains it: the token, every upload, and
  // the save only when every upload gave its id. True when the tip was saved.
  bool send(const std::vector<DiscloseLogic::Item>& items, const std::string& title = "路灯不亮",
            const std::string& content = "文化路口的路灯坏了", const std::string& label = "   ") {
    // Stays empty until an outcome is reached; runUntil polls it, so every failure branch must set
    // false or the wait runs its full 60 s.
    std::optional<bool> saved;
    const auto save = [&](const std::string& token, const std::string& ids) {
      logic->saveReportParams(DiscloseLogic::saveForm(token, title, content, ids, label),
                              [&](const auto& json, const auto& error, const auto& request) {
                                saved = DiscloseLogic::isSaved(json, error, request);
                              });
    };
    // A token failure ends the send before any upload, and zero items go straight to the save with
    // an empty id list.
    logic->getUploadTokenWithCompletionBlock([&](const auto& json, const auto& error, const auto& request) {
      const auto token = DiscloseLogic::tokenOf(json, error, request);
      if (!token) {
        saved = false;
      } else if (items.empty()) {
        save(*token, "");
      } else {
        // State is held in shared_ptrs because the callbacks run after this loop returns. ids is
        // pre-sized so each reply fills its own slot i, keeping item order whatever order replies
        // arrive in.
        auto ids = std::make_shared<std::vector<std::string>>(items.size());
        auto reported = std::make_shared<std::size_t>(0);
        auto failed = std::make_shared<bool>(false);
        for (std::size_t i = 0; i < items.size(); ++i) {
          logic->uploadFileWithParams(
              DiscloseLogic::uploadForm(*token, items[i]),
              [&, i, ids, reported, failed, token = *token](const auto& json, const auto& error, const auto& request) {
                const auto id = DiscloseLogic::attachmentIdOf(json, error, request);
                if (id) (*ids)[i] = *id;
                *failed = *failed || !id;
                // With three items, replies one and two return here, and the third brings reported
                // to 3 and takes the final branch.
                if (++*reported < items.size()) return;
                if (*failed) {
                  saved = false;
                } else {
                  save(token, DiscloseLogic::joinIds(*ids));
                }
              });
        }
        // The queue is started only after every upload has been enqueued.
        queue->go();
      }
    });
    EXPECT_TRUE(h.runUntil([&] { return saved.has_value(); }, 60));
    // value_or(false) turns a wait that timed out into an unsaved result, after the expectation
    // above has already failed.
    return saved.value_or(false);
  }

  static std::shared_ptr<TipPhoto> photo(const graphics::Image& picture) {
    return std::make_shared<TipPhoto>(*TipPhoto::fromPicture(picture, {{750, 1334}, 130}));
  }

  static std::vector<DiscloseLogic::Item> photos(int count) {
    TipMedia media;
    media.images.emplace();
    // Colours vary with i so each photo's JPEG differs, letting uploads be matched to items by
    // content.
    for (int i = 0; i < count; ++i) media.images->push_back(photo(graphics::Image::filled({i / 8.0, 0.2, 1 - i / 8.0, 1}, {64, 48})));
    return *DiscloseLogic::uploadItems(media);
  }

  std::string cacheFile(const std::string& folder, const std::string& name, const std::string& bytes) {
    // Files are placed in the media cache folder because mediaCachePath accepts only paths inside
    // it.
    fs::create_directories(mediaCacheFolder(folder));
    const std::string path = mediaCacheFolder(folder) + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  std::shared_ptr<net::RequestQueue> queue = net::RequestQueue::make();
  std::shared_ptr<DiscloseLogic> logic = DiscloseLogic::logicWithNetQueue(queue);
};

TEST_F(DiscloseLogicTest, ATipWithoutFilesGetsItsTokenThenIsSavedWithNoAttachments) {
  ASSERT_TRUE(send({}));
  const auto got = sim.requests();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].path, kToken);
  EXPECT_EQ(got[1].path, kSave);
  EXPECT_EQ(got[1].field("attachments"), "");
  EXPECT_EQ(got[1].field("location_label"), "   ");
}

// Eight photos, one movie and one clip give ten items. Photos and the movie become bytes at
// indices 0 to 8, while the clip stays a path as the last item.
TEST_F(DiscloseLogicTest, EveryFileIsUploadedAtMostFourAtOnceAndTheSaveCarriesTheIdsInItemOrder) {
  TipMedia media;
  media.images.emplace();
  for (int i = 0; i < 8; ++i) media.images->push_back(photo(graphics::Image::filled({i / 8.0, 0.5, 0.2, 1}, {80, 60})));
  const std::string movie = mediaCacheFolder("video_cache") + "/20240101120000.mp4";
  fs::create_directories(mediaCacheFolder("video_cache"));
  ASSERT_TRUE(testmedia::makeMovie(movie, {.width = 192, .height = 144, .seconds = 1, .container = "mp4"}));
  const std::string clip = mediaCacheFolder("audio_cache") + "/20240101120001.mp3";
  fs::create_directories(mediaCacheFolder("audio_cache"));
  ASSERT_TRUE(testmedia::makeAudio(clip, 1));
  media.videos.emplace({media::Asset::withUrl(foundation::fileUrlWithPath(movie))});
  media.audio = media::Asset::withUrl(foundation::fileUrlWithPath(clip), true);
  const auto items = DiscloseLogic::uploadItems(media);
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 10u);
  // The clip item holds the canonical path, so relative or linked forms are resolved before
  // sending.
  EXPECT_EQ(std::get<std::string>(items->back()), fs::canonical(clip).string());

  foundation::LogCapture logs;
  ASSERT_TRUE(send(*items, "井盖破损", "路口井盖破了", "岚州市民中心"));

  const auto uploads = sim.requestsTo(kUpload);
  ASSERT_EQ(uploads.size(), 10u);
  // The simulator records peak concurrent uploads, which must stay between one and four.
  EXPECT_LE(sim.mostUploadsAtOnce(), 4u);
  EXPECT_GE(sim.mostUploadsAtOnce(), 1u);
  const std::string token = uploads[0].field("MOD_CSRF_TOKEN");
  ASSERT_FALSE(token.empty());
  std::multiset<std::string> sent;
  for (const auto& upload : uploads) {
    EXPECT_EQ(upload.field("MOD_CSRF_TOKEN"), token);
    EXPECT_EQ(upload.field("uin"), foundation::setting("LANXI_UPLOAD_ACCOUNT", "6180"));
    // Each upload has three parts, with the file in the last one, named Filedata.
    ASSERT_EQ(upload.parts.size(), 3u);
    EXPECT_EQ(upload.parts[2].name, "Filedata");
    sent.insert(upload.parts[2].content);
  }
  std::multiset<std::string> expected;
  // Compared as multisets because uploads may complete in any order; the clip's expected content
  // is its file bytes.
  for (std::size_t i = 0; i < 9; ++i) expected.insert(textOf((*items)[i]));
  expected.insert(bytesOf(clip));
  EXPECT_EQ(sent, expected);
  EXPECT_EQ(textOf((*items)[0]), (*media.images)[0]->jpeg());
  EXPECT_EQ(textOf((*items)[8]), bytesOf(movie));

  const auto saves = sim.requestsTo(kSave);
  ASSERT_EQ(saves.size(), 1u);
  // The query carries the bare account number and the form carries it with an o00 prefix; form
  // fields must appear in exactly this order.
  EXPECT_EQ(saves[0].queryFields, (std::vector<std::pair<std::string, std::string>>{{"uin", "12345678"}}));
  const std::string attachments = saves[0].field("attachments");
  EXPECT_EQ(saves[0].formFields, (std::vector<std::pair<std::string, std::string>>{
                                     {"MOD_CSRF_TOKEN", token},
                                     {"cateid", "1"},
                                     {"uin", "o0012345678"},
                                     {"title", "井盖破损"},
                                     {"content", "路口井盖破了"},
                                     {"attachments", attachments},
                                     {"location_label", "岚州市民中心"},
                                     {"source", "5"},
                                     {"username", "岚汐读者"}}));
  // Each id names the file of its item, whichever upload ended first.
  std::vector<std::string> ids;
  // Splits on commas and keeps empty fields, so the count check catches stray separators: "a,,b"
  // gives three ids, and "a," gives "a" and "".
  for (std::size_t at = 0, comma; at <= attachments.size(); at = comma + 1) {
    comma = std::min(attachments.find(',', at), attachments.size());
    ids.push_back(attachments.substr(at, comma - at));
  }
  ASSERT_EQ(ids.size(), 10u);
  httplib::Client client("127.0.0.1", sim.port());
  const char* extension[] = {"jpg", "mp4", "mp3"};
  for (std::size_t i = 0; i < ids.size(); ++i) {
    SCOPED_TRACE(ids[i]);
    // Item index maps to kind: 0 to 7 are photos, 8 is the movie and 9 is the clip.
    const std::size_t kind = i < 8 ? 0 : i == 8 ? 1 : 2;
    // The stored file is fetched by the part of the id after the first underscore; with no
    // underscore, npos + 1 wraps to 0 and the whole id is used.
    const std::string aid = ids[i].substr(ids[i].find('_') + 1);
    auto file = client.Get("/media/upload/" + aid + "." + extension[kind]);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->body, i < 9 ? textOf((*items)[i]) : bytesOf(clip));
  }
  // The upload token must not appear in any captured log line.
  for (const auto& line : logs.lines()) EXPECT_EQ(line.find(token), std::string::npos) << line;
}

// Each row scripts one failure at one stage and expects the send to end unsaved without reaching
// later stages. Scripts are then cleared and a clean send must save with its own three uploads.
TEST_F(DiscloseLogicTest, AnyFailingStageEndsTheSendUnsavedAndTheNextSendWorks) {
  struct Row {
    const char* what;
    const char* endpoint;
    std::function<std::optional<portalsim::ScriptedAnswer>()> answer;
    bool uploadsSent;
    bool timesOut = false;  // ended by the request's time-out, made short for it
  };
  // A dropped connection is dropped for every try: the client may send once more on a fresh one.
  const auto kind = [](const char* name, int times = 1) {
    return [name, times] { return portalsim::failureAnswer({.kind = name, .times = times}); };
  };
  const auto body = [](const char* text) {
    return [text] { return std::optional(portalsim::ScriptedAnswer{.body = text, .times = 1}); };
  };
  // Rows cover HTTP errors, dropped connections, well-formed JSON lacking the token or aid, a
  // nonzero ret_code, a top-level array, and a save that never answers.
  const Row rows[] = {
      {"token 500", kToken, kind("status"), false},
      {"token dropped", kToken, kind("drop", -1), false},
      {"no token", kToken, body(R"({"sys_param":{"ret_code":0},"data":{}})"), false},
      {"an upload 500", kUpload, kind("status"), true},
      {"an upload without data", kUpload, body(R"({"sys_param":{"ret_code":0}})"), true},
      {"an upload without aid", kUpload, body(R"({"data":{"type":"image"}})"), true},
      {"an upload dropped", kUpload, kind("drop", -1), true},
      {"save code 1", kSave, body(R"({"sys_param":{"ret_code":1}})"), true},
      {"save a JSON array", kSave, body(R"([{"sys_param":{"ret_code":0}}])"), true},
      {"save time-out", kSave, kind("hang"), true, true},
  };
  const auto items = photos(3);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    sim.clearRequests();
    sim.script(row.endpoint, *row.answer());
    // Shortens the form time-out only for the hanging row and restores it before the recovery
    // send.
    if (row.timesOut) RequestHandler::setFormTimeoutForTests(std::chrono::seconds(2));
    EXPECT_FALSE(send(items));
    RequestHandler::setFormTimeoutForTests(std::nullopt);
    // Uploads are sent only when the token stage succeeded.
    EXPECT_EQ(sim.requestsTo(kUpload).empty(), !row.uploadsSent);
    // A failure before the save stage must never reach the save endpoint.
    if (std::string(row.endpoint) != kSave) EXPECT_TRUE(sim.requestsTo(kSave).empty());
    sim.clearScripts();
    sim.clearRequests();
    EXPECT_TRUE(send(items));
    const auto saves = sim.requestsTo(kSave);
    ASSERT_EQ(saves.size(), 1u);
    // Uploads the failed send had under way may still reach the simulator.
    const auto uploads = sim.requestsTo(kUpload);
    // Counting only uploads that carry the saved token separates the recovery send's three uploads
    // from stragglers of the failed send.
    EXPECT_EQ(std::count_if(uploads.begin(), uploads.end(),
                            [&](const auto& upload) {
                              return upload.field("MOD_CSRF_TOKEN") == saves[0].field("MOD_CSRF_TOKEN");
                            }),
              3);
  }
}

TEST_F(DiscloseLogicTest, TextsArriveIntactAndTheAccountNumberIsEscapedInThePath) {
  // Ampersands, equals signs, plus signs, percent escapes, an emoji and a 10000-character body
  // make any wrong or double URL encoding visible in the received text.
  const std::string title = "a&b=c+d%20e 🚧";
  const std::string content = std::string(10000, 'x') + "&=+%";
  ASSERT_TRUE(send({}, title, content));
  auto saves = sim.requestsTo(kSave);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].field("title"), title);
  EXPECT_EQ(saves[0].field("content"), content);

  sim.clearRequests();
  // An account number holding & and = must arrive as one query value, not split into an extra
  // parameter.
  MemFacade::shareInstance().m_vexoNum = "123&x=1";
  // With the nickname cleared, the username falls back to a fixed default.
  MemFacade::shareInstance().VexoNickName.clear();
  send({}, title, content);
  saves = sim.requestsTo(kSave);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].queryFields, (std::vector<std::pair<std::string, std::string>>{{"uin", "123&x=1"}}));
  EXPECT_EQ(saves[0].field("username"), "宁澈手机用户");
}

// mediaCachePath and uploadItems must agree. Accepted are paths inside the cache, even when
// reached through "..". Refused are escapes through "..", a symlink pointing outside, files
// elsewhere, nonexistent files and the cache folder itself.
TEST_F(DiscloseLogicTest, OnlyAFileInsideTheMediaCacheGoesOutAsAFilePart) {
  const std::string inside = cacheFile("audio_cache", "20240101120000.mp3", "ID3clip");
  const std::string outside = h.home() + "/secret.txt";
  std::ofstream(outside) << "secret";
  const std::string link = mediaCacheFolder("audio_cache") + "/20240101120001.mp3";
  // The link's own path lies inside the cache, so only resolving it exposes the outside target.
  fs::create_symlink(outside, link);
  struct Row {
    const char* what;
    std::string path;
    bool taken;
  };
  const Row rows[] = {
      {"inside", inside, true},
      {"inside by ..", mediaCacheFolder("audio_cache") + "/../audio_cache/20240101120000.mp3", true},
      {"out by ..", mediaCacheFolder("audio_cache") + "/../../../secret.txt", false},
      {"a link out", link, false},
      {"outside", outside, false},
      {"missing", mediaCacheFolder("audio_cache") + "/none.mp3", false},
      {"the cache itself", mediaCacheFolder("audio_cache"), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(DiscloseLogic::mediaCachePath(row.path).has_value(), row.taken);
    TipMedia media;
    media.audio = media::Asset::withUrl(foundation::fileUrlWithPath(row.path), true);
    EXPECT_EQ(DiscloseLogic::uploadItems(media).has_value(), row.taken);
  }
  // A video that cannot be read stops the tip too.
  TipMedia media;
  // A video path with no file makes uploadItems return nothing, so the whole tip is refused rather
  // than sent without it.
  media.videos.emplace({media::Asset::withUrl(foundation::fileUrlWithPath(h.home() + "/gone.mp4"))});
  EXPECT_FALSE(DiscloseLogic::uploadItems(media));
}

// Each row has one bad item, a default-constructed TipPhoto or a zero-byte movie or clip, and
// uploadItems must refuse the whole tip.
TEST_F(DiscloseLogicTest, NoEmptyFileAndNoPendingPhotoIsEverSent) {
  struct Row {
    const char* what;
    std::function<void(TipMedia&)> fill;
  };
  // The empty files sit inside the cache, so their size alone must cause the refusal.
  const std::string emptyMovie = cacheFile("video_cache", "20240101120000.mp4", "");
  const std::string emptyClip = cacheFile("audio_cache", "20240101120000.mp3", "");
  const Row rows[] = {
      {"a photo still being made", [](TipMedia& m) { m.images.emplace(1, std::make_shared<TipPhoto>()); }},
      {"an empty movie",
       [&](TipMedia& m) { m.videos.emplace({media::Asset::withUrl(foundation::fileUrlWithPath(emptyMovie))}); }},
      {"an empty clip", [&](TipMedia& m) { m.audio = media::Asset::withUrl(foundation::fileUrlWithPath(emptyClip)); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TipMedia media;
    row.fill(media);
    EXPECT_FALSE(DiscloseLogic::uploadItems(media));
  }
}

}  // namespace
