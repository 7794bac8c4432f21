#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "api/MemFacade.h"
#include "app/AppDelegate.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kits/Analytics.h"
#include "platform/kits/KitConfig.h"
#include "platform/kits/SecretStore.h"
#include "platform/kits/StandInApps.h"
#include "platform/kits/VexoLoginKit.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "shell/LoginDefaults.h"
#include "shell/LoginKitClient.h"
#include "shell/LoginViewController.h"
#include "shell/PrefixedUin.h"
#include "support/ReaderFixture.h"
#include "widgets/ColorExtend.h"

namespace {

using kits::StandInApps;

// Accounts below 10000 stay plain digits; from 10000 up they get an "o" and are zero-padded to ten
// digits, so 12345 becomes o0000012345 while 9999 stays 9999. The largest 32-bit value,
// 4294967295, fills all ten digits.
TEST(PrefixedUinTest, FiveToTenDigitsBecomeElevenCharacters) {
  struct Row {
    std::uint32_t account;
    const char* uin;
  };
  for (const Row& row : {Row{1, "1"}, Row{12, "12"}, Row{123, "123"}, Row{1234, "1234"}, Row{12345, "o0000012345"},
                         Row{123456, "o0000123456"}, Row{1234567, "o0001234567"}, Row{12345678, "o0012345678"},
                         Row{123456789, "o0123456789"}, Row{1234567890, "o1234567890"}, Row{4294967295u, "o4294967295"},
                         Row{10000, "o0000010000"}, Row{9999, "9999"}, Row{0, "0"}}) {
    EXPECT_EQ(PrefixedUin(row.account), row.uin) << row.account;
  }
}

// A screen behind the login gate: counts the continuations and notes
// whether the login screen had gone by then.
class Requester : public BaseViewController, public loginByVexosdkDelegate {
 public:
  // Each call is counted so a test can prove the continuation ran exactly once, or not at all.
  void loginSuccess() override {
    ++calls;
    // The presentation belongs to the outermost container.
    auto nav = navigationController();
    // True only if the screen has a navigation controller and nothing is still presented on it at
    // the moment of the call.
    loginGoneAtCall = nav && !nav->presentedViewController();
  }
  int calls = 0;
  bool loginGoneAtCall = false;
};

struct LoginState {
  std::string num, uin, key, nick, url;
  // A snapshot of the five login fields in the facade, compared before and after a login attempt.
  static LoginState now() {
    const MemFacade& f = MemFacade::shareInstance();
    return {f.m_vexoNum, f.m_uin, f.m_key, f.VexoNickName, f.Vexourl};
  }
  bool operator==(const LoginState&) const = default;
};

class LoginViewControllerTest : public harness::ReaderFixture {
 protected:
  void SetUp() override {
    ReaderFixture::SetUp();
    reader.loggedOut();
    // Analytics is started here so that a successful login reports its account to the analytics
    // service, which one test waits for.
    kits::Analytics::startWithAppkey(kits::KitConfig::analyticsAppKey());
    ui::Application::shared().setDelegate(app);
    reader.installApps();
    // The requester starts first and becomes the login screen's delegate; the screen is then
    // presented over it, and advancing by the presentation duration lets the presentation finish
    // before any test taps.
    harness.start(requester);
    login->setDelegate(requester);
    requester->presentViewController(login, true);
    harness.advance(ui::ViewController::kPresentationDuration);
  }
  // The account service's answer for the account the stand-in account app signs in.
  void scriptAccount(std::uint32_t account, const std::vector<foundation::Json>& signatures,
                     std::chrono::milliseconds delay = std::chrono::milliseconds(0)) {
    apps()->setAccount(std::to_string(account));
    sim.script("/services/account/signatures", {.body = foundation::Json{{"ret", 0},
                                                                         {"account", account},
                                                                         {"nickname", "岚汐读者"},
                                                                         {"avatar", "http://img.example/a.png"},
                                                                         {"signatures", signatures}}
                                                             .dump(),
                                                    .delay = delay});
  }
  static foundation::Json signature(const std::string& name, const std::string& value) {
    // Each signature's description and key are derived from its name, which is why the log checks
    // search for "description" and "-key" as leaked text.
    return {{"name", name}, {"desc", name + " description"}, {"key", name + "-key"}, {"value", value}};
  }
  bool loginShown() const { return login->presentingViewController() != nullptr; }
  std::size_t signatureExchanges() const {
    std::size_t posts = 0;
    // Only POST requests count as exchanges; the bool adds 0 or 1 per request.
    for (const auto& request : sim.requestsTo("/services/account/signatures")) posts += request.method == "POST";
    return posts;
  }
  // Taps the login button and waits until the account app has answered.
  void tapLoginAndWaitForAnswer() {
    ASSERT_TRUE(harness.tapText("Vexo登录"));
    // This waits for the account app's answer, not for the login to be stored, so callers that
    // need the facade filled wait again.
    ASSERT_TRUE(harness.runUntil([&] { return !apps()->answered().empty(); }));
  }
  bool alertShows(const std::string& message) const {
    for (const auto& alert : ui::AlertView::visibleAlerts()) {
      if (alert->message() == message) return true;
    }
    return false;
  }

