#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "api/MemFacade.h"
#include "app/AppDelegate.h"
#include "mine/MineIconView.h"
#include "mine/MineViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kits/SecretStore.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "shell/LoginDefaults.h"
#include "shell/LoginViewController.h"
#include "support/ReaderFixture.h"

namespace {

// A login whose uin is the number itself.
harness::ReaderLogin login(const std::string& number, const std::string& nick, const std::string& avatar) {
  return {.number = number, .uin = number, .key = "key", .nickName = nick, .avatar = avatar};
}

// The me tab's root on its stack, with the portal's account service and the
// stand-in account app behind the login screen.
class MineTab : public harness::ReaderFixture {
 protected:
  void SetUp() override {
    ReaderFixture::SetUp();
    reader.loggedOut();
    ui::Application::shared().setDelegate(app);
    reader.installApps();
  }
  void open() {
    stack = h.start(mine);
    h.advance(0);
  }
  std::string nickShown() const { return mine->headIconView()->nickName()->text(); }
  std::shared_ptr<ui::ImageView> avatar() const { return mine->headIconView()->iconImgView(); }
  std::shared_ptr<LoginViewController> loginShown() const {
    return std::dynamic_pointer_cast<LoginViewController>(stack->presentedViewController());
  }

  std::shared_ptr<AppDelegate> app = std::make_shared<AppDelegate>();
  std::shared_ptr<MineViewController> mine = std::make_shared<MineViewController>();
  std::shared_ptr<ui::NavigationController> stack;
};

TEST_F(MineTab, LoggedOutTheHeaderInvitesALoginAndTheAvatarLogsTheReaderIn) {
  open();
  EXPECT_TRUE(stack->isNavigationBarHidden());
  EXPECT_EQ(mine->headIconView()->frame(), (graphics::Rect{0, 0, 375, 200}));
  EXPECT_EQ(nickShown(), "立即登陆");
  EXPECT_EQ(avatar()->image().name(), "person");

  ASSERT_TRUE(h.tap(avatar()));
  h.advance(ui::ViewController::kPresentationDuration);
  ASSERT_NE(loginShown(), nullptr);
  ASSERT_TRUE(h.tapText("Vexo登录"));
  ASSERT_TRUE(h.runUntil([&] { return !MemFacade::shareInstance().m_vexoNum.empty(); }));
  h.advance(ui::ViewController::kPresentationDuration);

  EXPECT_EQ(loginShown(), nullptr);
  EXPECT_FALSE(nickShown().empty());
  EXPECT_NE(nickShown(), "立即登陆");
  EXPECT_EQ(nickShown(), MemFacade::shareInstance().VexoNickName);
  EXPECT_EQ(stack->viewControllers().size(), 1u);  // the avatar's login opens nothing further
}

TEST_F(MineTab, AvatarAddressesAreFetchedOverHttps) {
  // On loopback, so the https load fails at once instead of asking a name server.
  const std::string avatarAt = "127.0.0.1:" + std::to_string(sim.port()) + "/media/avatar_2.png";
  reader.loggedIn(login("12345", "岚汐读者", "http://" + avatarAt + "?next=http://b"));
  open();
  EXPECT_EQ(nickShown(), "岚汐读者");
  EXPECT_EQ(ui::ImageLoader::shared().loadingUrl(*avatar()), "https://" + avatarAt + "?next=https://b");
  EXPECT_EQ(avatar()->image().name(), "person");
}

TEST_F(MineTab, LogoutAsksFirstThenEmptiesTheSavedLoginAndKeepsTheOldNumber) {
  reader.loggedIn(login("12345", "岚汐读者", ""));
  open();

  ASSERT_TRUE(h.tap(avatar()));
  ASSERT_TRUE(h.tapText("取消"));
  EXPECT_EQ(MemFacade::shareInstance().m_vexoNum, "12345");
  EXPECT_EQ(nickShown(), "岚汐读者");

  ASSERT_TRUE(h.tap(avatar()));
  ASSERT_NE(h.findText("是否确定退出登陆？"), nullptr);
  ASSERT_TRUE(h.tapText("确定"));
  auto& defaults = foundation::UserDefaults::standard();
  EXPECT_EQ(defaults.stringForKey("old_vexoNumber"), "12345");
  for (const char* key : {"vexoUin", "vexoNum", "vexoUrl", "vexonickName", "vexosKey"}) {
    EXPECT_EQ(defaults.stringForKey(key), "") << key;
  }
  EXPECT_FALSE(kits::SecretStore::read(LoginDefaults::kSecretKeyName).has_value());
  EXPECT_EQ(nickShown(), "立即登陆");
  EXPECT_EQ(avatar()->image().name(), "person");
}

TEST_F(MineTab, ANumberWithoutANicknameNeitherLogsInNorOffersTheLogout) {
  reader.loggedIn(login("12345", "", ""));
  open();
  ASSERT_TRUE(h.tap(avatar()));
  h.advance(ui::ViewController::kPresentationDuration);
  EXPECT_EQ(loginShown(), nullptr);
  EXPECT_EQ(h.findText("是否确定退出登陆？"), nullptr);
}

}  // namespace
