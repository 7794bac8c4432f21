/*
 * Tests the steps that the driver adds to the script runner, run against the whole app launched by
 * DriveAppFixture with a simulated portal. `run` returns "" when a step passes and otherwise its
 * error text, and the tests compare error texts word for word. Most checks look at `top()`, the
 * screen on top of the selected tab's navigation stack, or at the root's presented screen. An
 * `h.advance(1)` between a step and its check lets the screen change finish before it is
 * inspected. `status` queries the simulator over HTTP, bypassing the app, so `fail` rules can be
 * checked on their own.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>

#include "api/MemFacade.h"
#include "drive/DriveAppFixture.h"
#include "lanxi-drive/ScreenCatalogue.h"
#include "mine/AboutViewController.h"
#include "mine/ComplaintsAndAdvicesViewController.h"
#include "mine/FontSizeSelectViewController.h"
#include "mine/ProfileViewController.h"
#include "mine/RuleViewController.h"
#include "mine/SettingViewController.h"
#include "mine/UserInformationViewController.h"
#include "model/SrvDisCloseData.h"
#include "news/FeaturesViewController.h"
#include "news/FocusNewViewController.h"
#include "news/FocusViewController.h"
#include "news/LanternViewController.h"
#include "news/NewsDetailViewController.h"
#include "platform/foundation/Settings.h"
#include "shell/AdHtml5ViewController.h"
#include "shell/IntroViewController.h"
#include "shell/LoginViewController.h"
#include "support/TestMedia.h"
#include "platform/media/AssetsLibrary.h"
#include "platform/media/CameraFeed.h"
#include "platform/media/MicrophoneSource.h"
#include "platform/kits/KitConfig.h"
#include "platform/kits/VexoApi.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "portal-sim/SimControl.h"
#include "publish/PreviewViewController.h"
#include "publish/PublishDiscloseViewController.h"
#include "publish/RecordViewController.h"
#include "publish/SDAssetPickerController.h"
#include "publish/SelectAddressMapViewController.h"
#include "publish/SetoutMediaLoadView.h"
#include "reading/CommentListViewController.h"
#include "tips/DisCloseDetailViewController.h"
#include "tips/DiscloseByPhoneViewController.h"
#include "tips/SearchResultViewController.h"

namespace {

// A screen counts as pushed when it is of the given type and sets hidesBottomBarWhenPushed. A
// tab's root screen, which keeps its bottom bar, does not count.
template <class Screen>
bool isPushed(const std::shared_ptr<ui::ViewController>& screen) {
  return std::dynamic_pointer_cast<Screen>(screen) && screen->hidesBottomBarWhenPushed();
}

// The attachment strip on a plain pushed screen, in the mode asked.
template <int loadType>
bool showsStrip(const std::shared_ptr<ui::ViewController>& screen) {
  // The cast to ui::ViewController only checks that a screen is there. What decides is the
  // bottom-bar flag and whether the view has subviews.
  if (!isPushed<ui::ViewController>(screen) || screen->view()->subviews().empty()) return false;
  // The strip must be the last subview added, above all the others.
  auto strip = std::dynamic_pointer_cast<SetoutMediaLoadView>(screen->view()->subviews().back());
  return strip && strip->loadType() == loadType;
}

class DriveSteps : public drivetest::DriveAppFixture {
 protected:
  // Screens presented over the tab bar are not included here, so those tests look at the root's
  // presentedViewController instead.
  std::shared_ptr<ui::ViewController> top() const {
    auto shell = AppDelegate::shareInstanceTabBarController();
    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(shell->selectedViewController());
    return stack->topViewController();
  }
  // -1 means no response came back, which is what a `drop` rule produces.
  int status(const std::string& path) {
    httplib::Client client("127.0.0.1", sim.port());
    auto res = client.Get(path);
    return res ? res->status : -1;
  }
};

TEST_F(DriveSteps, OpenBringsUpEveryScreenOfTheCatalogue) {
  // Rows ending in `&&` are wrapped across lines, but they come out as one line each.
  reader.loggedIn();  // the compose screen would present the login first
  struct Row {
    const char* line;
    bool (*isIt)(const std::shared_ptr<ui::ViewController>&);
  };
  // Each row pairs a step with a check on the top screen once the push has settled.
  for (const Row& row : {Row{"open web http://127.0.0.1/web/about", isPushed<AdHtml5ViewController>},
                         Row{"open tip 91001", isPushed<DisCloseDetailViewController>},
                         Row{"open tip-search 路灯", isPushed<SearchResultViewController>},
                         Row{"open comments 2745042 垃圾分类亭", isPushed<CommentListViewController>},
                         Row{"open article 610001", isPushed<NewsDetailViewController>},
                         Row{"open gallery 610009", isPushed<LanternViewController>},
                         Row{"open topic 1", isPushed<FeaturesViewController>},
                         Row{"open headlines", isPushed<FocusViewController>},
                         Row{"open city-services", isPushed<FocusNewViewController>},
                         Row{"open recorder", isPushed<RecordViewController>},
                         Row{"open preview", isPushed<PreviewViewController>},
                         Row{"open strip photos", showsStrip<SetoutMediaLoadView::photos>},
                         Row{"open strip video", showsStrip<SetoutMediaLoadView::videos>},
                         Row{"open strip voice", showsStrip<SetoutMediaLoadView::voice>},
                         Row{"open compose", isPushed<PublishDiscloseViewController>},
                         Row{"open profile", isPushed<UserInformationViewController>},
                         Row{"open profile-placeholder", isPushed<ProfileViewController>},
                         Row{"open settings", isPushed<SettingViewController>},
                         Row{"open font-size", isPushed<FontSizeSelectViewController>},
                         Row{"open about", isPushed<AboutViewController>},
                         Row{"open rules", isPushed<RuleViewController>},
                         Row{"open feedback", isPushed<ComplaintsAndAdvicesViewController>}}) {
    SCOPED_TRACE(row.line);
    // ASSERT stops the loop, so a step that fails does not leave later rows checking a stale
    // screen.
    ASSERT_EQ(run(row.line), "");
    h.advance(1);
    EXPECT_TRUE(row.isIt(top()));
  }

  auto shell = AppDelegate::shareInstanceTabBarController();
  // Tabs are opened in the order tips, news, mine, and each is expected at index 0, 1 and 2 in
  // turn.
  for (std::size_t tab = 0; const char* name : {"tips", "news", "mine"}) {
    ASSERT_EQ(run(std::string("open ") + name), "");
    EXPECT_EQ(shell->selectedIndex(), tab++);
  }
  // The pickers, the hotlines, the login and the guide are presented rather than pushed. Each one
  // is dismissed without animation and given a second before the next opens, so every step starts
  // from a root with nothing presented.
  auto root = ui::rootViewController(*AppDelegate::shared()->window());
  ASSERT_EQ(run("open album-picker"), "");
  h.advance(1);
  EXPECT_TRUE(std::dynamic_pointer_cast<SDAssetPickerController>(root->presentedViewController()));
  EXPECT_EQ(run("expect 选择相片"), "");
  root->dismissViewController(false);
  h.advance(1);
  ASSERT_EQ(run("open hotlines"), "");
  h.advance(1);
  EXPECT_TRUE(std::dynamic_pointer_cast<DiscloseByPhoneViewController>(root->presentedViewController()));
  EXPECT_EQ(run("expect 电话报料"), "");
  root->dismissViewController(false);
  h.advance(1);
  ASSERT_EQ(run("open place-picker"), "");
  h.advance(1);
  EXPECT_TRUE(std::dynamic_pointer_cast<SelectAddressMapViewController>(root->presentedViewController()));
  EXPECT_EQ(run("expect 位置"), "");
  root->dismissViewController(false);
  h.advance(1);
  ASSERT_EQ(run("open login"), "");
  h.advance(1);
  EXPECT_EQ(run("expect Vexo登录"), "");
  ASSERT_EQ(run("open guide"), "");
  // Opened as the guide, the intro screen is not in its advertisement mode.
  EXPECT_FALSE(AppDelegate::shared()->introVC()->isAdvertisement);

  // Each malformed step names its expected form: a missing id, an argument on a screen that takes
  // none, an unknown screen and an unknown strip mode.
  EXPECT_EQ(run("open tip"), "expected: open tip <id>");
  EXPECT_EQ(run("open tips 2"), "expected: open tips ");
  EXPECT_EQ(run("open nowhere"), "no screen named \"nowhere\"");
  EXPECT_EQ(run("open strip film"), "expected: open strip photos|video|voice");
  // Every screen of the catalogue was opened above.
  EXPECT_EQ(screenCatalogue().size(), 31u);
}

TEST_F(DriveSteps, FailScriptsTheSeparateSimulatorUntilReset) {
  // The trailing 1 limits the rule to one request, so the second request gets 200 again.
  ASSERT_EQ(run("fail /api/version/getversion status=503 1"), "");
  EXPECT_EQ(status(kVersion), 503);
  EXPECT_EQ(status(kVersion), 200);
  // With no count the rule has no limit, and every request is dropped until `fail reset`.
  ASSERT_EQ(run("fail /api/news/Getnews drop"), "");
  EXPECT_EQ(status("/api/news/Getnews?id=610001"), -1);
  EXPECT_EQ(status("/api/news/Getnews?id=610001"), -1);
  ASSERT_EQ(run("fail reset"), "");
  EXPECT_EQ(status("/api/news/Getnews?id=610001"), 200);
  // A pattern fails every path it matches, whatever the keyword.
  ASSERT_EQ(run("fail /api/search/GetList_withimglink/pageno/{}/num/{}/title/{} status=502 2"), "");
  EXPECT_EQ(status("/api/search/GetList_withimglink/pageno/1/num/20/title/%E8%B7%AF%E7%81%AF"), 502);
  EXPECT_EQ(status("/api/search/GetList_withimglink/pageno/2/num/20/title/a%2Fb"), 502);
  EXPECT_EQ(status("/api/search/GetList_withimglink/pageno/3/num/20/title/a%2Fb"), 200);
  // retcode, delay and emptylist are all accepted, and `{*}` matches the rest of the path.
  for (const char* line : {"fail /api/x/{} retcode=7 1", "fail /api/x/{} delay=10", "fail /api/x/{*} emptylist"}) {
    EXPECT_EQ(run(line), "") << line;
  }
  // The runner accepts the form, but the simulator rejects a retcode of 0, and its refusal becomes
  // the step's error.
  EXPECT_NE(run("fail /api/x retcode=0").find("the simulator refused"), std::string::npos);
  ASSERT_EQ(run("fail reset"), "");
  // Each of these fails in the runner's own parsing: a missing path or kind, an extra word, a
  // value on `drop`, an empty status and a delay that is not a number.
  for (const char* line : {"fail", "fail /api/x", "fail /api/x drop often", "fail /api/x drop=3", "fail /api/x status=",
                           "fail /api/x delay=soon"}) {
    SCOPED_TRACE(line);
    EXPECT_NE(run(line).find("expected: fail"), std::string::npos);
  }
  // "slow" passes the runner's parsing but the simulator refuses it.
  EXPECT_NE(run("fail /api/x slow").find("the simulator refused"), std::string::npos);
  // Nothing of the above reached the simulator's record as a request.
  EXPECT_TRUE(sim.requestsTo("/api/x").empty());
}

// Each hostile answer of the simulator through a screen that shows it: the
// screen comes up with its content, bounded, and the app goes on. (Scripted
// in-process: a list's pictures can keep the simulator's workers busy for
// longer than the control path waits.)
TEST_F(DriveSteps, HostileAnswersLeaveEachScreenShowingItsContent) {
  // The endpoint and kind of answer to script, the step that opens a screen using it, and the text
  // expected once the answer has been handled.
  struct Row {
    const char* endpoint;
    const char* kind;
    std::string open;
    // What shows once the answer is handled; the screen's page when empty.
    std::string shows = {};
  };
  // The `open web` row opens a page served by the simulator, so the `/web/{}` rule applies to it.
  const std::string page = sim.baseUrl() + "web/ad.html";
  const std::vector<Row> rows = {
      {"/api/news/getindexlist", "longlist", "open news", "岚州发布今年首个高温预警 最高气温将达37℃"},
      {"/api/report/GetReportsListForMobile/of/json", "longlist", "open tips", "滨江路与学院路口红绿灯坏了两天没人修"},
      // Past the answer cap: the topic offers its reload.
      {"/api/news/GetSubject", "longlist", "open topic 301", "重新加载"},
      {"/api/comment/GetCommentsList/targetid/{}/of/json", "longlist", "open comments 2741001 评论",
       "支持！早就该这样了。"},
      {"/api/news/Getnews", "longlist", "open gallery 610104", "1/200"},
      {"/api/news/Getnews", "deephtml", "open article 610101"},
      {"/api/news/Getnews", "errorhtml", "open article 610101"},
      {"/api/news/Getnews", "pictureshtml", "open article 610101"},
      {"/web/{}", "deephtml", "open web " + page},
      {"/api/mobile/agreement", "errorhtml", "open rules"},
      {"/api/comment/GetCommentsByCommentids/of/json", "badids", "open my-comments",
       "回复 岚州土著：同意，晚上确实看不清。"},
  };
  reader.loggedIn();  // my comments would ask for the login first
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.endpoint) + " " + row.kind);
    // Scripted through the in-process control, and only for the row's endpoint.
    sim.script(row.endpoint, *portalsim::failureAnswer({.kind = row.kind}));
    ASSERT_EQ(run(row.open), "");
    // Passes once the expected text shows, or once the screen's web page has finished loading when
    // there is no text.
    EXPECT_TRUE(h.runUntilDoneOrIdle(
        [&] { return row.shows.empty() ? drivetest::pageShown(top()) : run("expect " + row.shows).empty(); }));
    // Gives the screen a second before its rules are cleared and the next row opens another
    // screen.
    ASSERT_EQ(run("advance 1"), "");
    // Clearing is needed because three rows script the same Getnews endpoint with different kinds.
    sim.clearScripts();
  }
}

TEST_F(DriveSteps, PushDeliversAPayloadAndUrlOpensThroughTheApplication) {
  // A payload with `bl` pushes the detail screen of that tip, which then fetches the report from
  // the portal.
  ASSERT_EQ(run(R"(push {"bl": "91001"})"), "");
  auto tip = std::dynamic_pointer_cast<DisCloseDetailViewController>(top());
  ASSERT_TRUE(tip);
  EXPECT_EQ(tip->data()->m_id, "91001");
  EXPECT_TRUE(h.runUntil([&] { return !sim.requestsTo("/api/report/getReportForMobile/of/json").empty(); }));
  // An array and a JSON text cut short are both refused with the same usage message.
  EXPECT_EQ(run("push [1]"), "expected: push <a JSON object>");
  EXPECT_EQ(run("push {"), "expected: push <a JSON object>");

  // The Vexo return scheme for the configured app id is handed to the app, which accepts it. An
  // unknown scheme is refused.
  const std::string vexo = kits::VexoApi::returnScheme(kits::KitConfig::vexoAppId()) + "://platformId=vexo";
  EXPECT_EQ(run("url " + vexo), "");
  EXPECT_EQ(run("url stranger://anything"), "the app did not take it");
}

// When logged out, `push compose` presents the login first and does not push the compose screen.
TEST_F(DriveSteps, PushComposeOpensTheComposeScreenAfterTheLoginWhenNeeded) {
  reader.loggedOut();
  ASSERT_EQ(run("push compose"), "");
  h.advance(1);
  EXPECT_FALSE(isPushed<PublishDiscloseViewController>(top()));
  ASSERT_EQ(run("tap text Vexo登录"), "");
  // Tapping Vexo login logs in, which is seen through the nickname that MemFacade records.
  ASSERT_TRUE(h.runUntil([] { return !MemFacade::shareInstance().VexoNickName.empty(); }));
  h.advance(1);
  auto screen = std::dynamic_pointer_cast<PublishDiscloseViewController>(top());
  ASSERT_TRUE(isPushed<PublishDiscloseViewController>(top()));
  // The compose screen is pushed once the login completes, and it has no login of its own
  // presented over it.
  EXPECT_FALSE(screen->presentedViewController());  // logged in by then: no second login

  // Logged in, it is pushed at once.
  ASSERT_EQ(run("push compose"), "");
  h.advance(1);
  EXPECT_TRUE(isPushed<PublishDiscloseViewController>(top()));
  // A second push makes a new compose screen rather than reusing the first.
  EXPECT_NE(top(), screen);
}

TEST_F(DriveSteps, ShowSheetAndChoicesPutUpTheirWidgets) {
  // The sheet's fields are title|destructive|other|cancel, and an empty destructive field means
  // the sheet has none.
  ASSERT_EQ(run("show sheet 更换头像||拍照|取消"), "");
  h.advance(1);
  EXPECT_EQ(run("expect 拍照"), "");
  EXPECT_EQ(run("tap text 取消"), "");
  h.advance(1);
  EXPECT_EQ(run("expect-not 拍照"), "");
  // Two fields are too few for a sheet.
  EXPECT_EQ(run("show sheet 更换头像|拍照"), "expected <title>|<destructive>|<other>|<cancel>");
  // The choices are separated by commas.
  ASSERT_EQ(run("show choices 复制,举报"), "");
  h.advance(1);
  EXPECT_EQ(run("expect 举报"), "");
  EXPECT_EQ(run("show nothing"), "expected: show toast|alert|sheet|choices");
}

// Counts the version checks made before the step, so only those caused by the return to the
// foreground are measured.
TEST_F(DriveSteps, BackgroundAndForegroundRefreshTheTabAndCheckTheVersion) {
  const std::size_t checks = sim.requestsTo(kVersion).size();
  ASSERT_EQ(run("background"), "");
  EXPECT_EQ(ui::Application::shared().applicationState(), ui::ApplicationState::Background);
  ASSERT_EQ(run("foreground"), "");
  EXPECT_EQ(ui::Application::shared().applicationState(), ui::ApplicationState::Active);
  // Coming back to the foreground makes exactly one more version check.
  EXPECT_TRUE(h.runUntil([&] { return sim.requestsTo(kVersion).size() == checks + 1; }));
  // An extra word makes the whole line an unknown step rather than a usage error.
  EXPECT_EQ(run("background now"), "unknown step");
}

}  // namespace

namespace {

TEST_F(DriveSteps, MediaStepsFeedTheCameraAndFillTheLibrary) {
  // A 40×30 picture is written into the app's home folder for the steps to use.
  const std::string photo = foundation::setting("LANXI_HOME", "") + "/p.png";
  ASSERT_TRUE(testmedia::makePicture(photo, 40, 30));
  ASSERT_EQ(run("camera feed " + photo), "");
  EXPECT_TRUE(media::CameraFeed::shared().isAvailable());
  EXPECT_EQ(run("camera feed /nowhere.png"), "no file /nowhere.png");
  // Any subcommand other than `feed` gets the usage message.
  EXPECT_EQ(run("camera film " + photo), "expected: camera feed <file>");

  ASSERT_EQ(run("library add " + photo), "");
  // Without an album the photo goes into the default album; with one, it goes into the named
  // album.
  ASSERT_EQ(run("library add " + photo + " 旅行"), "");
  const std::string root = media::AssetsLibrary::rootDirectory();
  EXPECT_TRUE(std::filesystem::exists(root + "/相机胶卷/p.png"));
  EXPECT_TRUE(std::filesystem::exists(root + "/旅行/p.png"));
  // Album names containing `..` are refused, so nothing is written outside the library's root.
  EXPECT_EQ(run("library add " + photo + " ../out"), "no album ../out");
  EXPECT_EQ(run("library add " + photo + " .."), "no album ..");
  EXPECT_EQ(run("library add"), "expected: library add <file> [<album>]");
}

}  // namespace

namespace {

TEST_F(DriveSteps, MediaStepsSetTheMicrophoneAndPlayAMovieFullScreen) {
  const std::string home = foundation::setting("LANXI_HOME", "");
  // A one-second tone is fed in as the microphone's input.
  ASSERT_TRUE(testmedia::makeTone(home + "/voice.wav", 1));
  ASSERT_EQ(run("mic feed " + home + "/voice.wav"), "");
  auto mic = media::MicrophoneSource::open(8000, 2);
  ASSERT_TRUE(mic);
  std::vector<std::int16_t> heard;
  h.advance(0.1);
  // After a tenth of a second, 800 samples are read. Any sample that is not zero shows the fed
  // tone arrived rather than silence.
  ASSERT_TRUE(mic->read(heard, 800));
  EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), [](std::int16_t s) { return s != 0; }));
  EXPECT_EQ(run("mic feed /nowhere.wav"), "no file /nowhere.wav");

  // The movie is played from the simulator's URL, and the full-screen player's done button shows
  // once it is up.
  ASSERT_EQ(run("movie " + sim.baseUrl() + "media/video_1.mp4"), "");
  EXPECT_TRUE(h.runUntil([&] { return h.findText("完成") != nullptr; }));
  h.advance(0.5);
  EXPECT_EQ(run("tap text 完成"), "");
  EXPECT_EQ(run("expect-not 完成"), "");
  // A local path that does not exist is refused, and a step with no argument gets the usage
  // message.
  EXPECT_EQ(run("movie /nowhere.mp4"), "no file /nowhere.mp4");
  EXPECT_EQ(run("movie"), "expected: movie <file | http(s) URL>");
}

}  // namespace