  const std::shared_ptr<StandInApps>& apps() const { return reader.apps(); }

  foundation::LogCapture logs;
  harness::AppHarness& harness = reader.harness();
  // Its open-URL router hands the account app's answer to the login screen.
  std::shared_ptr<AppDelegate> app = std::make_shared<AppDelegate>();
  std::shared_ptr<Requester> requester = std::make_shared<Requester>();
  std::shared_ptr<LoginViewController> login = std::make_shared<LoginViewController>();
};

TEST_F(LoginViewControllerTest, PageClaimsTheNextUrlAndIsLaidOutOverTheWholeWindow) {
  // Presenting the screen claims the next URL: the delegate's share style reads 5 and its
  // quick-login delegate points at this screen.
  EXPECT_EQ(app->shareStyle(), 5);
  EXPECT_EQ(app->quickLoginDelegate().get(), static_cast<qucikLoginSuccesss*>(login.get()));
  const double w = ui::Screen::main().applicationFrame().width();
  // Presented modally, the page covers the window: its own top bar sits under the status bar.
  EXPECT_EQ(login->view()->frame(), harness.window()->bounds());
  EXPECT_EQ(login->view()->backgroundColor(), getColor("f8f8f8"));

  auto title = std::dynamic_pointer_cast<ui::Label>(harness.findText("岚汐报事"));
  ASSERT_TRUE(title);
  // The title sits 20 points down, under the status bar, inside a 64-point top bar.
  EXPECT_EQ(title->frame(), (graphics::Rect{0, 20, w, 44}));
  EXPECT_EQ(title->textColor(), graphics::Color::white());
  EXPECT_EQ(title->font().pointSize(), 20);
  ASSERT_TRUE(title->superview());
  EXPECT_EQ(title->superview()->frame(), (graphics::Rect{0, 0, w, 64}));
  EXPECT_EQ(title->superview()->backgroundColor(), getColor("34adfe"));

  auto cancel = harness.find<ui::Button>([](const ui::Button& b) { return b.currentTitle() == "取消"; });
  ASSERT_TRUE(cancel);
  EXPECT_EQ(cancel->frame(), (graphics::Rect{20, 27, 40, 25}));
  EXPECT_EQ(cancel->layer().borderWidth(), 1);
  EXPECT_EQ(cancel->layer().borderColor(), graphics::Color::white());
  EXPECT_EQ(cancel->layer().cornerRadius(), 5);

  auto person = harness.find<ui::ImageView>([](const ui::ImageView& v) { return v.image().name() == "person"; });
  ASSERT_TRUE(person);
  // (w-95)/2 centres the 95-point picture horizontally.
  EXPECT_EQ(person->frame(), (graphics::Rect{(w - 95) / 2, 152, 95, 95}));

  auto hint = std::dynamic_pointer_cast<ui::Label>(harness.findText("——支持Vexo快捷登录——"));
  ASSERT_TRUE(hint);
  EXPECT_EQ(hint->frame(), (graphics::Rect{0, 257, w, 20}));
  EXPECT_EQ(hint->textColor(), getColor("c8c8c8"));
  EXPECT_EQ(hint->font().pointSize(), 16);

  const auto& button = login->quickLoginBtn();
  ASSERT_TRUE(button);
  // The button is inset 80 points on each side, so its width is w-160; on a 320-point screen that
  // is 160.
  EXPECT_EQ(button->frame(), (graphics::Rect{80, 334, w - 160, 48}));
  EXPECT_EQ(button->backgroundColor(), getColor("12b7f5"));
  EXPECT_EQ(button->currentTitle(), "Vexo登录");
  EXPECT_EQ(button->titleLabel()->font().pointSize(), 18);
  EXPECT_EQ(button->imageForState(ui::ControlState::Normal).name(), "whiteVexo");
  EXPECT_EQ(button->imageForState(ui::ControlState::Highlighted).name(), "whiteVexo");
  EXPECT_EQ(button->titleEdgeInsets(), (graphics::EdgeInsets{0, 15, 0, 0}));
  EXPECT_EQ(button->layer().cornerRadius(), 3);
  EXPECT_TRUE(button->layer().masksToBounds());
}

TEST_F(LoginViewControllerTest, ApprovedLoginIsStoredThenTheRequesterCarriesOn) {
  // An old number is set first so the test can show that a login leaves it alone.
  foundation::UserDefaults::standard().setString(LoginDefaults::kOldNumber, "777");
  // Of the two signatures, only the one named SKEY becomes the key; the A2 value must not appear
  // in any log line.
  scriptAccount(12345, {signature("A2", "A2-SECRET-VALUE"), signature("SKEY", "@SkeyValue1")});
  tapLoginAndWaitForAnswer();
  // The facade's number becoming non-empty marks the login as stored.
  ASSERT_TRUE(harness.runUntil([] { return !MemFacade::shareInstance().m_vexoNum.empty(); }));

  EXPECT_EQ(LoginState::now(),
            (LoginState{"12345", "o0000012345", "@SkeyValue1", "岚汐读者", "http://img.example/a.png"}));
  // The continuation waits for the login screen to go.
  EXPECT_EQ(requester->calls, 0);
  // Once the dismissal has run its full duration, the requester is called once, with the screen
  // already gone.
  harness.advance(ui::ViewController::kPresentationDuration);
  EXPECT_EQ(requester->calls, 1);
  EXPECT_TRUE(requester->loginGoneAtCall);
  EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());

