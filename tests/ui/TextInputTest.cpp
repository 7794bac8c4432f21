#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/PlaceholderTextView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "support/AppHarness.h"

using graphics::Rect;
using Calls = std::vector<std::string>;

namespace {

std::string rangeText(ui::TextRange range, const std::string& text) {
  return std::to_string(range.location) + "," + std::to_string(range.length) + ":" + text;
}

// Writes what a field or a text view and the keyboard tell, in order, and
// refuses what it is told to refuse.
class Recorder : public ui::TextFieldDelegate, public ui::TextViewDelegate {
 public:
  Recorder() {
    for (auto* name : {&ui::kKeyboardWillShowNotification, &ui::kKeyboardWillHideNotification})
      foundation::NotificationCenter::defaultCenter().addObserver(
          owner_, *name, [this](const foundation::Notification& n) { calls.push_back(n.name); });
  }

  bool textFieldShouldBeginEditing(ui::TextField&) override { return add("shouldBegin", allowBegin); }
  void textFieldDidBeginEditing(ui::TextField&) override { add("didBegin"); }
  bool textFieldShouldReturn(ui::TextField&) override { return add("shouldReturn"); }
  bool textFieldShouldEndEditing(ui::TextField&) override { return add("shouldEnd", allowEnd); }
  void textFieldDidEndEditing(ui::TextField&) override { add("didEnd"); }
  bool textFieldShouldChangeCharactersInRange(ui::TextField&, ui::TextRange range, const std::string& text) override {
    return add("change " + rangeText(range, text), refused.empty() || text != refused);
  }

  bool textViewShouldBeginEditing(ui::TextView&) override { return add("shouldBegin", allowBegin); }
  void textViewDidBeginEditing(ui::TextView&) override { add("didBegin"); }
  bool textViewShouldEndEditing(ui::TextView&) override { return add("shouldEnd", allowEnd); }
  void textViewDidEndEditing(ui::TextView&) override { add("didEnd"); }
  bool textViewShouldChangeTextInRange(ui::TextView&, ui::TextRange range, const std::string& text) override {
    return add("change " + rangeText(range, text), refused.empty() || text != refused);
  }
  void textViewDidChange(ui::TextView& view) override { add("didChange " + view.text()); }

  Calls take() { return std::exchange(calls, {}); }

  Calls calls;
  bool allowBegin = true;
  bool allowEnd = true;
  std::string refused;  // typing this text is refused; nothing when empty

 private:
  bool add(const std::string& call, bool answer = true) {
    calls.push_back(call);
    return answer;
  }
  std::shared_ptr<int> owner_ = std::make_shared<int>();
};

// A compose-like screen: a title field over a text view with a hint.
struct Form {
  std::shared_ptr<ui::ViewController> screen = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::TextField> field = std::make_shared<ui::TextField>(Rect(20, 0, 280, 45));
  std::shared_ptr<ui::PlaceholderTextView> box = std::make_shared<ui::PlaceholderTextView>(Rect(20, 55, 280, 110));
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();

  explicit Form(harness::AppHarness& app) {
    field->setPlaceholder(" 标题");
    field->setDelegate(recorder);
    box->setFont(graphics::Font::systemFont(16));
    box->setPlaceholder("内容");
    box->setDelegate(recorder);
    screen->view()->addSubview(field);
    screen->view()->addSubview(box);
    app.start(screen);
  }
};

}  // namespace

TEST(TextInput, FieldTellsItsDelegateInTheOrderOfTapTypeReturnAndResign) {
  harness::AppHarness app;
  Form form(app);
  int changed = 0, endedOnExit = 0;
  form.field->addTarget([&](ui::Control&) { ++changed; }, ui::ControlEvent::EditingChanged);
  form.field->addTarget([&](ui::Control&) { ++endedOnExit; }, ui::ControlEvent::EditingDidEndOnExit);

  ASSERT_TRUE(app.tap(form.field));
  EXPECT_TRUE(form.field->isFirstResponder());
  ASSERT_TRUE(app.type("岚a"));
  ASSERT_TRUE(app.type("\n"));
  EXPECT_TRUE(form.field->resignFirstResponder());
  EXPECT_EQ(form.recorder->take(),
            (Calls{"shouldBegin", "didBegin", ui::kKeyboardWillShowNotification, "change 0,0:岚", "change 1,0:a",
                   "shouldReturn", "shouldEnd", "didEnd", ui::kKeyboardWillHideNotification}));
  EXPECT_EQ(form.field->text(), "岚a");
  EXPECT_EQ(changed, 2);
  EXPECT_EQ(endedOnExit, 1);

  // Refused at either end: no focus, no keyboard; or the focus stays.
  form.recorder->allowBegin = false;
  EXPECT_FALSE(app.tap(form.field) && form.field->isFirstResponder());
  EXPECT_EQ(form.recorder->take(), Calls{"shouldBegin"});
  EXPECT_FALSE(app.type("x"));
  form.recorder->allowBegin = true;
  form.recorder->allowEnd = false;
  ASSERT_TRUE(app.tap(form.field));
  EXPECT_FALSE(form.field->resignFirstResponder());
  EXPECT_TRUE(form.field->isFirstResponder());
  EXPECT_TRUE(ui::Keyboard::shared().isVisible());

  // Moving to the text view asks the field first; the keyboard stays up.
  form.recorder->allowEnd = true;
  form.recorder->take();
  ASSERT_TRUE(app.tap(form.box));
  EXPECT_TRUE(form.box->isFirstResponder());
  EXPECT_EQ(form.recorder->take(), (Calls{"shouldBegin", "shouldEnd", "didEnd", "didBegin"}));
}

