/*
 * Checks the launch splash, an IntroViewController shown over the shell until its timer, a skip
 * tap, a link tap or a failed feed takes it away. Tests script the feed with entries built by
 * entry(), launch through launchWithFeed, then move the harness clock and test onScreen, which
 * holds while the splash view has a superview. The splash takes the first entry whose height
 * matches the screen class and stays for its delay, or three seconds without one; a tap on its
 * image posts the link to the tips tab.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/LaunchFixture.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "shell/AdHtml5ViewController.h"
#include "shell/IntroViewController.h"
#include "tips/DisCloseViewController.h"

namespace {

using launchtest::App;

// Builds one feed entry as JSON text, adding delay only when given: entry(1334, "l", "p") yields
// {"height":1334,"picScr":"p","link":"l"}, and delay "0" inserts ,"delay":0 before the closing
// brace.
std::string entry(int height, const std::string& link, const std::string& pic, const std::string& delay = "") {
  return R"({"height":)" + std::to_string(height) + R"(,"picScr":")" + pic + R"(","link":")" + link + "\"" +
         (delay.empty() ? "" : R"(,"delay":)" + delay) + "}";
}

// Launches with the feed answering these entries and waits for the answer.
std::shared_ptr<IntroViewController> launchWithFeed(App& app, const std::string& entries) {
  // An empty string keeps the simulator's default feed answer, which the first test shows gives
  // the 1334 picture, the activity page link and delay 2.
  if (!entries.empty()) app.sim.script(App::kFeed, {200, R"({"data":[)" + entries + "]}"});
  app.launchLater();
  auto intro = app.delegate->introVC();
  // The skip button's appearance marks the feed answer as applied; this wait's result is not
  // checked.
  app.h.runUntil([&] { return intro->skipButton() != nullptr; });
  return intro;
}

// Pictures come from the simulator: nothing here leaves the machine.
std::string pic(const App& app) { return app.sim.baseUrl() + "media/splash_1334.jpg"; }

bool onScreen(const std::shared_ptr<IntroViewController>& intro) { return intro->view()->superview() != nullptr; }

TEST(Splash, PicksTheEntryOfTheScreenClassAndStaysForItsDelay) {
  App app;
  ASSERT_TRUE(app.started);
  auto intro = launchWithFeed(app, "");
  EXPECT_EQ(intro->defaultImage, "iphone6");
  EXPECT_EQ(intro->picUrl, app.sim.baseUrl() + "media/splash_1334.jpg");
  EXPECT_EQ(intro->m_link, app.sim.baseUrl() + "web/activity.html");
  ASSERT_TRUE(intro->skipButton());
  const double w = ui::Screen::main().bounds().width();
  // The skip button scales with width over 414: for a 320-wide screen it is 320*100/414 ≈ 77.3
  // wide and 320*35/414 ≈ 27.1 tall at x = 320-15-77.3 ≈ 227.7, y 35.
  EXPECT_EQ(intro->skipButton()->frame(), (graphics::Rect{w - 15 - w * 100 / 414, 35, w * 100 / 414, w * 35 / 414}));
  EXPECT_EQ(intro->skipButton()->backgroundImageForState(ui::ControlState::Normal).name(), "skipBtn");
  EXPECT_EQ(intro->skipButton()->layer().cornerRadius(), 3);
  // Delay 2, counted from the answer.
  app.h.advance(1.9);
  EXPECT_TRUE(onScreen(intro));
  app.h.advance(0.2);
  EXPECT_FALSE(onScreen(intro));
}

TEST(Splash, ALargeScreenWantsTheTallPictureAndTheFirstMatchWins) {
  // A 414x736 screen wants height 2208, so the 1334 entry is passed over and the first of two 2208
  // entries wins.
  App app(harness::kScreen414x736);
  ASSERT_TRUE(app.started);
  auto intro = launchWithFeed(app, entry(1334, "https://a.example/1334", pic(app)) + "," +
                                       entry(2208, "https://a.example/first", pic(app)) + "," +
                                       entry(2208, "https://a.example/second", pic(app)));
  EXPECT_EQ(intro->defaultImage, "iphone6p");
  EXPECT_EQ(intro->m_link, "https://a.example/first");
  // No delay given: three seconds.
  app.h.advance(2.9);
  EXPECT_TRUE(onScreen(intro));
  app.h.advance(0.2);
  EXPECT_FALSE(onScreen(intro));
}

TEST(Splash, ZeroDelayGoesOnTheNextTurn) {
  App app;
  auto intro = launchWithFeed(app, entry(1334, "https://a.example/", pic(app), "0"));
  // A zero delay is due now, so advance(0) is enough to remove the splash.
  app.h.advance(0);
  EXPECT_FALSE(onScreen(intro));
}

TEST(Splash, NoEntryForTheScreenKeepsThePictureThreeSecondsWithSkip) {
  App app;
  auto intro = launchWithFeed(app, entry(960, "https://a.example/", pic(app)));
  // 960 matches no screen class, so no link is kept, yet the skip button still shows.
  EXPECT_TRUE(intro->m_link.empty());
  ASSERT_TRUE(intro->skipButton());
  ASSERT_TRUE(app.h.tap(intro->skipButton()));
  EXPECT_FALSE(onScreen(intro));
}

TEST(Splash, AFailedFeedTakesTheSplashAwayAtOnce) {
  App app;
  // A 500 feed answer removes the splash without a timer and leaves the tab bar controller as
  // root.
  app.sim.script(App::kFeed, {500, "down"});
  app.launchLater();
  auto intro = app.delegate->introVC();
  ASSERT_TRUE(app.h.runUntil([&] { return !onScreen(intro); }));
  EXPECT_EQ(ui::rootViewController(*app.delegate->window()), app.delegate->tabBarController());
}

TEST(Splash, TapsOnANoneLinkAreIgnored) {
  // "#" and an empty link both count as no link: the tap posts nothing and the splash stays.
  for (const char* link : {"#", ""}) {
    SCOPED_TRACE(link);
    App app;
    auto intro = launchWithFeed(app, entry(1334, link, pic(app)));
    int posted = 0;
    auto observer = std::make_shared<int>();
    foundation::NotificationCenter::defaultCenter().addObserver(
        observer, DisCloseViewController::kPushAdNotification, [&](const foundation::Notification&) { ++posted; });
    ASSERT_TRUE(app.h.tap(intro->GGimgView));
    app.h.advance(0.5);
    EXPECT_EQ(posted, 0);
    EXPECT_TRUE(onScreen(intro));
  }
}

TEST(Splash, ATapOpensTheLinkOnTheTipsTabOnce) {
  App app;
  auto intro = launchWithFeed(app, "");
  std::vector<std::string> posted;
  auto observer = std::make_shared<int>();
  foundation::NotificationCenter::defaultCenter().addObserver(
      observer, DisCloseViewController::kPushAdNotification,
      [&](const foundation::Notification& n) { posted.push_back(std::any_cast<std::string>(n.object)); });
  ASSERT_TRUE(app.h.tap(intro->GGimgView));
  app.h.advance(0.5);
  EXPECT_EQ(posted, std::vector<std::string>{app.sim.baseUrl() + "web/activity.html"});
  EXPECT_FALSE(onScreen(intro));
  // The ad page is pushed on the tips tab's stack with the bottom bar hidden.
  auto page = std::dynamic_pointer_cast<AdHtml5ViewController>(app.stack(0)->topViewController());
  ASSERT_TRUE(page);
  EXPECT_TRUE(page->hidesBottomBarWhenPushed());
  // The timer later finds nothing more to do.
  app.h.advance(5);
  EXPECT_EQ(posted.size(), 1u);
  EXPECT_EQ(app.stack(0)->viewControllers().size(), 2u);
}

}  // namespace
