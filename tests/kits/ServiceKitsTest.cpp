/*
 * Exercises the service kits against the fixture's portal simulator. It covers FlickPush
 * registration and its push-on state, UserNotificationCenter's delegate and authorization,
 * Analytics events and their length limit, and the SecretStore file's permissions and lifecycle.
 * Each test waits with pumpUntil for a callback or for a request count at the simulator. It then
 * reads the fields the simulator recorded and scans the captured log for values that must not
 * appear there.
 */
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "kits/KitsFixture.h"
#include "platform/kits/KitConfig.h"
#include "platform/kits/SecretStore.h"
#include "platform/kits/UserNotificationCenter.h"

using namespace kitstest;

namespace {

class ServiceKitsTest : public KitsTest {};

TEST_F(ServiceKitsTest, PushRegistersTheDeviceTokenSigned) {
  // Debug logging is switched on so that the final log scan covers the most verbose output.
  kits::FlickPush::setEnableDebug(true);
  kits::FlickPush::startApp(2200150743u, kits::KitConfig::pushAccessKey());
  std::optional<bool> on;
  kits::FlickPush::isPushOn([&](bool answer) { on = answer; });
  ASSERT_TRUE(pumpUntil([&] { return on.has_value(); }));
  // Before any device is registered isPushOn answers false, and after a successful registration it
  // answers true.
  EXPECT_FALSE(*on);

  int successes = 0, errors = 0;
  // registerDevice returns the token as lowercase hex, two digits per byte with leading zeros
  // kept, so 0x0a, 0xbc, 0xff become "0abcff".
  const std::string text =
      kits::FlickPush::registerDevice({0x0a, 0xbc, 0xff}, "ios", [&] { ++successes; }, [&] { ++errors; });
  EXPECT_EQ(text, "0abcff");
  ASSERT_TRUE(pumpUntil([&] { return successes + errors == 1; }));
  EXPECT_EQ(successes, 1);
  const auto sent = sim.requestsTo("/services/push/register");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].field("device_token"), "0abcff");
  EXPECT_EQ(sent[0].field("account"), "ios");
  EXPECT_EQ(sent[0].field("access_id"), "2200150743");
  // The request carries a 64-character sign, while the access key itself must not appear anywhere
  // in the body.
  EXPECT_EQ(sent[0].field("sign").size(), 64u);
  EXPECT_EQ(sent[0].body.find(kits::KitConfig::pushAccessKey()), std::string::npos);

  on.reset();
  kits::FlickPush::isPushOn([&](bool answer) { on = answer; });
  ASSERT_TRUE(pumpUntil([&] { return on.has_value(); }));
  EXPECT_TRUE(*on);

  // The push service refusing, and a client never started, end in the error callback.
  sim.script("/services/push/register", {.body = R"({"ret":1,"msg":"no"})"});
  // The scripted refusal answers with ret 1. After reset the client counts as never started, so
  // handleLaunching fails too. Both end in the error callback, giving errors 2 while successes
  // stays at 1.
  kits::FlickPush::registerDevice({1}, "ios", [&] { ++successes; }, [&] { ++errors; });
  kits::FlickPush::reset();
  kits::FlickPush::handleLaunching(foundation::Json::object(), [&] { ++successes; }, [&] { ++errors; });
  ASSERT_TRUE(pumpUntil([&] { return errors == 2; }));
  EXPECT_EQ(successes, 1);
  for (const auto& line : logs.lines()) EXPECT_EQ(line.find("0abcff"), std::string::npos) << line;
}

TEST_F(ServiceKitsTest, NotificationCentreAsksItsDelegate) {
  class Delegate : public kits::UserNotificationCenterDelegate {
   public:
    void willPresentNotification(const foundation::Json&, const std::function<void(int)>& completion) override {
      completion(kits::kNotifyBadge | kits::kNotifySound | kits::kNotifyAlert);
    }
  };
  auto& center = kits::UserNotificationCenter::current();
  center.reset();
  // With no delegate set, present returns false.
  EXPECT_FALSE(center.present({{"bl", "1"}}));
  auto delegate = std::make_shared<Delegate>();
  center.setDelegate(delegate);
  bool granted = false;
  center.requestAuthorizationWithOptions(7, [&](bool ok, const std::string&) { granted = ok; });
  ASSERT_TRUE(pumpUntil([&] { return granted; }));
  EXPECT_EQ(center.authorizedOptions(), 7);
  // With the delegate answering badge, sound and alert, present returns 7, the same options
  // granted above. The reset at the end leaves the shared centre clean for other tests.
  EXPECT_EQ(center.present({{"bl", "1"}}), 7);
  EXPECT_TRUE(center.respond({{"bl", "1"}}));
  center.reset();
}

