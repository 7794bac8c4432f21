/*
 * Drives the me tab through the app harness: the header's login and logout through the avatar, the
 * https rewrite of avatar addresses, the table's rows and sizes, and which rows open, ask for a
 * login or do nothing in each login state. The MineTab fixture starts each test logged out with
 * the AppDelegate and account apps installed. Each test sets the login through the reader before
 * open() pushes MineViewController as the root of a navigation stack. Results are read from shared
 * singletons: MemFacade's login fields, UserDefaults, SecretStore and the alert views. Timed steps
 * advance the harness clock by the named presentation and transition durations so that screens
 * have settled before they are checked.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "api/MemFacade.h"
#include "app/AppDelegate.h"
#include "mine/FavoriteViewController.h"
#include "mine/MessageViewController.h"
#include "mine/MineIconView.h"
#include "mine/MineTableViewCell.h"
#include "mine/MineView.h"
#include "mine/MineViewController.h"
#include "mine/SettingViewController.h"
#include "mine/UserInformationViewController.h"
#include "model/SrvUserData.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kits/SecretStore.h"
#include "platform/kits/StandInApps.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "publish/PublishDiscloseViewController.h"
#include "shell/LoginDefaults.h"
#include "shell/LoginViewController.h"
#include "support/FindView.h"
#include "support/ReaderFixture.h"
#include "tips/MyDiscloseViewController.h"

namespace {

// A port on loopback that takes connections and never answers: a load from
// it stays under way however quickly the machine fails a refused one.
class SilentPort {
 public:
  // The port is left zero, so the kernel picks a free one, and getsockname reads back which one.
  // On any failure the constructor returns early and port_ stays 0, which the test asserts
  // against.
  SilentPort() {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // listen lets the kernel queue connections that are never accepted, so a client connects but
    // gets no reply.
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd_, 4) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    port_ = ntohs(address.sin_port);
  }
  ~SilentPort() {
    // The descriptor is closed only if socket() succeeded.
    if (fd_ >= 0) close(fd_);
  }
  // Copying is deleted so two objects never close the same descriptor.
  SilentPort(const SilentPort&) = delete;
  SilentPort& operator=(const SilentPort&) = delete;
  int port() const { return port_; }

 private:
  // This default member initializer runs before the constructor body, so the body can test fd_ for
  // failure.
  int fd_ = socket(AF_INET, SOCK_STREAM, 0);
  int port_ = 0;
};

// A login whose uin is the number itself.
harness::ReaderLogin login(const std::string& number, const std::string& nick, const std::string& avatar) {
  // The key is fixed, and an empty avatar string gives a login with no picture.
  return {.number = number, .uin = number, .key = "key", .nickName = nick, .avatar = avatar};
}

// The me tab's root on its stack, with the portal's account service and the
// stand-in account app behind the login screen.
class MineTab : public harness::ReaderFixture {
 protected:
  void SetUp() override {
    ReaderFixture::SetUp();
    // Logging out comes before the delegate and the apps are installed, so every test starts from
    // an empty login.
    reader.loggedOut();
    ui::Application::shared().setDelegate(app);
    reader.installApps();
  }
  void open() {
    stack = h.start(mine);
    // Advancing by zero runs the work queued by the start before anything is looked at.
    h.advance(0);
  }
  std::shared_ptr<MineIconView> header() const { return harness::firstOf<MineIconView>(*mine); }
  std::string nickShown() const { return header()->nickName()->text(); }
  std::shared_ptr<ui::ImageView> avatar() const { return header()->iconImgView(); }
  std::shared_ptr<LoginViewController> loginShown() const {
    // The login screen counts as shown only while it is the stack's presented controller;
    // otherwise this gives null.
    return std::dynamic_pointer_cast<LoginViewController>(stack->presentedViewController());
  }
  // The stand-in account app approves; the login screen closes.
  void approveLogin() {
    ASSERT_NE(loginShown(), nullptr);
    ASSERT_TRUE(h.tapText("Vexo登录"));
    // Approval is complete once MemFacade holds a number; the extra advance lets the login
    // screen's dismissal finish.
    ASSERT_TRUE(h.runUntil([&] { return !MemFacade::shareInstance().m_vexoNum.empty(); }));
    h.advance(ui::ViewController::kPresentationDuration);
  }
  void tapAndSettle(const std::string& text) {
    ASSERT_TRUE(h.tapText(text)) << text;
    // This waits for one push plus one presentation, so a gate that pushes a screen and one that
    // presents the login have both settled.
    h.advance(ui::NavigationController::kTransitionDuration + ui::ViewController::kPresentationDuration);
  }
  template <class Screen>
  bool pushed() const {
    // Exactly the root plus one screen, of the given type, which hides the bottom bar.
    return stack->viewControllers().size() == 2 &&
           std::dynamic_pointer_cast<Screen>(stack->topViewController()) != nullptr &&
           stack->topViewController()->hidesBottomBarWhenPushed();
  }

  std::shared_ptr<AppDelegate> app = std::make_shared<AppDelegate>();
  // One controller per fixture; the gate test swaps in a new one for each case.
  std::shared_ptr<MineViewController> mine = std::make_shared<MineViewController>();
  std::shared_ptr<ui::NavigationController> stack;
};

TEST_F(MineTab, LoggedOutTheHeaderInvitesALoginAndTheAvatarLogsTheReaderIn) {
  open();
  EXPECT_TRUE(stack->isNavigationBarHidden());
  // The header is 200 points tall across the 375-point screen.
  EXPECT_EQ(header()->frame(), (graphics::Rect{0, 0, 375, 200}));
  EXPECT_EQ(nickShown(), "立即登陆");
  EXPECT_EQ(avatar()->image().name(), "person");

  // Logged out, tapping the avatar presents the login screen instead of a logout prompt.
  ASSERT_TRUE(h.tap(avatar()));
  h.advance(ui::ViewController::kPresentationDuration);
  ASSERT_NE(loginShown(), nullptr);
  ASSERT_TRUE(h.tapText("Vexo登录"));
  ASSERT_TRUE(h.runUntil([&] { return !MemFacade::shareInstance().m_vexoNum.empty(); }));
  h.advance(ui::ViewController::kPresentationDuration);

  EXPECT_EQ(loginShown(), nullptr);
  EXPECT_FALSE(nickShown().empty());
  EXPECT_NE(nickShown(), "立即登陆");
  // After the login, the header shows the nickname that MemFacade received.
  EXPECT_EQ(nickShown(), MemFacade::shareInstance().VexoNickName);
  EXPECT_EQ(stack->viewControllers().size(), 1u);  // the avatar's login opens nothing further
}

TEST_F(MineTab, AvatarAddressesAreFetchedOverHttps) {
  // A silent port on loopback: no name server is asked, and the https load
  // is still under way when it is looked at.
  SilentPort silent;
  ASSERT_NE(silent.port(), 0);
  // The address points at the silent port, so the load can never finish and the placeholder stays.
  const std::string avatarAt = "127.0.0.1:" + std::to_string(silent.port()) + "/media/avatar_2.png";
  // The query holds a second http address, to check that it is rewritten too.
  reader.loggedIn(login("12345", "岚汐读者", "http://" + avatarAt + "?next=http://b"));
  open();
  EXPECT_EQ(nickShown(), "岚汐读者");
  // Both the leading scheme and the address nested in the query become https.
  EXPECT_EQ(ui::ImageLoader::shared().loadingUrl(*avatar()), "https://" + avatarAt + "?next=https://b");
  EXPECT_EQ(avatar()->image().name(), "person");
}

TEST_F(MineTab, LogoutAsksFirstThenEmptiesTheSavedLoginAndKeepsTheOldNumber) {
  reader.loggedIn(login("12345", "岚汐读者", ""));
  open();

  ASSERT_TRUE(h.tap(avatar()));
  // Cancelling the prompt leaves the number and the nickname as they were.
  ASSERT_TRUE(h.tapText("取消"));
  EXPECT_EQ(MemFacade::shareInstance().m_vexoNum, "12345");
  EXPECT_EQ(nickShown(), "岚汐读者");

  ASSERT_TRUE(h.tap(avatar()));
  ASSERT_NE(h.findText("是否确定退出登陆？"), nullptr);
  ASSERT_TRUE(h.tapText("确定"));
  auto& defaults = foundation::UserDefaults::standard();
  // The number is kept under old_vexoNumber, while the five login keys and the stored secret are
  // emptied.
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
  // With a number but no nickname, the avatar tap neither presents the login nor shows the prompt.
  ASSERT_TRUE(h.tap(avatar()));
  h.advance(ui::ViewController::kPresentationDuration);
  EXPECT_EQ(loginShown(), nullptr);
  EXPECT_EQ(h.findText("是否确定退出登陆？"), nullptr);
}

TEST_F(MineTab, SixRowsInTwoSectionsUnderTheHeader) {
  open();
  auto& table = *harness::firstOf<MineView>(*mine)->tableView();
  // The list starts under the 200-point header and is 667 minus 249, that is 418, points tall.
  EXPECT_EQ(harness::firstOf<MineView>(*mine)->frame(), (graphics::Rect{0, 200, 375, 667 - 249}));
  ASSERT_EQ(table.numberOfSections(), 2);
  ASSERT_EQ(table.numberOfRowsInSection(0), 5);
  ASSERT_EQ(table.numberOfRowsInSection(1), 1);
  EXPECT_FALSE(table.bounces());
  const std::vector<std::pair<ui::IndexPath, std::string>> rows = {{{0, 0}, "个人资料"}, {{0, 1}, "我的评论"},
                                                                   {{0, 2}, "我的收藏"}, {{0, 3}, "我的报料"},
                                                                   {{0, 4}, "发布报料"}, {{1, 0}, "设置"}};
  for (const auto& [path, title] : rows) {
    auto cell = std::dynamic_pointer_cast<MineTableViewCell>(table.cellForRowAtIndexPath(path));
    ASSERT_NE(cell, nullptr) << title;
    EXPECT_EQ(cell->titleLabel()->text(), title);
    // Icon names are "me" followed by the section and the row: {0, 3} gives "me03" and {1, 0}
    // gives "me10".
    EXPECT_EQ(cell->iconImgView()->image().name(), "me" + std::to_string(path.section) + std::to_string(path.row));
    EXPECT_EQ(cell->rightLabel()->text(), "");
    EXPECT_TRUE(cell->valueTextFiled()->isHidden());
    EXPECT_EQ(cell->accessoryType(), ui::TableViewCellAccessoryType::DisclosureIndicator);
    EXPECT_EQ(table.rectForRowAtIndexPath(path).height(), 51);
  }
  // Section 1 is set off by a 9-point header.
  EXPECT_EQ(table.rectForHeaderInSection(1).height(), 9);
}

// Each gated row and the avatar, for every kind of login state.
TEST_F(MineTab, TheGatesOpenAtOnceWithANicknameAndLogInOnlyWithoutANumber) {
  enum class Outcome { login, opens, nothing, logoutOffer };
  struct Gate {
    std::string row;  // empty: the avatar
    std::function<bool()> opened;
  };
  // The avatar never pushes a screen, so its opened check is always false.
  const std::vector<Gate> gates = {
      {"个人资料", [this] { return pushed<UserInformationViewController>(); }},
      {"我的评论", [this] { return pushed<MessageViewController>(); }},
      {"我的报料", [this] { return pushed<MyDiscloseViewController>(); }},
      {"发布报料", [this] { return pushed<PublishDiscloseViewController>(); }},
      {"", [] { return false; }},
  };
  struct State {
    std::string nick, number;
    Outcome row, avatar;
  };
  // The nickname decides whether rows open; only a state with neither nickname nor number asks for
  // a login, and a number without a nickname does nothing.
  const std::vector<State> states = {
      {"岚汐读者", "12345678", Outcome::opens, Outcome::logoutOffer},
      {"岚汐读者", "", Outcome::opens, Outcome::logoutOffer},
      {"", "", Outcome::login, Outcome::login},
      {"", "12345678", Outcome::nothing, Outcome::nothing},
  };
  for (const auto& state : states) {
    for (const auto& gate : gates) {
      SCOPED_TRACE("nick '" + state.nick + "' number '" + state.number + "' row '" + gate.row + "'");
      reader.loggedOut();
      reader.loggedIn(login(state.number, state.nick, ""));
      // Each case logs in afresh and builds a new controller, so no case inherits another's
      // screens.
      mine = std::make_shared<MineViewController>();
      open();
      // 99 marks the destination as untouched, to show whether the gate wrote one.
      mine->gotoIntValue = 99;
      if (gate.row.empty()) {
        ASSERT_TRUE(h.tap(avatar()));
        h.advance(ui::ViewController::kPresentationDuration);
      } else {
        tapAndSettle(gate.row);
      }
      const Outcome expected = gate.row.empty() ? state.avatar : state.row;
      // The profile, the compose screen and the reader's own lists ask for
      // the login themselves when they find no number.
      const bool ownLogin = (gate.row == "个人资料" || gate.row == "发布报料" || gate.row == "我的评论" ||
                             gate.row == "我的报料") &&
                            state.number.empty() && expected == Outcome::opens;
      // With a nickname and no number, the row opens its screen and that screen then presents the
      // login itself, so both checks hold.
      EXPECT_EQ(loginShown() != nullptr, expected == Outcome::login || ownLogin);
      EXPECT_EQ(gate.opened(), expected == Outcome::opens);
      EXPECT_EQ(h.findText("是否确定退出登陆？") != nullptr, expected == Outcome::logoutOffer);
      // A row that does nothing leaves only the root on the stack.
      if (expected == Outcome::nothing && !gate.row.empty()) EXPECT_EQ(stack->viewControllers().size(), 1u);
      // A gate that starts a login, or would, remembers where it leads.
      if (expected == Outcome::login || expected == Outcome::nothing) EXPECT_NE(mine->gotoIntValue, 99);
      // Any logout prompt is cleared before the next case.
      ui::AlertView::reset();
    }
  }
}

TEST_F(MineTab, AfterTheLoginThatMyCommentsStartedItsScreenIsPushed) {
  open();
  tapAndSettle("我的评论");
  // The comments row stores 2 as its destination before the login is shown.
  EXPECT_EQ(mine->gotoIntValue, 2);
  approveLogin();
  // After approval the remembered screen is pushed, which takes one more transition.
  h.advance(ui::NavigationController::kTransitionDuration);
  EXPECT_TRUE(pushed<MessageViewController>());
  // The pushed screen shows the navigation bar that the root hides.
  EXPECT_FALSE(stack->isNavigationBarHidden());
  EXPECT_EQ(nickShown(), MemFacade::shareInstance().VexoNickName);

  // A cancelled login keeps the remembered destination as it was.
  stack->popViewControllerAnimated(false);
  ASSERT_TRUE(h.tap(avatar()));
  // Logging out makes the next gated row ask for a login again.
  ASSERT_TRUE(h.tapText("确定"));
  tapAndSettle("发布报料");
  ASSERT_NE(loginShown(), nullptr);
  loginShown()->dismissViewController(false);
  // The compose row stores 5, and dismissing the login keeps that value and pushes nothing.
  EXPECT_EQ(mine->gotoIntValue, 5);
  EXPECT_EQ(stack->viewControllers().size(), 1u);
}

TEST_F(MineTab, FavouritesAndSettingsOpenLoggedOut) {
  open();
  tapAndSettle("我的收藏");
  // The favourites row is not gated, so it opens without presenting the login.
  EXPECT_TRUE(pushed<FavoriteViewController>());
  EXPECT_EQ(loginShown(), nullptr);
  stack->popViewControllerAnimated(false);
  h.advance(0);
  // Popping back to the root hides the bar again.
  EXPECT_TRUE(stack->isNavigationBarHidden());
  tapAndSettle("设置");
  EXPECT_TRUE(pushed<SettingViewController>());
  EXPECT_EQ(loginShown(), nullptr);
}

TEST_F(MineTab, LogoutEmptiesTheProfileSoTheNextReaderStartsClean) {
  reader.loggedIn(login("12345678", "岚汐读者", ""));
  MemFacade& facade = MemFacade::shareInstance();
  *facade.loginUser = SrvUserData();
  facade.loginUser->name = "林晓岚";
  facade.loginUser->phone = "13912345678";
  facade.loginUser->address = "岚州市澜屿区滨江路88号";
  open();
  ASSERT_TRUE(h.tap(avatar()));
  ASSERT_TRUE(h.tapText("确定"));
  // Logout empties the profile fields as well as the login.
  EXPECT_EQ(facade.loginUser->name, "");
  EXPECT_EQ(facade.loginUser->phone, "");
  EXPECT_EQ(facade.loginUser->address, "");

  // Another reader logs in through the profile row and sees their own.
  reader.apps()->setAccount("23456789");
  tapAndSettle("个人资料");
  approveLogin();
  h.advance(ui::NavigationController::kTransitionDuration);
  ASSERT_TRUE(pushed<UserInformationViewController>());
  auto form = std::dynamic_pointer_cast<UserInformationViewController>(stack->topViewController());
  // The form fills in asynchronously, so the test waits for its third value before checking the
  // others.
  ASSERT_TRUE(h.runUntil([&] { return form->values()[2] == "周汐"; }));
  EXPECT_EQ(form->values()[0], "23456789");
  EXPECT_EQ(form->values()[1], "汐湾来客");
  EXPECT_EQ(form->values()[3], "13600001234");
}

}  // namespace