TEST(TextInput, RefusedChangesLeaveTheTextAsItWas) {
  harness::AppHarness app;
  Form form(app);

  // The field: a refused character is dropped, the rest goes in; a
  // backspace takes a whole character, a surrogate pair being two units.
  form.recorder->refused = "1";
  form.field->becomeFirstResponder();
  app.type("a1b😀");
  EXPECT_EQ(form.field->text(), "ab😀");
  form.recorder->take();
  ui::Keyboard::shared().deleteBackward();
  ui::Keyboard::shared().deleteBackward();
  EXPECT_EQ(form.field->text(), "a");
  EXPECT_EQ(form.recorder->take(), (Calls{"change 2,2:", "change 1,1:"}));

  // The text view: the return key is a change the compose screen refuses;
  // a refused change is not reported as done.
  form.recorder->refused = "\n";
  form.box->becomeFirstResponder();
  form.recorder->take();
  app.type("雨\n");
  EXPECT_EQ(form.box->text(), "雨");
  EXPECT_EQ(form.recorder->take(), (Calls{"change 0,0:雨", "didChange 雨", "change 1,0:\n"}));

  // Not editable: no focus, no typing.
  form.box->setEditable(false);
  EXPECT_FALSE(form.box->isFirstResponder());
  EXPECT_FALSE(form.box->becomeFirstResponder());
}

TEST(TextInput, PlaceholderShowsOnlyWhileTheTextIsEmpty) {
  harness::AppHarness app;
  Form form(app);
  EXPECT_EQ(app.findText(" 标题"), form.field->placeholderLabel());
  EXPECT_EQ(app.findText("内容"), form.box->placeholderLabel());
  EXPECT_EQ(form.box->placeholderLabel()->textColor(), graphics::Color::fromWhite(0.7));

  form.box->becomeFirstResponder();
  app.type("x");
  EXPECT_EQ(app.findText("内容"), nullptr);
  ui::Keyboard::shared().deleteBackward();
  EXPECT_EQ(app.findText("内容"), form.box->placeholderLabel());

  // Text set in code hides it just as well, in both inputs.
  form.field->setText("草稿");
  form.box->setText("草稿的内容");
  EXPECT_EQ(app.findText(" 标题"), nullptr);
  EXPECT_EQ(app.findText("内容"), nullptr);
  EXPECT_EQ(app.findText("草稿的内容"), form.box);
  form.box->setText("");
  EXPECT_EQ(app.findText("内容"), form.box->placeholderLabel());
}

TEST(TextInput, TextViewContentGrowsByALineAndFollowsTheEnd) {
  harness::AppHarness app;
  Form form(app);
  const double line = form.box->font().lineHeight();
  const double insets = ui::TextView::kTextInsets.top + ui::TextView::kTextInsets.bottom;
  form.box->setFrame({20, 55, 280, line + insets});  // room for one line

  form.box->becomeFirstResponder();
  app.type("a");
  const double one = form.box->contentSize().height;
  EXPECT_NEAR(one, line + insets, 1);
  EXPECT_EQ(form.box->contentOffset().y, 0);

  app.type("\n");  // the caret on a new line needs it already
  EXPECT_NEAR(form.box->contentSize().height, one + line, 1);
  app.type("b");
  EXPECT_NEAR(form.box->contentSize().height, one + line, 1);
  EXPECT_NEAR(form.box->contentOffset().y, form.box->contentSize().height - form.box->bounds().height(), 0.001);
  EXPECT_TRUE(app.screenshot(app.home() + "/scrolled.png"));

  // A tap on the status bar takes it back to the top, unless it opts out,
  // as the comment bar's does.
  EXPECT_TRUE(ui::ScrollView::handleStatusBarTap());
  app.advance(ui::ScrollView::kScrollAnimationSeconds);
  EXPECT_EQ(form.box->contentOffset().y, 0);
  form.box->setContentOffset({0, 5});
  form.box->setScrollsToTop(false);
  EXPECT_FALSE(ui::ScrollView::handleStatusBarTap());
  EXPECT_EQ(form.box->contentOffset().y, 5);

  // Deleting the second line shrinks the content and the offset with it.
  ui::Keyboard::shared().deleteBackward();
  ui::Keyboard::shared().deleteBackward();
  form.box->layoutIfNeeded();
  EXPECT_NEAR(form.box->contentSize().height, one, 1);
  EXPECT_EQ(form.box->contentOffset().y, 0);
}

TEST(TextInput, TapOnTheScreenAroundClosesTheKeyboardButATapOnTheBoxFocusesIt) {
  harness::AppHarness app;
  Form form(app);
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  auto box = form.box;
  tap->addTarget([box](ui::GestureRecognizer&) { box->resignFirstResponder(); });
  form.screen->view()->addGestureRecognizer(tap);

  ASSERT_TRUE(app.tap(form.box));
  EXPECT_TRUE(form.box->isFirstResponder());
  EXPECT_TRUE(ui::Keyboard::shared().isVisible());
  app.tapAt({160, 400});
  EXPECT_FALSE(form.box->isFirstResponder());
  EXPECT_FALSE(ui::Keyboard::shared().isVisible());
}
