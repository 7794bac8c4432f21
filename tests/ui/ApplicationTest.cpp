/*
 * Tests the shared application object: lifecycle events, opened URLs, device tokens and remote
 * notifications all reach the delegate in order, and URLs whose scheme has a registered handler go
 * to that handler on the next turn. It also checks that windows pass key status by level, that the
 * screen's scale follows its size, and that a progress overlay blocks touches until it has faded
 * out.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/ProgressOverlay.h"

using graphics::Rect;

namespace {

// Writes down each call it gets.
class Recorder : public ui::ApplicationDelegate {
 public:
  // Records the launch with the options' why entry, or an empty string when it is absent, and
  // accepts the launch.
  bool didFinishLaunchingWithOptions(ui::Application&, const foundation::Json& options) override {
    calls.push_back("launch " + options.value("why", std::string()));
    return true;
  }
  void willResignActive(ui::Application&) override { calls.push_back("resign"); }
  void didEnterBackground(ui::Application&) override { calls.push_back("background"); }
  void willEnterForeground(ui::Application&) override { calls.push_back("foreground"); }
  void didBecomeActive(ui::Application&) override { calls.push_back("active"); }
  bool openURL(ui::Application&, const std::string& url, const std::string& source) override {
    calls.push_back("open " + url + " from " + source);
    return true;
  }
  void didRegisterForRemoteNotificationsWithDeviceToken(ui::Application&, const std::vector<std::uint8_t>& t) override {
    calls.push_back("token " + std::to_string(t.size()));
  }
  void didReceiveRemoteNotification(ui::Application&, const foundation::Json& info,
                                    const std::function<void(ui::FetchResult)>& done) override {
    calls.push_back("push " + info.value("bl", std::string()));
    // Calls the completion at once, so the FetchResult returned from delivery can be checked.
    done(ui::FetchResult::NewData);
  }
  std::vector<std::string> calls;
};

}  // namespace

TEST_F(UiFixture, ApplicationPassesLifeEventsToItsDelegate) {
  auto recorder = std::make_shared<Recorder>();
  auto& app = ui::Application::shared();
  app.setDelegate(recorder);
  // Launch is followed by active; going to the background passes through resign first, and coming
  // back goes through foreground and then active, which gives the order checked below.
  EXPECT_TRUE(app.launch({{"why", "push"}}));
  app.enterBackground();
  app.becomeActive();
  EXPECT_TRUE(app.deliverOpenURL("rvloginQN://ok", "com.example.other"));
  // Only the token's length is recorded, so 3 bytes become token 3.
  app.deliverDeviceToken({1, 2, 3});
  EXPECT_EQ(app.deliverRemoteNotification({{"bl", "42"}}), ui::FetchResult::NewData);
  EXPECT_EQ(recorder->calls,
            (std::vector<std::string>{"launch push", "active", "resign", "background", "foreground", "active",
                                      "open rvloginQN://ok from com.example.other", "token 3", "push 42"}));
  EXPECT_EQ(app.applicationState(), ui::ApplicationState::Active);
}

TEST_F(UiFixture, OpenURLGoesToTheSchemesHandlerOnTheNextTurnAndIsRecorded) {
  auto& app = ui::Application::shared();
  std::vector<std::string> handled;
  app.setURLHandler("weixin", [&](const std::string& url) { handled.push_back(url); });
  EXPECT_TRUE(app.openURL("WeiXin://app/share"));
  // Nothing has been handled yet; delivery waits for the next run-loop turn.
  EXPECT_TRUE(handled.empty());
  turn();
  EXPECT_EQ(handled, (std::vector<std::string>{"WeiXin://app/share"}));
  // No handler exists for itms-apps, so the URL cannot be opened and openURL returns false, but
  // the attempt is still recorded.
  EXPECT_FALSE(app.canOpenURL("itms-apps://itunes.example/app"));
  EXPECT_FALSE(app.openURL("itms-apps://itunes.example/app"));
  EXPECT_EQ(app.openedURLs().back(), "itms-apps://itunes.example/app");
}

TEST_F(UiFixture, KeyWindowGoesBackWhenTheTopOneLeavesAndRootViewsFillTheWindow) {
  auto alert = std::make_shared<ui::Window>();
  // Above the alert level, so making this window key takes key status from the fixture's window.
  alert->setWindowLevel(ui::Window::kLevelAlert + 1);
  alert->makeKeyAndVisible();
  EXPECT_TRUE(alert->isKeyWindow());
  EXPECT_FALSE(window->isKeyWindow());
  // Hiding the top window hands key status back to the visible window below it.
  alert->setHidden(true);
  EXPECT_TRUE(window->isKeyWindow());
  alert->makeKeyAndVisible();
  alert.reset();  // let go: off the screen, and the key goes back
  EXPECT_TRUE(window->isKeyWindow());
  // Releasing the window also drops it from the application's list, leaving only the fixture's
  // window.
  EXPECT_EQ(ui::Application::shared().windows().size(), 1u);

  // A root view fills the window until the next one takes its place.
  auto first = std::make_shared<ui::View>(), second = std::make_shared<ui::View>();
  window->setRootView(first);
  EXPECT_EQ(first->frame(), window->bounds());
  window->setRootView(second);
  EXPECT_EQ(first->superview(), nullptr);
  EXPECT_EQ(second->superview(), window.get());

  auto& screen = ui::Screen::main();
  // A 414 by 736 screen gets scale 3 and 320 by 480 gets scale 2; the application frame leaves out
  // the top 20 points, so 736 − 20 = 716.
  screen.configure(414, 736);
  EXPECT_EQ(screen.scale(), 3);
  EXPECT_EQ(screen.applicationFrame(), (Rect{0, 20, 414, 716}));
  screen.configure(320, 480);
  EXPECT_EQ(screen.scale(), 2);
}

TEST_F(UiFixture, ProgressOverlayCoversTheViewUntilItHasFadedOut) {
  auto page = std::make_shared<ui::View>(Rect{0, 0, 375, 600});
  window->addSubview(page);
  auto overlay = ui::ProgressOverlay::showOn(*page, true);
  overlay->setLabelText("正在上传");
  EXPECT_TRUE(overlay->spinner()->isAnimating());
  EXPECT_EQ(overlay->frame(), page->bounds());
  EXPECT_EQ(window->hitTest({100, 100}), overlay);  // the page beneath takes no touches
  window->layoutIfNeeded();
  // The box is centred across the 375-wide page at 187.5, and it is taller than the spinner and
  // label stacked together.
  EXPECT_NEAR(overlay->box()->center().x, 187.5, 1e-9);
  EXPECT_GT(overlay->box()->frame().height(), overlay->spinner()->frame().height() + overlay->label()->frame().height());

  EXPECT_TRUE(ui::ProgressOverlay::hideFrom(*page, true));
  // Returns false when the overlay is already fading out.
  EXPECT_FALSE(ui::ProgressOverlay::hideFrom(*page, true));  // already going
  // The overlay leaves its superview only after the whole fade has run.
  advance(ui::ProgressOverlay::kFadeDuration);
  EXPECT_EQ(overlay->superview(), nullptr);
}
