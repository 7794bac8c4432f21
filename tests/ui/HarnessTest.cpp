/*
 * Checks the test support itself: AppHarness finding views by text, tag, class, predicate and
 * path, tapping them, dumping the view tree as JSON and taking screenshots; its gesture helpers
 * feeding recognizers step by step; and the Reader fixture, which points the app's service
 * addresses at a simulator, logs a user in and out, and on destruction resets the process-wide
 * state a reader leaves. PadScreen supplies a small screen whose public fields let tests reach its
 * button, caption and pad directly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "api/MemFacade.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kits/Analytics.h"
#include "platform/kits/KitConfig.h"
#include "platform/kits/SecretStore.h"
#include "platform/kits/StandInApps.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageLoader.h"
#include "shell/LoginDefaults.h"
#include "support/AppHarness.h"
#include "support/ReaderFixture.h"

using graphics::Color;
using graphics::Rect;

namespace {

// A screen with a counting button, a caption and a touch pad.
class PadScreen : public ui::ViewController {
 public:
  // The button's target reads caption at tap time through this, so caption only has to exist
  // before the first tap, not before the target is added.
  void viewDidLoad() override {
    view()->setBackgroundColor(Color::white());
    button = std::make_shared<ui::Button>(Rect(20, 20, 100, 40));
    button->setTitle("加一", ui::ControlState::Normal);
    button->setTag(7);
    button->addTarget([this](ui::Control&) { caption->setText(std::to_string(++count)); },
                      ui::ControlEvent::TouchUpInside);
    caption = std::make_shared<ui::Label>(Rect(20, 80, 100, 20));
    caption->setText("0");
    caption->setTextColor(Color::fromHex("34adff"));
    pad = std::make_shared<ui::View>(Rect(0, 120, 320, 300));
    view()->addSubview(button);
    view()->addSubview(caption);
    view()->addSubview(pad);
  }
  std::shared_ptr<ui::Button> button;
  std::shared_ptr<ui::Label> caption;
  std::shared_ptr<ui::View> pad;
  // Bumped by each TouchUpInside and mirrored into caption's text.
  int count = 0;
};

}  // namespace

TEST(Harness, FindsAndTapsAButtonThenDumpsAndShootsTheScreen) {
  harness::AppHarness app(harness::kScreen320x480);
  auto screen = std::make_shared<PadScreen>();
  app.start(screen);

  // Tapping by title and then by tag hit the same button, so count reaches 2 and the caption reads
  // "2", which the predicate search below relies on.
  ASSERT_TRUE(app.tapText("加一"));
  ASSERT_TRUE(app.tapTag(7));
  EXPECT_EQ(screen->count, 2);
  EXPECT_EQ(app.findClass("Button"), screen->button);
  EXPECT_EQ(app.find<ui::Label>([](const ui::Label& l) { return l.text() == "2"; }), screen->caption);
  auto path = ui::ViewFinder::pathOf(*screen->caption);
  // pathOf and findPath round-trip; the literal path ends in #7, matching the tag set in
  // viewDidLoad.
  EXPECT_EQ(app.findPath(path), screen->caption);
  EXPECT_EQ(app.findPath("View/View/#7"), screen->button);

  // What covers a view takes its taps.
  auto cover = std::make_shared<ui::View>(Rect(0, 0, 320, 480));
  screen->view()->addSubview(cover);
  // cover is added last and spans the whole screen, so the hit lands on it and the tap on the
  // button fails.
  EXPECT_FALSE(app.tap(screen->button));
  cover->setHidden(true);
  EXPECT_EQ(app.findText("missing"), nullptr);

  auto tree = app.dumpTree();
  // One top-level entry for the one window, flagged as key.
  ASSERT_EQ(tree.size(), 1u);
  EXPECT_TRUE(tree[0]["key"].get<bool>());
  const std::string dump = tree.dump();
  EXPECT_NE(dump.find(R"("class":"ui::Label","frame":[20.0,80.0,100.0,20.0],"text":"2","textColor":"34adff")"),
            std::string::npos)
      << dump;

  const std::string png = app.home() + "/screen.png";
  ASSERT_TRUE(app.screenshot(png));
  auto shot = graphics::Image::fromFile(png);
  // 320×480 points shoot at 640×960 pixels, a scale of 2; pixel 600,900 is point 300,450, below
  // the pad's bottom at 420, so it shows the white background.
  EXPECT_EQ(shot.pixelWidth(), 640);
  EXPECT_EQ(shot.pixelHeight(), 960);
  EXPECT_EQ(shot.pixelAt(600, 900), Color::white());
}

TEST(Harness, GesturesReachRecognizersStepByStep) {
  harness::AppHarness app(harness::kScreen320x480);
  auto screen = std::make_shared<PadScreen>();
  app.start(screen);
  std::vector<ui::GestureState> panStates;
  double scale = 0;
  int doubleTaps = 0;
  auto pan = std::make_shared<ui::PanGestureRecognizer>();
  pan->addTarget([&](ui::GestureRecognizer& r) { panStates.push_back(r.state()); });
  auto pinch = std::make_shared<ui::PinchGestureRecognizer>();
  pinch->addTarget([&](ui::GestureRecognizer& r) { scale = static_cast<ui::PinchGestureRecognizer&>(r).scale(); });
  auto taps = std::make_shared<ui::TapGestureRecognizer>();
  taps->setNumberOfTapsRequired(2);
  taps->addTarget([&](ui::GestureRecognizer&) { ++doubleTaps; });
  screen->pad->addGestureRecognizer(pan);
  screen->pad->addGestureRecognizer(pinch);
  screen->pad->addGestureRecognizer(taps);

  // A pan in 6 steps yields began, at least one changed, and ended; the exact number of changes is
  // not pinned.
  app.pan({20, 300}, {200, 300}, 6);
  ASSERT_GE(panStates.size(), 3u);
  EXPECT_EQ(panStates.front(), ui::GestureState::Began);
  EXPECT_EQ(panStates[1], ui::GestureState::Changed);
  EXPECT_EQ(panStates.back(), ui::GestureState::Ended);

  // A spread from 60 to 120 gives a scale of 2.
  app.pinch({160, 300}, 60, 120);
  EXPECT_NEAR(scale, 2.0, 0.01);

  ASSERT_TRUE(app.doubleTap(screen->pad));
  EXPECT_EQ(doubleTaps, 1);
}

TEST(Harness, AFingerPressedMovedAndReleasedDrivesAPanStepByStep) {
  harness::AppHarness app(harness::kScreen320x480);
  auto screen = std::make_shared<PadScreen>();
  app.start(screen);
  std::vector<ui::GestureState> states;
  graphics::Point moved;
  auto pan = std::make_shared<ui::PanGestureRecognizer>();
  pan->addTarget([&](ui::GestureRecognizer& r) {
    states.push_back(r.state());
    moved = static_cast<ui::PanGestureRecognizer&>(r).translationInView(nullptr);
  });
  screen->pad->addGestureRecognizer(pan);

  // press alone begins nothing; the 40-point move to 60,300 begins the pan.
  app.press({20, 300});
  EXPECT_TRUE(states.empty());
  app.move({60, 300});
  ASSERT_EQ(states, std::vector<ui::GestureState>{ui::GestureState::Began});
  app.move({120, 310});
  EXPECT_EQ(states.back(), ui::GestureState::Changed);
  // Translation is from the press point: 120 minus 20, 310 minus 300.
  EXPECT_EQ(moved, (graphics::Point{100, 10}));
  app.release();
  EXPECT_EQ(states.back(), ui::GestureState::Ended);
  EXPECT_EQ(moved, (graphics::Point{100, 10})) << "lifted where it last was";
}

TEST(Reader, PointsEveryAddressAtItsSimulatorAndLogsInAndOut) {
  harness::Reader reader;
  ASSERT_TRUE(reader.started());
  const auto& sim = reader.sim();
  // Each address the app uses comes from the simulator, and the services and home settings follow
  // the harness.
  EXPECT_EQ(MemFacade::ApiBaseUrl(), sim.apiBaseUrl());
  EXPECT_EQ(MemFacade::ArticleLookupUrl(), sim.commentBaseUrl());
  EXPECT_EQ(MemFacade::AdFeedUrl(), sim.adFeedUrl());
  EXPECT_EQ(foundation::setting("LANXI_SERVICES_URL", ""), sim.servicesUrl());
  EXPECT_EQ(foundation::setting("LANXI_HOME", ""), reader.harness().home());

  MemFacade& facade = MemFacade::shareInstance();
  EXPECT_TRUE(facade.m_vexoNum.empty());
  reader.loggedIn();
  EXPECT_EQ(facade.m_vexoNum, "12345678");
  EXPECT_EQ(facade.m_uin, "o0012345678");
  EXPECT_FALSE(facade.m_key.empty());
  EXPECT_FALSE(facade.VexoNickName.empty());
  // Saved as a login is, so a launch finds it too.
  facade.m_vexoNum.clear();
  // restore reloads the saved login after the field was cleared, and the key is kept in the secret
  // store under its fixed name.
  LoginDefaults::restore();
  EXPECT_EQ(facade.m_vexoNum, "12345678");
  EXPECT_EQ(kits::SecretStore::read(LoginDefaults::kSecretKeyName), facade.m_key);

  reader.loggedOut();
  // After loggedOut the restored login is empty in every field and the secret is gone.
  LoginDefaults::restore();
  for (const std::string* field : {&facade.m_vexoNum, &facade.m_uin, &facade.m_key, &facade.VexoNickName,
                                   &facade.Vexourl, &facade.old_vexoNumber}) {
    EXPECT_TRUE(field->empty()) << *field;
  }
  EXPECT_FALSE(kits::SecretStore::read(LoginDefaults::kSecretKeyName).has_value());
}

// All the tests of a program share one process: what one reader leaves
// behind, the next one never meets.
TEST(Reader, TheNextReaderFindsNothingTheLastOneLeft) {
  std::string firstHome;
  {
    harness::Reader reader;
    firstHome = reader.harness().home();
    reader.loggedIn();
    reader.installApps();
    foundation::UserDefaults::standard().setString("left", std::string("behind"));
    kits::Analytics::startWithAppkey(kits::KitConfig::analyticsAppKey());
    MemFacade::shareInstance().favoritedArr.push_back(std::make_shared<SrvDisCloseData>());
    ui::ImageLoader::shared().setMemoryLimit(1);
    std::make_shared<ui::AlertView>("标题", "留下", std::weak_ptr<ui::AlertViewDelegate>{}, "确定")->show();
    foundation::RunLoop::main().addTimer(std::chrono::hours(1), [] {});
  }
  // Leaving scope destroys the reader, which removes its home, clears the address settings and
  // takes the run loop off its manual clock.
  EXPECT_FALSE(std::filesystem::exists(firstHome));
  EXPECT_EQ(foundation::setting("LANXI_API_BASE_URL", ""), "");
  EXPECT_EQ(foundation::setting("LANXI_SERVICES_URL", ""), "");
  EXPECT_FALSE(foundation::RunLoop::main().manualClock());

  // The next reader gets a fresh home and none of the state left above; apps() stays null because
  // this reader never installed them.
  harness::Reader next;
  EXPECT_NE(next.harness().home(), firstHome);
  const MemFacade& facade = MemFacade::shareInstance();
  EXPECT_TRUE(facade.m_vexoNum.empty());
  EXPECT_TRUE(facade.m_key.empty());
  EXPECT_TRUE(facade.favoritedArr.empty());
  EXPECT_FALSE(foundation::UserDefaults::standard().stringForKey("left"));
  EXPECT_FALSE(kits::Analytics::isStarted());
  EXPECT_EQ(ui::ImageLoader::shared().memoryBytes(), 0u);
  EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
  EXPECT_EQ(foundation::RunLoop::main().pendingTimers(), 0u);
  EXPECT_EQ(next.apps(), nullptr);
  EXPECT_EQ(ui::Application::shared().delegate(), nullptr);
}

namespace {

TEST(Harness, FindsWhatShowsOnScreenWhileAFadeIsStillToCome) {
  harness::AppHarness app;
  auto screen = std::make_shared<PadScreen>();
  app.start(screen);
  // A delayed fade sets the model at once, as on the phone; the reader
  // still sees the caption until the fade runs.
  ui::View::animate(0.5, 1.0, ui::AnimationOptions::None, [&] { screen->caption->setAlpha(0); }, {});
  screen->caption->setText("还在");
  EXPECT_NE(app.findText("还在"), nullptr);
  app.advance(1.25);
  EXPECT_NE(app.findText("还在"), nullptr);
  app.advance(0.5);
  EXPECT_EQ(app.findText("还在"), nullptr);
}

}  // namespace