  // Saved: the key in the secret store only.
  auto& defaults = foundation::UserDefaults::standard();
  defaults.reload();
  EXPECT_EQ(defaults.stringForKey("vexoNum"), "12345");
  EXPECT_EQ(defaults.stringForKey("vexoUin"), "o0000012345");
  EXPECT_EQ(defaults.stringForKey("vexonickName"), "岚汐读者");
  EXPECT_EQ(defaults.stringForKey("vexoUrl"), "http://img.example/a.png");
  EXPECT_EQ(defaults.stringForKey("vexosKey"), "");
  EXPECT_EQ(defaults.stringForKey("old_vexoNumber"), "777");  // a login leaves it alone
  EXPECT_EQ(kits::SecretStore::read(LoginDefaults::kSecretKeyName), "@SkeyValue1");

  // What went out: the login to the account app, the exchange, the analytics account.
  const auto asked = apps()->received(StandInApps::App::account);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].field("appid"), kits::KitConfig::loginAppId());
  // The bitmap sent to the account app is 0x1010E0 written in decimal.
  EXPECT_EQ(asked[0].field("bitmap"), std::to_string(0x1010E0));
  EXPECT_EQ(asked[0].field("scheme"), "rvloginQN");
  EXPECT_EQ(signatureExchanges(), 1u);
  // The analytics report goes out later than the login, so it is awaited.
  ASSERT_TRUE(harness.runUntil([&] { return !sim.requestsTo("/services/analytics/report").empty(); }));
  EXPECT_EQ(sim.requestsTo("/services/analytics/report")[0].field("account"), "12345");

  // Nothing secret in the log: no signature values, descriptions or keys, no query.
  EXPECT_TRUE(logs.contains("url:rvloginQN://login"));
  EXPECT_TRUE(logs.contains("login succes.."));
  EXPECT_TRUE(logs.contains("signame====SKEY"));
  for (const auto& line : logs.lines()) {
    for (const char* secret : {"@SkeyValue1", "A2-SECRET-VALUE", "description", "-key", "state="}) {
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
    // A logged URL must not carry a query string.
    if (line.rfind("url:", 0) == 0) {
      EXPECT_EQ(line.find('?'), std::string::npos) << line;
    }
  }
}

