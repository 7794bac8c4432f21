/*
 * Tests the profile form pushed from a screen with a hidden navigation bar, run against a portal
 * simulator serving reader 12345678. SetUp logs that reader in and installs the app delegate.
 * open() pushes the form and by default waits until the read fills the account row. Tests then
 * edit fields through retype(), press the confirm button through save(), and check what the
 * simulator received, with saves() deciphering each save's form fields so assertions compare plain
 * text. Alerts are reset between steps because each check expects exactly the alerts raised since
 * the last reset.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "api/MemFacade.h"
#include "app/AppDelegate.h"
#include "mine/MineTableViewCell.h"
#include "mine/UserInformationViewController.h"
#include "model/SrvUserData.h"
#include "platform/foundation/Log.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "portal-sim/FieldCipher.h"
#include "portal-sim/Routes.h"
#include "portal-sim/SimControl.h"
#include "shell/BaseViewController.h"
#include "shell/LoginViewController.h"
#include "support/FindView.h"
#include "support/ReaderFixture.h"
#include "support/Shown.h"

using harness::alertMessages;

namespace {

// Simulator paths for the profile read and the save, used to count and inspect those requests.
constexpr const char* kReadPath = "/api/uin/getuserreportinfoios";
constexpr const char* kWritePath = "/api/api/uin/ajaxsetinfoios";

// Finds the first button whose current title is the confirm text; the result is null when no such
// button exists.
std::shared_ptr<ui::Button> doneButton(UserInformationViewController& form) {
  return harness::firstOf<ui::Button>(form, [](const ui::Button& b) { return b.currentTitle() == "确定"; });
}

// The profile form pushed from a screen with the bar hidden, as the me tab
// opens it, against the simulator's sample reader 12345678.
class ProfileForm : public harness::ReaderFixture {
 protected:
  void SetUp() override {
    ReaderFixture::SetUp();
    *MemFacade::shareInstance().loginUser = SrvUserData();
    // The line above blanks the shared login user left by earlier tests; the sample reader is then
    // logged in with a nickname and an empty avatar.
    reader.loggedIn({.number = "12345678", .uin = "o0012345678", .key = "k", .nickName = "岚汐读者", .avatar = ""});
    ui::Application::shared().setDelegate(app);
    reader.installApps();
  }
  void open(bool waitForRead = true) {
    stack = h.start(std::make_shared<BaseViewController>());
    stack->setNavigationBarHidden(true, false);
    form = std::make_shared<UserInformationViewController>();
    form->setHidesBottomBarWhenPushed(true);
    stack->pushViewController(form, false);
    h.advance(0);
    // Row 0 holding the number means the form has loaded; tests that expect no read, or a failed
    // read, pass false and wait on their own condition.
    if (waitForRead) ASSERT_TRUE(h.runUntil([&] { return form->values()[0] == "12345678"; }));
    h.advance(0);
  }
  std::shared_ptr<MineTableViewCell> row(int index) {
    form->tableView()->layoutIfNeeded();
    return std::dynamic_pointer_cast<MineTableViewCell>(form->tableView()->cellForRowAtIndexPath({0, index}));
  }
  std::shared_ptr<ui::TextField> field(int index) { return row(index)->valueTextFiled(); }
  // The reader empties the field and types the text; "\n" at the end
  // presses Return.
  void retype(int index, const std::string& text) {
    // Focuses the field, and the loop below deletes one character at a time until the field is
    // empty, as a keyboard would.
    ASSERT_TRUE(h.tap(field(index)));
    while (!field(index)->text().empty()) field(index)->deleteBackward();
    // Typing is skipped for empty text, so retype(i, "") only clears the field.
    if (!text.empty()) ASSERT_TRUE(h.type(text));
  }
  // What the simulator deciphered from each save, field by field.
  std::vector<std::vector<std::pair<std::string, std::string>>> saves() const {
    std::vector<std::vector<std::pair<std::string, std::string>>> all;
    for (const auto& request : sim.requestsTo(kWritePath)) {
      std::vector<std::pair<std::string, std::string>> fields;
      for (const auto& [name, value] : request.formFields) {
        // A value that cannot be deciphered appears as a marker string, so a plain-text field
        // shows up in the comparison instead of being dropped.
        fields.emplace_back(name, portalsim::decipherFormValue(value).value_or("<not enciphered>"));
      }
      all.push_back(fields);
    }
    return all;
  }
  void save() {
    ASSERT_TRUE(h.tap(doneButton(*form)));
    h.advance(0);
  }
  bool saveAnswered() {
    // A save counts as answered once a write request has reached the simulator and an alert is
    // showing.
    return h.runUntil([&] { return !sim.requestsTo(kWritePath).empty() && !ui::AlertView::visibleAlerts().empty(); });
  }

  std::shared_ptr<AppDelegate> app = std::make_shared<AppDelegate>();
  std::shared_ptr<ui::NavigationController> stack;
  std::shared_ptr<UserInformationViewController> form;
};

using Fields = std::vector<std::pair<std::string, std::string>>;

TEST_F(ProfileForm, TheReadFillsTheFormAndOnlyTheLastThreeRowsAreEditable) {
  foundation::LogCapture log;
  open();
  EXPECT_FALSE(stack->isNavigationBarHidden());
  EXPECT_EQ(form->title(), "个人资料");
  // The real name arrives with the read, so the test waits for row 2 on its own.
  ASSERT_TRUE(h.runUntil([&] { return form->values()[2] == "林晓岚"; }));
  const std::vector<std::pair<std::string, std::string>> expected = {{"账号", "12345678"},
                                                                     {"昵称", "岚汐读者"},
                                                                     {"真实姓名", "林晓岚"},
                                                                     {"电话号码", "13912345678"},
                                                                     {"地址", "岚州市澜屿区滨江路88号"}};
  for (int i = 0; i < 5; ++i) {
    auto cell = row(i);
    ASSERT_NE(cell, nullptr) << i;
    EXPECT_EQ(cell->titleLabel()->text(), expected[i].first);
    // Every title label shares one fixed frame: x 15, width 200, height 51.
    EXPECT_EQ(cell->titleLabel()->frame(), (graphics::Rect{15, 0, 200, 51}));
    EXPECT_FALSE(cell->valueTextFiled()->isHidden());
    EXPECT_EQ(cell->valueTextFiled()->text(), expected[i].second);
    // Only rows 2 to 4 are enabled and carry the grey cccccc background; rows 0 and 1 stay clear.
    EXPECT_EQ(cell->valueTextFiled()->isEnabled(), i >= 2) << i;
    EXPECT_EQ(cell->valueTextFiled()->backgroundColor(),
              i >= 2 ? graphics::Color::fromHex("cccccc") : graphics::Color::clear())
        << i;
  }
  const auto reads = sim.requestsTo(kReadPath);
  ASSERT_EQ(reads.size(), 1u);
  // Exactly one read goes out, sending the number as uin with account_type 2 and the refresh
  // action.
  EXPECT_EQ(reads[0].query, "uin=12345678&account_type=2&act=refresh");

  // No captured log line may contain the name, phone or street returned by the read.
  for (const auto& line : log.lines()) {
    for (const char* secret : {"林晓岚", "13912345678", "滨江路"})
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
  }

  // The number and the nickname take no typing.
  h.tap(field(0));
  // Tapping the two disabled rows must leave no first responder.
  h.tap(field(1));
  EXPECT_EQ(ui::Keyboard::shared().firstResponder(), nullptr);
}

TEST_F(ProfileForm, APhoneNumberIsCheckedWhenItsFieldEndsAndAWrongOneIsNeverSent) {
  struct Case {
    std::string phone;
    bool valid;
  };
  // These cases expect 11-digit numbers like 139… to pass; the prefixes 129, 147 and 170, ten or
  // twelve digits, and a letter to fail; and an empty field to pass.
  const std::vector<Case> cases = {
      {"13912345678", true},
      {"12912345678", false},
      {"14712345678", false},
      {"17012345678", false},
      {"1391234567", false},
      {"139123456789", false},
      {"", true},  // no number: the saved one is removed
      {"1391234a678", false},
  };
  open();
  for (const auto& c : cases) {
    SCOPED_TRACE("'" + c.phone + "'");
    // Ended by Return: the alert, the text kept either way.
    retype(3, c.phone + "\n");
    // Half a second lets the Return-triggered alert appear; the text stays in both the field and
    // values() whether or not it passed.
    h.advance(0.5);
    EXPECT_EQ(alertMessages(), c.valid ? std::vector<std::string>{} : std::vector<std::string>{"电话号码格式不正确"});
    EXPECT_EQ(field(3)->text(), c.phone);
    EXPECT_EQ(form->values()[3], c.phone);
    ui::AlertView::reset();

    // Ended by "确定" while typing: one alert and no save, or the save.
    sim.clearRequests();
    // This time the field is still being edited when the confirm button is pressed, so the check
    // runs as part of saving.
    retype(3, c.phone);
    save();
    if (c.valid) {
      ASSERT_TRUE(saveAnswered());
      EXPECT_EQ(alertMessages(), std::vector<std::string>{"修改成功"});
      ASSERT_EQ(saves().size(), 1u);
      // A valid save sends all four fields, including an empty phone for the empty case.
      EXPECT_EQ(saves()[0], (Fields{{"iosvexo", "kvrl12345678"},
                                    {"name", "林晓岚"},
                                    {"phone", c.phone},
                                    {"address", "岚州市澜屿区滨江路88号"}}));
    } else {
      // Waiting for the network to go idle shows that no write was ever sent, not merely that none
      // has been sent yet.
      ASSERT_TRUE(h.runUntilRoadIdle());
      EXPECT_EQ(alertMessages(), std::vector<std::string>{"电话号码格式不正确"});
      EXPECT_TRUE(sim.requestsTo(kWritePath).empty());
      EXPECT_EQ(field(3)->text(), c.phone);
    }
    ui::AlertView::reset();
  }
}

TEST_F(ProfileForm, OnlyLoadedOrEditedFieldsAreSentAndAReadNumberGoesUnchecked) {
  // A profile that holds a name and a phone the check would refuse, but no
  // address.
  sim.script(kReadPath, {.body = portalsim::encipherField(R"({"userinfo":{"name":"林晓岚","phone":"17000000000"}})"),
                         .contentType = "text/plain"});
  open();
  ASSERT_TRUE(h.runUntil([&] { return form->values()[2] == "林晓岚"; }));
  save();
  ASSERT_TRUE(saveAnswered());
  // The phone that came from the read is sent back without the format check, and the address,
  // never loaded or edited, is left out.
  EXPECT_EQ(saves().back(), (Fields{{"iosvexo", "kvrl12345678"}, {"name", "林晓岚"}, {"phone", "17000000000"}}));
  ui::AlertView::reset();

  retype(4, "岚州市汐湾区1号\n");
  save();
  // Once the address has been edited, it joins the second save.
  ASSERT_TRUE(h.runUntil([&] { return saves().size() == 2 && !ui::AlertView::visibleAlerts().empty(); }));
  EXPECT_EQ(
      saves().back(),
      (Fields{
          {"iosvexo", "kvrl12345678"}, {"name", "林晓岚"}, {"phone", "17000000000"}, {"address", "岚州市汐湾区1号"}}));
}

TEST_F(ProfileForm, AFailedReadSaysSoAndASaveAfterItKeepsWhatThePortalHolds) {
  // The first read answers with a failure status once.
  sim.script(kReadPath, *portalsim::failureAnswer({.kind = "status", .times = 1}));
  open(false);
  ASSERT_TRUE(h.runUntil([&] { return h.findText("读取失败，请稍后再试") != nullptr; }));
  // After the failed read, the name and phone rows stay empty.
  EXPECT_EQ(form->values()[2], "");
  EXPECT_EQ(form->values()[3], "");

  retype(2, "林岚\n");
  save();
  ASSERT_TRUE(saveAnswered());
  EXPECT_EQ(alertMessages(), std::vector<std::string>{"修改成功"});
  // Only the account and the edited name go out; the unread empty fields are not sent, so the
  // portal keeps its phone and address.
  EXPECT_EQ(saves().back(), (Fields{{"iosvexo", "kvrl12345678"}, {"name", "林岚"}}));
  ui::AlertView::reset();

  // The portal kept the phone and the address.
  stack->popViewControllerAnimated(false);
  // A fresh form reads again and should show the saved name together with the untouched phone and
  // address.
  auto again = std::make_shared<UserInformationViewController>();
  stack->pushViewController(again, false);
  ASSERT_TRUE(h.runUntil([&] { return again->values()[2] == "林岚"; }));
  EXPECT_EQ(again->values()[3], "13912345678");
  EXPECT_EQ(again->values()[4], "岚州市澜屿区滨江路88号");
}

TEST_F(ProfileForm, ARefusedSaveShowsThePortalsMessage) {
  open();
  // A refusal with state 0 and a non-empty mess shows that message as the alert.
  sim.script(kWritePath, {.body = R"({"state":0,"mess":"系统繁忙"})"});
  save();
  ASSERT_TRUE(saveAnswered());
  EXPECT_EQ(alertMessages(), std::vector<std::string>{"系统繁忙"});
}

// A save that fails without the portal's word still says it failed.
TEST_F(ProfileForm, AFailedSaveSaysSo) {
  struct Case {
    const char* name;
    portalsim::ScriptedAnswer answer;
  };
  // Each case fails without a usable portal message: an error status, a dropped connection, or
  // state 0 with a missing or empty mess; all expect the generic failure text.
  const std::vector<Case> cases = {
      {"server error", *portalsim::failureAnswer({.kind = "status"})},
      {"dropped", *portalsim::failureAnswer({.kind = "drop"})},
      {"refused without a message", {.body = R"({"state":0})"}},
      {"refused with an empty message", {.body = R"({"state":0,"mess":""})"}},
  };
  open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing the requests keeps saveAnswered from being satisfied by the previous case's write.
    sim.clearRequests();
    sim.script(kWritePath, c.answer);
    save();
    ASSERT_TRUE(saveAnswered());
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"保存失败，请稍后再试"});
    ui::AlertView::reset();
  }
}

TEST_F(ProfileForm, LoggedOutItAsksForTheLoginThenReads) {
  reader.loggedOut();
  open(false);
  // When logged out, the form presents the login screen instead of reading.
  auto login = std::dynamic_pointer_cast<LoginViewController>(stack->presentedViewController());
  ASSERT_NE(login, nullptr);
  h.advance(ui::ViewController::kPresentationDuration);
  // Cancelled: the save asks again and sends nothing.
  login->dismissViewController(false);
  h.advance(0);
  // After the cancelled login, saving presents the login again, and neither a write nor a read is
  // sent.
  save();
  h.advance(ui::ViewController::kPresentationDuration);
  ASSERT_NE(stack->presentedViewController(), nullptr);
  ASSERT_TRUE(h.runUntilRoadIdle());
  EXPECT_TRUE(sim.requestsTo(kWritePath).empty());
  EXPECT_TRUE(sim.requestsTo(kReadPath).empty());

  // Logging in from the presented screen sets the member number, after which the form reads
  // exactly once and fills its rows.
  ASSERT_TRUE(h.tapText("Vexo登录"));
  ASSERT_TRUE(h.runUntil([&] { return !MemFacade::shareInstance().m_vexoNum.empty(); }));
  h.advance(ui::ViewController::kPresentationDuration);
  ASSERT_TRUE(h.runUntil([&] { return form->values()[2] == "林晓岚"; }));
  EXPECT_EQ(sim.requestsTo(kReadPath).size(), 1u);
  EXPECT_EQ(form->values()[0], "12345678");
}

TEST(ProfileFormScreens, TheFormMovesUpOnShortScreensOnly) {
  for (const auto screen : {harness::kScreen320x568, harness::kScreen375x667}) {
    SCOPED_TRACE(screen.height);
    harness::Reader reader(screen);
    ASSERT_TRUE(reader.started());
    auto& h = reader.harness();
    reader.loggedIn();
    auto stack = h.start(std::make_shared<BaseViewController>());
    auto form = std::make_shared<UserInformationViewController>();
    stack->pushViewController(form, false);
    ASSERT_TRUE(h.runUntil([&] { return !form->values()[0].empty(); }));
    h.advance(0);
    form->tableView()->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<MineTableViewCell>(form->tableView()->cellForRowAtIndexPath({0, 2}));
    ASSERT_NE(cell, nullptr);
    const double W = screen.width;
    ASSERT_TRUE(h.tap(cell->valueTextFiled()));
    const graphics::Rect lifted{0, -100, W, 255};
    const graphics::Rect still{0, 0, W, 357};
    // On the 568-high screen, focusing row 2 lifts the table by 100 points at 255 high; on the
    // 667-high screen it stays at the origin, 357 high.
    EXPECT_EQ(form->tableView()->frame(), screen.height <= 568 ? lifted : still);
    ASSERT_TRUE(h.type("\n"));
    // Return puts the table back at the origin, 255 high, and the confirm button sits 10 points
    // below it at y 265, inset 10 points on each side.
    EXPECT_EQ(form->tableView()->frame(), (graphics::Rect{0, 0, W, 255}));
    EXPECT_EQ(doneButton(*form)->frame(), (graphics::Rect{10, 265, W - 20, 45}));
  }
}

}  // namespace
