/*
 * Drives VexoLoginKit through a whole login with the account app from StandInApps. startLogin
 * opens that app, and its return URL comes back through the fixture's router. The router hands the
 * URL to handleURL and, when a login completed, calls getSignatures. Receiver collects what the
 * kit reports. The tests then check the result, the requests the portal simulator saw, what the
 * account app was asked, and the log. Each test gets the fixture's fresh kits, so the kit has no
 * pending login when a test starts.
 */
#include "kits/KitsFixture.h"
#include "platform/kits/KitConfig.h"
#include "platform/kits/VexoLoginKit.h"

using namespace kitstest;
using kits::StandInApps;
using kits::VexoLoginKit;

namespace {

// Counts each delegate callback on its own and keeps the signatures and basic info of the last
// success, so a test can tell a refusal (onQuickLoginFailed) from a failed signature fetch
// (onLoginFailed).
class Receiver : public kits::VexoLoginDelegate {
 public:
  void onLoginSuccess(const kits::VexoLoginUser&, const std::vector<kits::VexoSignature>& sigs,
                      const kits::VexoBasicInfo& basic, int) override {
    signatures = sigs;
    info = basic;
    ++successes;
  }
  void onLoginFailed(const kits::VexoLoginUser&, int, const std::string&, int) override { ++failures; }
  void onQuickLoginFailed(const kits::VexoLoginUser&, int, const std::string&, int) override { ++quickFailures; }
  std::vector<kits::VexoSignature> signatures;
  kits::VexoBasicInfo info;
  int successes = 0, failures = 0, quickFailures = 0;
};

class LoginKitTest : public KitsTest {
 protected:
  // The apps are installed before every test because startLogin is expected to fail without the
  // account app. The lambda captures this, so it always uses the running test's kit and last.
  void SetUp() override {
    KitsTest::SetUp();
    installApps();
    param = {kits::KitConfig::loginAppId(), 0x1010E0, receiver};
    // The login screen's part: hand the return URL to the kit, and on a
    // completed login ask for the signatures.
    router->route = [this](const std::string& url) {
      last = kit.handleURL(url, param);
      // lastLoginUser is read only after handleURL has recorded a login. For cancels and failures
      // getSignatures is never called, which is why the refusal test finds no signatures request.
      if (last.action == VexoLoginKit::kActionLogin) {
        EXPECT_EQ(kit.getSignatures(*kit.lastLoginUser(), param.appId, 0x1010E0, receiver), 0);
      }
      return true;
    };
  }

  VexoLoginKit kit{"1.3.5.0"};
  std::shared_ptr<Receiver> receiver = std::make_shared<Receiver>();
  kits::VexoLoginParam param;
  kits::VexoLoginUrlResult last;
};

// The account app approves by default, so the router sees one return URL and the receiver one
// success.
TEST_F(LoginKitTest, ApprovedLoginComesBackWithTheSignatures) {
  ASSERT_EQ(kit.startLogin(param, "rvloginQN"), 0);
  ASSERT_TRUE(pumpUntil([&] { return receiver->successes == 1; }));

  ASSERT_EQ(router->urls.size(), 1u);
  // rfind at position 0 checks that the URL starts with the scheme passed to startLogin.
  EXPECT_EQ(router->urls[0].rfind("rvloginQN://", 0), 0u);
  EXPECT_EQ(last.result, 0);
  EXPECT_EQ(last.account, 12345678u);
  EXPECT_EQ(receiver->info.account, 12345678u);
  EXPECT_EQ(receiver->info.nickname, "岚汐读者");
  const auto skey = std::find_if(receiver->signatures.begin(), receiver->signatures.end(),
                                 [](const auto& s) { return s.name == "SKEY"; });
  ASSERT_NE(skey, receiver->signatures.end());
  EXPECT_FALSE(skey->value.empty());

  // The account app checked the account, the kit then fetched the signatures.
  EXPECT_EQ(sim.requestsTo("/services/account/signatures").size(), 2u);
  const auto asked = apps()->received(StandInApps::App::account);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].field("appid"), kits::KitConfig::loginAppId());
  EXPECT_EQ(asked[0].field("bitmap"), std::to_string(0x1010E0));

  // Neither the signatures nor the return URL's query reach the log.
  for (const auto& line : logs.lines()) {
    for (const auto& signature : receiver->signatures) EXPECT_EQ(line.find(signature.value), std::string::npos) << line;
    EXPECT_EQ(line.find("state="), std::string::npos) << line;
  }
}