TEST_F(LoginViewControllerTest, FirstOfTwoLoginKeysWins) {
  // With two SKEY signatures the first value wins; account 1234 is below 10000, so its uin equals
  // the number.
  scriptAccount(1234, {signature("SKEY", "first"), signature("SKEY", "second")});
  tapLoginAndWaitForAnswer();
  ASSERT_TRUE(harness.runUntil([] { return !MemFacade::shareInstance().m_vexoNum.empty(); }));
  EXPECT_EQ(LoginState::now(), (LoginState{"1234", "1234", "first", "岚汐读者", "http://img.example/a.png"}));
}

TEST_F(LoginViewControllerTest, FailedLoginsAlertAndChangeNothing) {
  struct Row {
    const char* what;
    std::function<void()> script;
  };
  // Three ways to fail: the account app refuses; the service answers with signatures for account
  // 55555 although 12345 was signed in; or no SKEY signature comes back.
  const Row rows[] = {
      {"refused by the account app", [&] { apps()->setAnswer(StandInApps::App::account, StandInApps::Answer::fail); }},
      {"signatures of another account",
       [&] {
         scriptAccount(12345, {signature("SKEY", "k")});
         sim.script("/services/account/signatures",
                    {.body = R"({"ret":0,"account":55555,"signatures":[{"name":"SKEY","value":"k"}]})"});
       }},
      {"no login key", [&] { scriptAccount(12345, {signature("A2", "a2")}); }},
  };
  // A previous reader's login stays as it was.
  MemFacade& facade = MemFacade::shareInstance();
  facade.m_vexoNum = "999999";
  facade.m_uin = "o0000999999";
  facade.m_key = "@previous";
  // Saving puts a previous login into the secret store and the defaults, so each row can check
  // that neither changed.
  LoginDefaults::saveLogin();
  const LoginState before = LoginState::now();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Alerts are reset for each row, so the wait below finds only this row's alert.
    ui::AlertView::reset();
    row.script();
    const std::size_t answers = apps()->answered().size();
    ASSERT_TRUE(harness.tapText("Vexo登录"));
    ASSERT_TRUE(harness.runUntil([&] { return alertShows("登陆失败"); }));
    // Each tap must produce exactly one more answer from the account app.
    EXPECT_EQ(apps()->answered().size(), answers + 1);
    harness.advance(1);
    EXPECT_EQ(LoginState::now(), before);
    EXPECT_EQ(kits::SecretStore::read(LoginDefaults::kSecretKeyName), "@previous");
    EXPECT_EQ(foundation::UserDefaults::standard().stringForKey("vexoNum"), "999999");
    EXPECT_TRUE(loginShown());
    EXPECT_FALSE(login->isLoginPending());
    EXPECT_EQ(requester->calls, 0);
    // Restores approval and drops the scripts, so the next row starts from the default setup.
    apps()->setAnswer(StandInApps::App::account, StandInApps::Answer::approve);
    sim.clearScripts();
  }
}

