/*
 * Drives the tips tab's round publish menu through the TipsTab fixture against the portal
 * simulator. Each test starts with the tab opened and its first page settled, taps the entry
 * picture to spread the three satellites, then taps a satellite, the mask or the entry again and
 * checks what the stack pushes or presents. The gated cases rewrite MemFacade's nickname, number
 * and uin before every tap, all three each time, so no case inherits the last one's login. The
 * activity test counts requests to the activity path so each reappearance waits for its own
 * answer.
 */
#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "platform/ui/Application.h"
#include "publish/PublishDiscloseViewController.h"
#include "shell/LoginViewController.h"
#include "tips/MyDiscloseViewController.h"
#include "tips/TipsTab.h"

using namespace tipstab;

namespace {

// Setting up opens the tab and settles its first load, so every test begins with a filled list and
// the menu closed.
class TipsMenu : public TipsTab {
 protected:
  void SetUp() override {
    TipsTab::SetUp();
    open();
    settle();
  }
  // True only when none of the three satellites is hidden; a single hidden one counts as closed.
  bool satellitesShown() const {
    return !menuImage("publish_disclose")->isHidden() && !menuImage("phone_disclose")->isHidden() &&
           !menuImage("my_disclose")->isHidden();
  }
  graphics::Point entryCentre() const { return menuImage("disclose")->frame().center(); }
  // Half a second lets the spread finish before the diffuse state is read. A failed ASSERT here
  // returns from this helper only, not from the calling test.
  void openMenu() {
    ASSERT_TRUE(h.tap(menuImage("disclose")));
    h.advance(0.5);
    ASSERT_TRUE(tab->isDiscloseViewDiffuse());
  }
  std::shared_ptr<ui::ViewController> top() const { return stack->topViewController(); }
  // The login screen is presented over the stack rather than pushed, so it is read from
  // presentedViewController.
  std::shared_ptr<LoginViewController> loginShown() const {
    return std::dynamic_pointer_cast<LoginViewController>(stack->presentedViewController());
  }
};

}  // namespace

TEST_F(TipsMenu, TheEntryOpensAndClosesTheMenuAndTheMaskOrASatelliteCloseIt) {
  EXPECT_EQ(menuImage("disclose")->frame(), (graphics::Rect{15, 667 - 178, 45, 45}));
  EXPECT_FALSE(satellitesShown());
  openMenu();
  EXPECT_FALSE(mask()->isHidden());
  EXPECT_EQ(mask()->frame(), (graphics::Rect{0, 0, 375, 647}));
  EXPECT_TRUE(satellitesShown());
  const auto mid = entryCentre();
  // Spread offsets from the entry's centre: publish 60 to the right, phone 50 right and 50 up, my
  // tips 60 up.
  EXPECT_EQ(menuImage("publish_disclose")->center(), (graphics::Point{mid.x + 60, mid.y}));
  EXPECT_EQ(menuImage("phone_disclose")->center(), (graphics::Point{mid.x + 50, mid.y - 50}));
  EXPECT_EQ(menuImage("my_disclose")->center(), (graphics::Point{mid.x, mid.y - 60}));

  ASSERT_TRUE(h.tap(menuImage("disclose")));
  h.advance(0.5);
  EXPECT_FALSE(tab->isDiscloseViewDiffuse());
  EXPECT_TRUE(mask()->isHidden());
  EXPECT_FALSE(satellitesShown());

  openMenu();
  ASSERT_TRUE(h.tap(mask()));
  h.advance(0.5);
  EXPECT_FALSE(tab->isDiscloseViewDiffuse());
  EXPECT_TRUE(mask()->isHidden());
  // Closing brings the satellites back to the entry's centre, so "my_disclose" shares the entry's
  // centre.
  EXPECT_EQ(menuImage("my_disclose")->center(), entryCentre());  // beneath the entry, which covers it

  openMenu();
  ASSERT_TRUE(h.tap(menuImage("phone_disclose")));
  h.advance(0.5);
  EXPECT_FALSE(tab->isDiscloseViewDiffuse());
  EXPECT_TRUE(mask()->isHidden());
}