TEST_F(ServiceKitsTest, AnalyticsEventsReachTheService) {
  // The manual clock makes the 2500 ms between begin and end exact, and the end report's
  // duration_ms checks this.
  foundation::RunLoop::main().useManualClock(true);
  kits::Analytics::trackCustomKeyValueEvent("9", {{"newsTitle", "早"}});  // before the start: dropped
  kits::AnalyticsConfig::defaultConfig().smartReporting = true;
  kits::AnalyticsConfig::defaultConfig().reportStrategy = 1;
  ASSERT_TRUE(kits::Analytics::startWithAppkey(kits::KitConfig::analyticsAppKey()));
  kits::Analytics::trackCustomKeyValueEventBegin("3", {{"discloseList", "报料列表"}});
  foundation::RunLoop::main().advance(std::chrono::milliseconds(2500));
  kits::Analytics::trackCustomKeyValueEventEnd("3", {{"discloseList", "报料列表"}});
  kits::Analytics::trackCustomKeyValueEvent("10", {{"discloseTitle", "标题"}});
  kits::Analytics::reportAccount("12345678");
  // Four reports are expected: begin, end, the "10" event and the account. The "9" event sent
  // before the start never reaches the service.
  ASSERT_TRUE(pumpUntil([&] { return sim.requestsTo("/services/analytics/report").size() == 4; }));
  foundation::RunLoop::main().useManualClock(false);

  std::vector<std::string> kinds;
  for (const auto& sent : sim.requestsTo("/services/analytics/report")) {
    EXPECT_EQ(sent.field("app_key"), kits::KitConfig::analyticsAppKey());
    kinds.push_back(sent.field("kind"));
    if (sent.field("kind") == "end") {
      EXPECT_EQ(sent.field("duration_ms"), "2500");
      EXPECT_EQ(foundation::Json::parse(sent.field("properties")).value("discloseList", ""), "报料列表");
    }
    if (sent.field("kind") == "account") {
      EXPECT_EQ(sent.field("account"), "12345678");
    }
  }
  // The reports may arrive in any order, so kinds are sorted before comparing.
  std::sort(kinds.begin(), kinds.end());
  EXPECT_EQ(kinds, (std::vector<std::string>{"account", "begin", "end", "event"}));
}

// A title the portal made huge goes into an event only as far as its first
// 256 UTF-16 units, cut between characters.
TEST_F(ServiceKitsTest, AnAnalyticsEventCarriesAtMostTheStartOfALongText) {
  ASSERT_TRUE(kits::Analytics::startWithAppkey(kits::KitConfig::analyticsAppKey()));
  std::string title = "x";
  // "x" is one UTF-16 unit and one UTF-8 byte, and each 岚 is one unit and three bytes. The first
  // 256 units are x plus 255 岚, so the expected prefix is 1 + 255 × 3 = 766 bytes, ending on a
  // character boundary.
  for (int i = 0; i < 200000; ++i) title += "岚";
  kits::Analytics::trackCustomKeyValueEvent("10", {{"discloseTitle", title}, {"count", 3}});
  ASSERT_TRUE(pumpUntil([&] { return sim.requestsTo("/services/analytics/report").size() == 1; }));
  const auto sent = foundation::Json::parse(sim.requestsTo("/services/analytics/report")[0].field("properties"));
  EXPECT_EQ(sent.value("discloseTitle", ""), title.substr(0, 1 + 255 * 3));
  // Properties that are not strings pass through unchanged.
  EXPECT_EQ(sent.value("count", 0), 3);
}

TEST_F(ServiceKitsTest, SecretStoreFileIsOwnerOnlyAndReadsBack) {
  // Everything below inspects the store's file, so the test stops if the store reports a secret
  // service instead.
  ASSERT_FALSE(kits::SecretStore::usesSecretService());
  EXPECT_FALSE(kits::SecretStore::read("vexosKey"));
  ASSERT_TRUE(kits::SecretStore::store("vexosKey", "@AbC123xyz"));
  ASSERT_TRUE(kits::SecretStore::store("other", "v"));
  ASSERT_TRUE(kits::SecretStore::store("vexosKey", "@New"));
  EXPECT_EQ(kits::SecretStore::read("vexosKey"), "@New");

  const std::string path = kits::SecretStore::filePath();
  // The file must lie under the fixture's fresh data root.
  EXPECT_EQ(path.rfind(home, 0), 0u);
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(std::filesystem::path(path).parent_path().c_str(), &info), 0);
  // Masking with 0077 checks that group and others have no access to the folder at all.
  EXPECT_EQ(info.st_mode & 0077, 0u);
  // Written by rename: nothing but the file itself is left in its folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()),
                          std::filesystem::directory_iterator()),
            1);

  ASSERT_TRUE(kits::SecretStore::remove("vexosKey"));
  EXPECT_FALSE(kits::SecretStore::read("vexosKey"));
  EXPECT_EQ(kits::SecretStore::read("other"), "v");
  // Removing a key that was never stored counts as success.
  EXPECT_TRUE(kits::SecretStore::remove("never-stored"));

  // A damaged file reads as empty and is replaced by the next store.
  std::ofstream(path, std::ios::trunc) << "{not json";
  EXPECT_FALSE(kits::SecretStore::read("other"));
  ASSERT_TRUE(kits::SecretStore::store("vexosKey", "@Again"));
  EXPECT_EQ(kits::SecretStore::read("vexosKey"), "@Again");
  for (const auto& line : logs.lines()) EXPECT_EQ(line.find("@Again"), std::string::npos) << line;
}

}  // namespace
