/*
 * Checks that focusing an input raises the shared keyboard with will-show and did-show
 * notifications whose frames fit each screen size, that resigning takes it down the same way, and
 * that typing and deleting reach the first responder. KeyboardWatch records every keyboard
 * notification from the default centre, in order, with its info. Form puts two inputs on a screen
 * and starts the app with it. Each test builds the watch after the form, so only notifications
 * from its own steps are recorded.
 */
#include <gtest/gtest.h>

#include <any>

#include "KeyboardTestInput.h"
#include "ViewControllerRecorder.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ViewController.h"
#include "support/AppHarness.h"

using graphics::Rect;

namespace {

// The keyboard notifications posted while it lives, by name with their info.
struct KeyboardWatch {
  // Passed to addObserver as this watch's observer handle, so the subscriptions last as long as
  // the watch.
  std::shared_ptr<int> owner = std::make_shared<int>();
  std::vector<std::pair<std::string, ui::KeyboardInfo>> seen;

  KeyboardWatch() {
    auto record = [this](const foundation::Notification& n) {
      // The callback captures this, so the watch must stay where it was built. any_cast throws if
      // a notification's object is not a KeyboardInfo, which fails the test.
      seen.emplace_back(n.name, std::any_cast<ui::KeyboardInfo>(n.object));
    };
    for (auto* name : {&ui::kKeyboardWillShowNotification, &ui::kKeyboardDidShowNotification,
                       &ui::kKeyboardWillHideNotification, &ui::kKeyboardDidHideNotification})
      foundation::NotificationCenter::defaultCenter().addObserver(owner, *name, record);
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (auto& [name, info] : seen) out.push_back(name);
    return out;
  }
};

struct Form {
  std::shared_ptr<ui::ViewController> screen = std::make_shared<ui::ViewController>();
  std::shared_ptr<KeyboardTestInput> first = std::make_shared<KeyboardTestInput>(Rect(10, 10, 200, 30));
  std::shared_ptr<KeyboardTestInput> second = std::make_shared<KeyboardTestInput>(Rect(10, 50, 200, 30));

  // The inputs are added before start, so they are on screen and can be tapped once the app runs.
  explicit Form(harness::AppHarness& app) {
    screen->view()->addSubview(first);
    screen->view()->addSubview(second);
    app.start(screen);
  }
};

}  // namespace

TEST(Keyboard, FirstResponderBringsItUpWithTheEndFrameOfEachScreen) {
  struct Case {
    graphics::Size screen;
    double height;
  };
  for (const Case& c : {Case{harness::kScreen320x480, 216}, Case{harness::kScreen320x568, 216},
                        Case{harness::kScreen375x667, 216}, Case{harness::kScreen414x736, 226}}) {
    SCOPED_TRACE(c.screen.width);
    harness::AppHarness app(c.screen);
    Form form(app);
    KeyboardWatch watch;
    // For 320×480 with a 216-point keyboard: up is (0, 264, 320, 216) and down is (0, 480, 320,
    // 216), just below the screen.
    const Rect up(0, c.screen.height - c.height, c.screen.width, c.height);
    const Rect down = up.offsetBy(0, c.height);

    // Only the will-show is posted at once. The did-show waits until the animation time has
    // passed.
    ASSERT_TRUE(app.tap(form.first));
    EXPECT_TRUE(form.first->isFirstResponder());
    ASSERT_EQ(watch.names(), std::vector<std::string>{ui::kKeyboardWillShowNotification});
    EXPECT_EQ(watch.seen[0].second.beginFrame, down);
    EXPECT_EQ(watch.seen[0].second.endFrame, up);
    EXPECT_EQ(watch.seen[0].second.animationDuration, ui::Keyboard::kAnimationDuration);
    app.advance(ui::Keyboard::kAnimationDuration);
    EXPECT_EQ(watch.names().back(), ui::kKeyboardDidShowNotification);

    // Cleared so the hide notifications start at index 0.
    watch.seen.clear();
    form.first->resignFirstResponder();
    ASSERT_EQ(watch.names(), std::vector<std::string>{ui::kKeyboardWillHideNotification});
    EXPECT_EQ(watch.seen[0].second.endFrame, down);
    app.advance(ui::Keyboard::kAnimationDuration);
    EXPECT_EQ(watch.names().back(), ui::kKeyboardDidHideNotification);
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
  }
}

TEST(Keyboard, FocusMovesWithoutHidingAndTypingReachesTheFirstResponder) {
  harness::AppHarness app;
  Form form(app);
  KeyboardWatch watch;
  EXPECT_FALSE(app.type("x"));  // nothing takes typing yet

  form.first->becomeFirstResponder();
  EXPECT_TRUE(app.type("岚汐a"));
  EXPECT_EQ(form.first->text(), "岚汐a");
  // The first two characters are several UTF-8 bytes each, yet each takes one insertText call.
  EXPECT_EQ(form.first->keys, 3);  // one key per character
  // Removes the whole last character, here the single byte a.
  ui::Keyboard::shared().deleteBackward();
  EXPECT_EQ(form.first->text(), "岚汐");

  form.second->becomeFirstResponder();
  EXPECT_FALSE(form.first->isFirstResponder());
  // Moving focus posts neither a hide nor a second show. The list still holds only the will-show
  // from the first input.
  EXPECT_EQ(watch.names(), std::vector<std::string>{ui::kKeyboardWillShowNotification});

  // Resigning everything takes the keyboard down.
  EXPECT_TRUE(ui::Keyboard::shared().endEditing(false));
  EXPECT_EQ(ui::Keyboard::shared().firstResponder(), nullptr);
  EXPECT_EQ(watch.names().back(), ui::kKeyboardWillHideNotification);

  // A test may post the keyboard without a first responder.
  watch.seen.clear();
  // No time passes between the two calls, so only the two will notifications are posted.
  app.showKeyboard();
  app.hideKeyboard();
  EXPECT_EQ(watch.names(), (std::vector<std::string>{ui::kKeyboardWillShowNotification,
                                                     ui::kKeyboardWillHideNotification}));
}