// Publish and my tips open for a nickname, log in without a number and
// otherwise do nothing but close the menu.
TEST_F(TipsMenu, TheGatedEntriesOpenLogInOrDoNothing) {
  // opens means the screen is pushed; login means the menu itself presents the login screen.
  struct Case {
    std::string nick, number;
    bool opens, login;
  } cases[] = {
      {"岚汐读者", "12345678", true, false},
      {"岚汐读者", "", true, false},
      {"", "", false, true},
      {"", "12345678", false, false},
  };
  for (const bool myTips : {false, true}) {
    for (const auto& c : cases) {
      const std::string label = (myTips ? "my tips " : "publish ") + c.nick + "/" + c.number;
      auto& facade = MemFacade::shareInstance();
      facade.VexoNickName = c.nick;
      facade.m_vexoNum = c.number;
      // The uin follows the number: "12345678" gives "o0012345678", and an empty number leaves the
      // uin empty.
      facade.m_uin = c.number.empty() ? "" : "o00" + c.number;
      openMenu();
      ASSERT_TRUE(h.tap(myTips ? menuImage("my_disclose") : menuImage("publish_disclose")));
      h.advance(1);
      EXPECT_TRUE(mask()->isHidden());
      const bool opened = myTips ? std::dynamic_pointer_cast<MyDiscloseViewController>(top()) != nullptr
                                 : std::dynamic_pointer_cast<PublishDiscloseViewController>(top()) != nullptr;
      EXPECT_EQ(opened, c.opens) << label;
      // The compose screen and my tips ask for their own login on arrival
      // without a number.
      const bool composeLogin = c.opens && c.number.empty();
      // A login may come from the menu (no nickname, no number) or from the opened screen itself
      // when the number is empty.
      EXPECT_EQ(loginShown() != nullptr, c.login || composeLogin) << label;
      // Dismissed without animation so the next case starts with nothing presented.
      if (auto login = loginShown()) login->dismissViewController(false);
      h.advance(1);
      if (opened) {
        EXPECT_TRUE(top()->hidesBottomBarWhenPushed());
        // Popped so the next case's openMenu finds the tab's own menu on top.
        stack->popViewControllerAnimated(false);
      }
      h.advance(1);
    }
  }
}

TEST_F(TipsMenu, ALoginAskedForByMyTipsContinuesToMyTips) {
  // The application gets an AppDelegate and the reader's apps are installed before the menu opens,
  // so the login flow has them when it runs.
  auto app = std::make_shared<AppDelegate>();
  ui::Application::shared().setDelegate(app);
  reader.installApps();
  openMenu();
  ASSERT_TRUE(h.tap(menuImage("my_disclose")));
  h.advance(ui::ViewController::kPresentationDuration);
  ASSERT_TRUE(loginShown());
  ASSERT_TRUE(h.tapText("Vexo登录"));
  // The login is done once MemFacade holds a number; only then is the stack checked for my tips.
  ASSERT_TRUE(h.runUntil([&] { return !MemFacade::shareInstance().m_vexoNum.empty(); }));
  h.advance(1);
  EXPECT_EQ(loginShown(), nullptr);
  auto mine = std::dynamic_pointer_cast<MyDiscloseViewController>(top());
  ASSERT_TRUE(mine);
  EXPECT_TRUE(h.findText("我的报料"));
}

// The activity button after each appearance's answer.
TEST_F(TipsMenu, TheActivityButtonFollowsEachAnswer) {
  // Starts at the requests already made; each appearAgain raises it by one, so its wait ends only
  // on that appearance's own request.
  std::size_t asked = sim.requestsTo(kActivityPath).size();
  auto appearAgain = [&](std::optional<portalsim::ScriptedAnswer> scripted) {
    if (scripted) sim.script(kActivityPath, *scripted);
    // Pushing and popping a plain controller makes the tab appear again, which sends a fresh
    // activity request.
    stack->pushViewController(std::make_shared<ui::ViewController>(), false);
    h.advance(1);
    stack->popViewControllerAnimated(false);
    h.advance(1);
    ++asked;
    EXPECT_TRUE(h.runUntil([&] { return sim.requestsTo(kActivityPath).size() >= asked; }));
    ASSERT_TRUE(h.runUntilRoadIdle());
  };
  auto buttons = [&] {
    int n = 0;
    for (const auto& v : tab->view()->subviews()) {
      // Any button left at the activity's place counts, the current one or not.
      if (std::dynamic_pointer_cast<ui::Button>(v) && v->center() == graphics::Point{375 - 64 + 27, 223.5 + 27}) {
        ++n;
      }
    }
    return n;
  };
  const std::string running = R"({"status": 1, "title": "春日随手拍", "url": "http://a.example/x"})";

  ASSERT_TRUE(h.runUntil([&] { return gift() != nullptr; }));  // the sample activity runs
  appearAgain(answer(running));
  EXPECT_EQ(buttons(), 1);
  EXPECT_EQ(tab->giftTitle(), "春日随手拍");
  EXPECT_EQ(tab->giftUrl(), "http://a.example/x");
  appearAgain(answer(R"({"status": 0})"));
  EXPECT_EQ(buttons(), 0);
  EXPECT_EQ(gift(), nullptr);
  appearAgain(answer(running));
  // A failed request keeps the button left by the previous running answer; the array answer after
  // it removes the button.
  appearAgain(failure());
  EXPECT_EQ(buttons(), 1);
  appearAgain(answer(R"([1, 2])"));
  EXPECT_EQ(buttons(), 0);
}
