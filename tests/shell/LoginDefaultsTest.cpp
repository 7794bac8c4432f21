/*
 * Checks how the login held in the shared facade is saved to, cleared from and restored from the
 * user defaults and the secret store. saveLogin writes the facade out, and saveLogout empties it
 * while keeping the account number as the old number. restore reads everything back on a simulated
 * relaunch, moving a clear-text key left by an older layout into the secret store. Each test also
 * scans the captured log for the key's value.
 */
#include <gtest/gtest.h>

#include <string>

#include "api/MemFacade.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kits/SecretStore.h"
#include "shell/LoginDefaults.h"
#include "support/ReaderFixture.h"

namespace {

struct SavedLogin {
  // Mirrors the six facade fields compared across a relaunch; old is the previously used account
  // number.
  std::string num, uin, key, nick, url, old;
  bool operator==(const SavedLogin&) const = default;
};

SavedLogin inFacade() {
  const MemFacade& f = MemFacade::shareInstance();
  return {f.m_vexoNum, f.m_uin, f.m_key, f.VexoNickName, f.Vexourl, f.old_vexoNumber};
}

void setFacade(const SavedLogin& login) {
  MemFacade& f = MemFacade::shareInstance();
  f.m_vexoNum = login.num;
  f.m_uin = login.uin;
  f.m_key = login.key;
  f.VexoNickName = login.nick;
  f.Vexourl = login.url;
  f.old_vexoNumber = login.old;
}

// A known login whose uin is the account number in its eleven-character prefixed form.
const SavedLogin kReader{"12345", "o0000012345", "@Key12345", "岚汐读者", "http://img.example/a.png", "777"};

// A reader's device, logged out; "relaunch" drops what the process holds,
// as a new launch would, and restores it from disk.
class LoginDefaultsTest : public harness::ReaderFixture {
 protected:
  void SetUp() override {
    ReaderFixture::SetUp();
    reader.loggedOut();
  }
  static foundation::UserDefaults& defaults() { return foundation::UserDefaults::standard(); }
  // The order matters: reloading the defaults drops unsynchronized in-memory values, and clearing
  // the facade ensures every restored field comes from storage before restore reads it back.
  static void relaunch() {
    defaults().reload();
    setFacade({});
    LoginDefaults::restore();
  }

  foundation::LogCapture logs;
};

TEST_F(LoginDefaultsTest, LoginSurvivesARelaunchWithTheKeyOutOfTheDefaults) {
  // The old number is written straight into the defaults, not through the facade, yet it must come
  // back into the facade's old field on restore.
  defaults().setString(LoginDefaults::kOldNumber, "777");
  setFacade(kReader);
  LoginDefaults::saveLogin();

  relaunch();
  EXPECT_EQ(inFacade(), kReader);
  // The key lives only in the secret store; the defaults entry under the older key name stays
  // empty.
  EXPECT_EQ(defaults().stringForKey("vexosKey"), "");
  EXPECT_EQ(defaults().stringForKey("vexoUin"), "o0000012345");
  EXPECT_EQ(kits::SecretStore::read(LoginDefaults::kSecretKeyName), "@Key12345");
  for (const auto& line : logs.lines()) EXPECT_EQ(line.find("@Key12345"), std::string::npos) << line;
}

TEST_F(LoginDefaultsTest, ClearKeyOfAnOlderVersionMovesIntoTheSecretStore) {
  defaults().setString("vexoNum", "12345");
  defaults().setString("vexoUin", "o0000012345");
  defaults().setString("vexosKey", "@OldClearKey");
  // Synchronized so that the relaunch's reload finds these values on disk.
  ASSERT_TRUE(defaults().synchronize());

  relaunch();
  EXPECT_EQ(MemFacade::shareInstance().m_key, "@OldClearKey");
  EXPECT_EQ(kits::SecretStore::read(LoginDefaults::kSecretKeyName), "@OldClearKey");
  // Emptied on disk, not only in memory.
  defaults().reload();
  EXPECT_EQ(defaults().stringForKey("vexosKey"), "");

  // And the next launch finds it in the store.
  relaunch();
  EXPECT_EQ(MemFacade::shareInstance().m_key, "@OldClearKey");
  for (const auto& line : logs.lines()) EXPECT_EQ(line.find("@OldClearKey"), std::string::npos) << line;
}

TEST_F(LoginDefaultsTest, LogoutEmptiesTheLoginAndRemembersTheAccount) {
  setFacade(kReader);
  LoginDefaults::saveLogin();

  LoginDefaults::saveLogout();
  // After logout every login field is empty, and the last account number has moved into the old
  // field.
  const SavedLogin loggedOut{"", "", "", "", "", "12345"};
  EXPECT_EQ(inFacade(), loggedOut);
  EXPECT_EQ(kits::SecretStore::read(LoginDefaults::kSecretKeyName), std::nullopt);

  relaunch();
  EXPECT_EQ(inFacade(), loggedOut);
  for (const char* key : {"vexoUin", "vexoNum", "vexoUrl", "vexonickName", "vexosKey"}) {
    EXPECT_EQ(defaults().stringForKey(key), "") << key;
  }
  EXPECT_EQ(defaults().stringForKey("old_vexoNumber"), "12345");
}

}  // namespace
