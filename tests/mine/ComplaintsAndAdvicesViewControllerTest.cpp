/*
 * Tests the feedback screen against the simulated portal: the 140-unit text limit, what is posted,
 * the alert shown for each answer, and what stays on screen after a refusal. SetUp logs the reader
 * in with number 12345678. open pushes a fresh screen; box and sendButton find its views by type
 * and title. posts deciphers each request's two form fields with decipherFormValue, so tests
 * compare plain values. answered waits for a visible alert, which is how each sending test knows
 * the reply has been handled.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mine/ComplaintsAndAdvicesViewController.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PlaceholderTextView.h"
#include "portal-sim/Routes.h"
#include "portal-sim/SimControl.h"
#include "shell/BaseViewController.h"
#include "support/FindView.h"
#include "support/ReaderFixture.h"
#include "support/Shown.h"

using harness::alertMessages;

namespace {

constexpr const char* kFeedbackPath = "/api/guestbook/saveios";

class Feedback : public harness::ReaderFixture {
 protected:
  void SetUp() override {
    ReaderFixture::SetUp();
    reader.loggedIn({.number = "12345678"});
  }
  void open() {
    stack = h.start(std::make_shared<BaseViewController>());
    feedback = std::make_shared<ComplaintsAndAdvicesViewController>();
    stack->pushViewController(feedback, false);
    h.advance(0);
  }
  ui::PlaceholderTextView& box() { return *harness::firstOf<ui::PlaceholderTextView>(*feedback); }
  std::shared_ptr<ui::Button> sendButton() {
    return harness::firstOf<ui::Button>(*feedback, [](const ui::Button& b) { return b.currentTitle() == "提交"; });
  }
  // Counts UTF-16 units, so "é" counts one and "😀" counts two.
  std::size_t units() { return foundation::utf16Length(box().text()); }
  void focus() { ASSERT_TRUE(h.tap(box().shared_from_this())); }
  // What the simulator deciphered from each post.
  std::vector<std::pair<std::string, std::string>> posts() const {
    std::vector<std::pair<std::string, std::string>> all;
    for (const auto& request : sim.requestsTo(kFeedbackPath)) {
      // Each post must carry exactly two fields. A field that cannot be deciphered shows as "?".
      EXPECT_EQ(request.formFields.size(), 2u);
      all.emplace_back(portalsim::decipherFormValue(request.field("iosvexo")).value_or("?"),
                       portalsim::decipherFormValue(request.field("content")).value_or("?"));
    }
    return all;
  }
  void send() { ASSERT_TRUE(h.tap(sendButton())); }
  bool answered() {
    return h.runUntil([&] { return !ui::AlertView::visibleAlerts().empty(); });
  }

  std::shared_ptr<ui::NavigationController> stack;
  std::shared_ptr<ComplaintsAndAdvicesViewController> feedback;
};

TEST_F(Feedback, AnEmptyTextIsNotSentButBlanksAre) {
  open();
  EXPECT_EQ(feedback->title(), "问题反馈");
  send();
  // An empty text gives a local alert and no request.
  EXPECT_EQ(alertMessages(), std::vector<std::string>{"请输入投诉或建议的内容"});
  ASSERT_TRUE(h.runUntilRoadIdle());
  EXPECT_TRUE(sim.requestsTo(kFeedbackPath).empty());
  // Clearing the alerts makes the next answered wait for a new one.
  ui::AlertView::reset();

  focus();
  // Three spaces are sent as typed, not trimmed.
  ASSERT_TRUE(h.type("   "));
  send();
  ASSERT_TRUE(answered());
  // The account field is "kvrl" followed by the reader's number.
  EXPECT_EQ(posts(), (std::vector<std::pair<std::string, std::string>>{{"kvrl12345678", "   "}}));
}

TEST_F(Feedback, TheTextHoldsAtMostOneHundredFortyUnits) {
  open();
  focus();
  // Typed up to the limit, one more refused, a deletion frees one place.
  ASSERT_TRUE(h.type(std::string(139, 'a')));
  ASSERT_TRUE(h.type("b"));
  EXPECT_EQ(units(), 140u);
  h.type("c");
  EXPECT_EQ(units(), 140u);
  EXPECT_EQ(box().text().back(), 'b');
  // The deletion leaves 139 units, so "d" fits.
  box().deleteBackward();
  ASSERT_TRUE(h.type("d"));
  EXPECT_EQ(units(), 140u);
  EXPECT_EQ(box().text().back(), 'd');

  // A paste of 200 characters goes in cut to what fits.
  box().setText("");
  box().insertText(std::string(100, 'x'));
  // 100 + 200 would exceed 140, so only 40 "y" go in.
  box().insertText(std::string(200, 'y'));
  EXPECT_EQ(box().text(), std::string(100, 'x') + std::string(40, 'y'));

  // An emoji (two units) that would straddle the limit stays out whole.
  box().setText(std::string(139, 'a'));
  // 139 + 2 = 141, so the emoji is refused whole. With "é😀", "é" brings the total to 140 and the
  // emoji stays out. From 138, one emoji makes 140 and the second is refused.
  box().insertText("😀");
  EXPECT_EQ(box().text(), std::string(139, 'a'));
  box().insertText("é😀");
  EXPECT_EQ(box().text(), std::string(139, 'a') + "é");
  box().setText(std::string(138, 'a'));
  box().insertText("😀😀");
  EXPECT_EQ(box().text(), std::string(138, 'a') + "😀");
}

TEST_F(Feedback, ADoubleTapSendsOnePostAndAcceptancePopsTheScreen) {
  // The 300 ms delay keeps the first post in flight while the second tap comes.
  sim.script(kFeedbackPath, {.body = R"({"state":1,"mess":"ok"})", .delay = std::chrono::milliseconds(300)});
  open();
  focus();
  ASSERT_TRUE(h.type("路灯坏了"));
  ASSERT_TRUE(h.doubleTap(sendButton()));
  ASSERT_TRUE(answered());
  EXPECT_EQ(posts().size(), 1u);
  EXPECT_EQ(alertMessages(), std::vector<std::string>{"提交成功,感谢您的支持"});
  // After the success alert the screen pops, leaving only the root.
  h.advance(ui::NavigationController::kTransitionDuration);
  EXPECT_EQ(stack->viewControllers().size(), 1u);
}

TEST_F(Feedback, RefusalsAndFailuresKeepTheText) {
  struct Case {
    const char* name;
    portalsim::ScriptedAnswer answer;
    std::string alert;
  };
  const std::vector<Case> cases = {
      {"refused", {.body = R"({"state":0,"mess":"内容含有敏感词"})"}, "内容含有敏感词"},
      {"dropped", *portalsim::failureAnswer({.kind = "drop"}), "提交失败，请稍候再试"},
      {"empty", *portalsim::failureAnswer({.kind = "empty"}), "提交失败，请稍候再试"},
      {"server error", *portalsim::failureAnswer({.kind = "status"}), "提交失败，请稍候再试"},
      {"refused without a message", {.body = R"({"state":0})"}, "提交失败，请稍候再试"},
      {"refused with an empty message", {.body = R"({"state":0,"mess":""})"}, "提交失败，请稍候再试"},
  };
  // Collects log lines across all the cases. The typed text must appear in none of them.
  foundation::LogCapture log;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim.script(kFeedbackPath, c.answer);
    // Each case opens a fresh screen, so the text and button state start anew.
    open();
    focus();
    ASSERT_TRUE(h.type("井盖丢失"));
    send();
    ASSERT_TRUE(answered());
    EXPECT_EQ(alertMessages(), std::vector<std::string>{c.alert});
    EXPECT_EQ(box().text(), "井盖丢失");
    EXPECT_EQ(stack->topViewController(), feedback);
    // After a refusal or failure, the send button is enabled again for another try.
    EXPECT_TRUE(sendButton()->isEnabled());
    ui::AlertView::reset();
  }
  for (const auto& line : log.lines()) EXPECT_EQ(line.find("井盖丢失"), std::string::npos) << line;
}

TEST_F(Feedback, TheAccountFieldCarriesNoNumberWhenThereIsNone) {
  // Logged out, or logged in with an empty number: either way the account field is "kvrl" alone.
  for (const bool everLoggedIn : {true, false}) {
    SCOPED_TRACE(everLoggedIn);
    // Cleared so that posts sees only this case's request.
    sim.clearRequests();
    reader.loggedOut();
    if (everLoggedIn) reader.loggedIn({.number = ""});
    open();
    focus();
    ASSERT_TRUE(h.type("建议"));
    send();
    ASSERT_TRUE(answered());
    EXPECT_EQ(posts(), (std::vector<std::pair<std::string, std::string>>{{"kvrl", "建议"}}));
    ui::AlertView::reset();
  }
}

TEST_F(Feedback, ATapBesideTheBoxHidesTheKeyboard) {
  open();
  focus();
  EXPECT_TRUE(box().isFirstResponder());
  // A tap at (200, 400), off the text box, ends its editing.
  h.tapAt({200, 400});
  EXPECT_FALSE(box().isFirstResponder());
}

}  // namespace