TEST_F(LoginViewControllerTest, CancelDismissesAndALateAnswerIsIgnored) {
  // The account app takes its time, so the reader cancels first.
  scriptAccount(12345, {signature("SKEY", "late")}, std::chrono::milliseconds(300));
  ASSERT_TRUE(harness.tapText("Vexo登录"));
  ASSERT_TRUE(harness.tapText("取消"));
  // Cancelling clears the pending login at once, before the dismissal finishes.
  EXPECT_FALSE(login->isLoginPending());
  harness.advance(ui::ViewController::kPresentationDuration);
  EXPECT_FALSE(loginShown());
  // The dismissal releases the claim on URLs: the quick-login delegate is empty, while the share
  // style still reads 5.
  EXPECT_FALSE(app->quickLoginDelegate());
  EXPECT_EQ(app->shareStyle(), 5);
  EXPECT_TRUE(logs.contains("loginViewController dissmiss"));

  // The account app answers after all: the router takes it and nothing happens,
  // nor when the screen itself is handed the URL.
  ASSERT_TRUE(harness.runUntil([&] { return !apps()->answered().empty(); }));
  // Handing the URL straight to the screen still returns true, but with no pending login no
  // exchange follows.
  EXPECT_TRUE(login->quickLoginSuccessWithUrl(apps()->answered()[0], "stand-in"));
  ASSERT_TRUE(harness.runUntilRoadIdle());
  EXPECT_EQ(signatureExchanges(), 0u);
  EXPECT_EQ(LoginState::now(), LoginState{});
  EXPECT_EQ(requester->calls, 0);
}

TEST_F(LoginViewControllerTest, UrlWithoutAPendingLoginIsIgnored) {
  // An answer to a login this screen did not start (an earlier screen's,
  // say), which the kit itself would take: the screen must not sign it in.
  scriptAccount(12345, {signature("SKEY", "k")});
  // Starts a login through the kit directly, with the screen's app id, bitmap and scheme, so the
  // screen receives an answer to a login it never started; the start call must return 0 here.
  ASSERT_EQ(loginKitClient().startLogin({kits::KitConfig::loginAppId(), 0x1010E0, {}}, "rvloginQN"), 0);
  ASSERT_TRUE(harness.runUntil([&] { return !apps()->answered().empty(); }));
  ASSERT_TRUE(harness.runUntilRoadIdle());
  EXPECT_EQ(signatureExchanges(), 0u);
  EXPECT_EQ(LoginState::now(), LoginState{});
  EXPECT_TRUE(loginShown());
  EXPECT_TRUE(logs.contains("no login is pending"));
}

TEST_F(LoginViewControllerTest, LoginThatCannotStartIsOnlyLogged) {
  // With no account app the login cannot start: the screen only logs, shows no alert and stays up.
  reader.removeApps();  // no account app on this device
  ASSERT_TRUE(harness.tapText("Vexo登录"));
  EXPECT_FALSE(login->isLoginPending());
  EXPECT_TRUE(logs.contains("login could not start: "));
  harness.advance(1);
  EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
  EXPECT_TRUE(loginShown());
}

TEST_F(LoginViewControllerTest, GoneRequesterGetsNothingButTheLoginIsKept) {
  // This requester is held only by the local pointer; once that pointer is reset before the
  // dismissal ends, no requester is called, yet the login stays saved.
  auto gone = std::make_shared<Requester>();
  login->setDelegate(gone);
  scriptAccount(1234567890, {signature("SKEY", "kept")});
  tapLoginAndWaitForAnswer();
  ASSERT_TRUE(harness.runUntil([] { return !MemFacade::shareInstance().m_vexoNum.empty(); }));
  gone.reset();
  harness.advance(ui::ViewController::kPresentationDuration);
  EXPECT_FALSE(loginShown());
  EXPECT_EQ(requester->calls, 0);
  // 1234567890 already has ten digits, so it only gains the prefix: o1234567890.
  EXPECT_EQ(MemFacade::shareInstance().m_uin, "o1234567890");
  EXPECT_EQ(foundation::UserDefaults::standard().stringForKey("vexoNum"), "1234567890");
}

TEST_F(LoginViewControllerTest, ScreenPassesItsOwnLoginSuccessOnAfterItHasGone) {
  // Even when called directly, with no login attempt, the screen defers the requester's call until
  // it has been dismissed.
  login->loginSuccess();
  EXPECT_EQ(requester->calls, 0);
  harness.advance(ui::ViewController::kPresentationDuration);
  EXPECT_EQ(requester->calls, 1);
  EXPECT_TRUE(requester->loginGoneAtCall);
}

}  // namespace