TEST_F(LoginKitTest, RefusedOrCancelledLoginsSignNobodyIn) {
  struct Row {
    StandInApps::Answer answer;
    int action;
    int quickFailures;
  };
  // Only the fail row counts as a quick failure. A cancel reaches handleURL with the cancel action
  // but tells the delegate nothing.
  for (const Row& row : {Row{StandInApps::Answer::cancel, VexoLoginKit::kActionCancel, 0},
                         Row{StandInApps::Answer::fail, VexoLoginKit::kActionFailed, 1}}) {
    *receiver = Receiver{};
    router->urls.clear();
    apps()->setAnswer(StandInApps::App::account, row.answer);
    ASSERT_EQ(kit.startLogin(param, "rvloginQN"), 0);
    ASSERT_TRUE(pumpUntil([&] { return !router->urls.empty(); }));
    // Waiting for the request road to go idle ensures no late signatures request or callback from
    // this row is still on its way when the row is checked.
    ASSERT_TRUE(runUntilRoadIdle());
    EXPECT_EQ(last.action, row.action);
    EXPECT_EQ(receiver->quickFailures, row.quickFailures);
    EXPECT_EQ(receiver->successes, 0);
    EXPECT_FALSE(kit.lastLoginUser());
  }
  EXPECT_TRUE(sim.requestsTo("/services/account/signatures").empty());
}

TEST_F(LoginKitTest, UnknownAccountFailsAtTheAccountApp) {
  apps()->setAccount("0");
  ASSERT_EQ(kit.startLogin(param, "rvloginQN"), 0);
  ASSERT_TRUE(pumpUntil([&] { return !router->urls.empty(); }));
  EXPECT_EQ(last.action, VexoLoginKit::kActionFailed);
  EXPECT_EQ(receiver->quickFailures, 1);
}

TEST_F(LoginKitTest, AReturnUrlNobodyAskedForSignsNobodyIn) {
  // Before any login, and with a login pending but a state of its own.
  last = kit.handleURL("rvloginQN://login?result=0&action=1&account=12345678&state=abc", param);
  // With no login started the kit has no state to match, so the URL yields action 0 and no user.
  EXPECT_EQ(last.action, 0);
  ASSERT_EQ(kit.startLogin(param, "rvloginQN"), 0);
  // The pending login's state is not "forged", so this URL is dropped too. It must not clear the
  // pending login, because the account app's real answer afterwards still signs in 12345678.
  last = kit.handleURL("rvloginQN://login?result=0&action=1&account=99999&state=forged", param);
  EXPECT_EQ(last.action, 0);
  EXPECT_FALSE(kit.lastLoginUser());
  // The real answer still counts afterwards.
  ASSERT_TRUE(pumpUntil([&] { return receiver->successes == 1; }));
  EXPECT_EQ(kit.lastLoginUser()->account, 12345678u);
}

TEST_F(LoginKitTest, SignaturesOfAnotherAccountAreRefused) {
  // The simulator answers for account 55555 while getSignatures asks for 12345678. The kit accepts
  // the call (returns 0), then reports onLoginFailed because the account in the answer does not
  // match.
  sim.script("/services/account/signatures",
             {.body = R"({"ret":0,"account":55555,"nickname":"x","signatures":[{"name":"SKEY","value":"k"}]})"});
  EXPECT_EQ(kit.getSignatures({12345678}, param.appId, 0x1010E0, receiver), 0);
  ASSERT_TRUE(pumpUntil([&] { return receiver->failures == 1; }));
  EXPECT_EQ(receiver->successes, 0);
}

TEST_F(LoginKitTest, NoAccountAppMeansTheLoginDoesNotStart) {
  // With the apps removed, startLogin returns non-zero at once instead of opening a URL.
  reader.removeApps();
  EXPECT_NE(kit.startLogin(param, "rvloginQN"), 0);
}

}  // namespace
